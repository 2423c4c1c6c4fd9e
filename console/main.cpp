// cadhost: starts the headless host, loads the module and runs scripts in one drawing.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "cad/editor/transcript.h"
#include "script/console.h"
#include "system/utf8.h"

namespace {

// Parses the command line, then runs each script in turn through one console and returns the worst
// outcome as the exit code. Answers go to standard output, while the progress meter and fatal
// errors go to standard error. Exceptions from opening or running a script end in main, which
// reports them as bad input.
constexpr const char* kStandardInput = "-";

void ShowMeter(const ProgressMeter& meter) {
    // Remembers the last percentage drawn; -1 means that no meter is on the screen.
    static int shownPercent = -1;
    // At least 1, so that an empty range does not divide by zero. From 0 to 200, position 50 gives
    // 25%.
    const double range = std::max(1.0, static_cast<double>(meter.maximum) - meter.minimum);
    const int percent = meter.shown ? static_cast<int>(100.0 * (meter.position - meter.minimum) / range) : -1;
    // The exchange stores the new value and yields the old one, so the line is redrawn only when
    // the whole percentage changes.
    if (percent == std::exchange(shownPercent, percent)) return;
    // Returns to the start of the line and clears it. For a meter that has just been hidden, this
    // is all that happens.
    std::cerr << "\r\033[K";
    if (meter.shown) std::cerr << ToUtf8(meter.label) << ' ' << percent << '%';
}

cadhost::Outcome RunScript(cadhost::Console& console, const std::string& path) {
    if (path == kStandardInput) return console.RunScript(std::cin, "standard input", std::cout);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + " cannot be read");
    return console.RunScript(file, path, std::cout);
}

cadhost::Outcome RunScripts(const std::vector<std::string>& paths, cadhost::RunOptions options) {
    cadhost::Console console(options);
    // The meter writes terminal control codes, which would clutter a redirected log.
    if (isatty(STDERR_FILENO)) WatchProgressMeter(ShowMeter);
    cadhost::Outcome outcome = cadhost::kSucceeded;
    for (const std::string& path : paths) {
        // Taking the maximum relies on the outcomes being numbered from best to worst.
        outcome = std::max(outcome, RunScript(console, path));
        if (outcome == cadhost::kBadInput || (outcome == cadhost::kStepFailed && !options.keepGoing)) break;
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    cadhost::RunOptions options;
    std::vector<std::string> paths;
    try {
        CLI::App app{"Runs JSON scripts against the duct and tray module, and answers each step with a line of JSON."};
        app.add_flag("--keep-going", options.keepGoing, "Go on after a step that fails");
        app.add_flag("--time", options.timed, "Tell how long each step took");
        app.set_version_flag("--version", std::string("cadhost ") + CADHOST_VERSION, "Print the version and exit");
        app.add_option("SCRIPT", paths, "Scripts to run in one drawing; - is standard input")
            ->required()
            ->check(CLI::Validator(
                [](std::string& path) { return path == kStandardInput ? "" : CLI::ExistingFile(path); }, ""));
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            // Help and version requests also arrive as parse errors, but exit gives 0 for them, so
            // they count as success.
            return app.exit(error) == 0 ? cadhost::kSucceeded : cadhost::kBadInput;
        }
        return RunScripts(paths, options);
    } catch (const std::exception& error) {
        std::cerr << "cadhost: " << error.what() << '\n';
        return cadhost::kBadInput;
    }
}
