// Undefined behaviour ends a fuzz run as a crash does, so that the input that caused it is kept.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
