/*
 * Runs steps and turns the outcome of each into a JSON answer. RunScript reads one step at a time,
 * passes it to Run and writes the answer before it reads the next. Run gives every step a fresh
 * reply but the same session, so what the session holds carries over from step to step. Whether
 * the step succeeds or throws a standard exception, the same closing work follows: the session
 * ends the step, and the transcript and warnings go into the answer.
 */
#include "script/console.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cad/editor/transcript.h"
#include "script/script_reader.h"
#include "script/session.h"
#include "steps/settings.h"
#include "steps/step.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

Json Failure(const std::string& place, std::string_view what) {
    return {{"ok", false}, {"error", (place.empty() ? "" : place + ": ") + std::string(what)}};
}

// What the step left unset is absent from the answer, not null.
Json Success(const Reply& reply) {
    Json answer{{"ok", true}};
    if (!reply.handle.empty()) answer["handle"] = reply.handle;
    if (reply.result) answer["result"] = *reply.result;
    if (reply.value) answer["value"] = reply.value->Raw();
    return answer;
}

/// At most this many warnings name a number that is not finite; one more counts the rest.
constexpr std::size_t kNamedNonFinite = 10;

/// JSON has no NaN and no infinity, and its writer would put null in their place, which reads as "none" and hides that
/// something is wrong. Each such number, wherever it stands in the answer, becomes the text "nan", "inf" or "-inf".
/// `places` gets where each stood: "value.R2", "value[3].points[0]".
void NonFiniteAsText(Json& json, const std::string& place, std::vector<std::string>& places) {
    if (json.is_number_float()) {
        const double real = json.get<double>();
        if (std::isfinite(real)) return;
        // Changes the value in place from a number to a string, which is why the next line can
        // read it as text.
        json = std::isnan(real) ? "nan" : real > 0 ? "inf" : "-inf";
        places.push_back(place + " is " + json.get<std::string>());
    } else if (json.is_object()) {
        for (auto field = json.begin(); field != json.end(); ++field) {
            NonFiniteAsText(field.value(), place.empty() ? field.key() : place + "." + field.key(), places);
        }
    } else if (json.is_array()) {
        for (std::size_t index = 0; index < json.size(); ++index) {
            NonFiniteAsText(json[index], place + "[" + std::to_string(index) + "]", places);
        }
    }
}

void WarnOfNonFinite(Json& answer, std::vector<std::string>& warnings) {
    std::vector<std::string> places;
    NonFiniteAsText(answer, "", places);
    // With 12 such numbers, ten get a warning of their own and an eleventh warning counts the
    // other 2.
    for (std::size_t index = 0; index < std::min(places.size(), kNamedNonFinite); ++index) {
        warnings.push_back(places[index] + ", which is not a finite number");
    }
    if (places.size() > kNamedNonFinite) {
        warnings.push_back(std::to_string(places.size() - kNamedNonFinite) + " more numbers are not finite");
    }
}

void AddTranscript(Json& answer) {
    std::string printed;
    for (const TranscriptEntry& entry : TakeTranscript()) {
        if (entry.kind == TranscriptEntry::kPrinted) printed += ToUtf8(entry.text);
        // The list comes into being with its first entry, so an answer without posted texts has no
        // such field.
        if (entry.kind == TranscriptEntry::kPosted) answer["posted"].push_back(ToUtf8(entry.text));
        if (entry.kind == TranscriptEntry::kAlert) answer["alerts"].push_back(ToUtf8(entry.text));
    }
    if (!printed.empty()) answer["printed"] = printed;
}

}  // namespace

struct Console::State {
    RunOptions options;
    // Stands before the session, so it is made first and destroyed last.
    SavedSettings settings;
    Session session;
};

Console::Console(RunOptions options) : state_(new State{options}) {}

// Defined here because the unique_ptr needs the complete State to delete it.
Console::~Console() = default;

JsonView Console::Run(const JsonView& step, const std::string& place) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Reply reply;
    Json answer;
    try {
        RunStep({state_->session, step, reply});
        // Inside the try, so that an error while the answer is built also becomes a failure.
        answer = Success(reply);
    } catch (const std::exception& error) {
        answer = Failure(place, error.what());
    }
    // Runs after a failed step too, and before the transcript is taken, so anything printed while
    // the step ends belongs to this answer.
    state_->session.EndStep(!answer.contains("error"));
    AddTranscript(answer);
    // Must come before the warnings are copied into the answer, since it adds to them.
    WarnOfNonFinite(answer, reply.warnings);
    if (!reply.warnings.empty()) answer["warnings"] = reply.warnings;
    if (state_->options.timed) answer["ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return JsonView(std::move(answer));
}

Outcome Console::RunScript(std::istream& script, const std::string& scriptName, std::ostream& answers) {
    ScriptReader reader(script);
    // Asks the reader for its line at each call, so it gives the current one.
    const auto place = [&] { return scriptName + ":" + std::to_string(reader.Line()); };
    Outcome outcome = kSucceeded;
    try {
        while (const auto step = reader.Next()) {
            const JsonView answer = Run(*step, place());
            // Flushes each answer, so whoever reads the output need not wait for the run's end.
            answers << answer << std::endl;
            if (answer["ok"].Bool()) continue;
            // Stays so even if later steps succeed.
            outcome = kStepFailed;
            if (!state_->options.keepGoing) break;
        }
    } catch (const StepError& error) {
        // Input that the reader rejects ends the run even with keepGoing, and its status replaces
        // that of an earlier failed step.
        answers << JsonView(Failure(place(), error.what())) << std::endl;
        return kBadInput;
    }
    return outcome;
}

Session& Console::GetSession() const {
    return state_->session;
}

}  // namespace cadhost
