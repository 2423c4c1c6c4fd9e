// For tests that work done a hundred times over leaves nothing behind. Under the sanitize build LeakSanitizer looks for
// memory that nothing refers to any more; in the others the objects that the program holds, counted as the global
// operator new makes them and operator delete frees them, may not grow in number from one round to the next. A program
// that links this counts through its own operator new, which the libraries that it loads call too.
#pragma once

#include <functional>

/// Runs `round` a hundred times, each under a trace of its number, and stops at a fatal failure. The first rounds fill
/// what the process keeps for good (caches, catalogues once read); after them the count of live objects may not change.
/// By then at least `least` objects must be alive, which shows that the count sees `what`.
void ExpectNothingLeftOver(const std::function<void()>& round, long least, const char* what);
