// Everything that would reach the user: printed text, posted commands, alerts and the progress meter.
//
// It is recorded in order and nothing blocks. Posted commands are never run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/wide_string.h"

struct TranscriptEntry {
    enum Kind { kPrinted, kPosted, kAlert, kMeterStarted, kMeterEnded };

    Kind kind;
    std::wstring text;

    bool operator==(const TranscriptEntry&) const = default;
};

void RecordInTranscript(TranscriptEntry::Kind kind, std::wstring text);

/// Hands over what was recorded since the last call.
std::vector<TranscriptEntry> TakeTranscript();

/// How many entries have been recorded since the host started, taken or not: an answer worked out while the count
/// stayed the same told the user nothing, so that keeping it and answering it again unworked leaves out nothing.
std::uint64_t TranscriptRecordings();

/// While it lives, what is recorded is dropped when it ends, and what was recorded before it is kept: for questions
/// that the host asks of its own accord, whose messages would never reach the user.
class UnheardTranscript {
public:
    UnheardTranscript() : kept_(TakeTranscript()) {}
    ~UnheardTranscript();
    UnheardTranscript(const UnheardTranscript&) = delete;
    UnheardTranscript& operator=(const UnheardTranscript&) = delete;

private:
    std::vector<TranscriptEntry> kept_;
};

struct ProgressMeter {
    bool shown = false;
    std::wstring label;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

/// The watcher, if not null, is called at every change of the meter. Its positions are not in the transcript.
void WatchProgressMeter(void (*watcher)(const ProgressMeter& meter));

void acedSetStatusBarProgressMeter(const wchar_t* label, int minimum, int maximum);
void acedSetStatusBarProgressMeterPos(int position);
void acedRestoreStatusBar();

/// Prints on the command line, as it stands.
void acedPrompt(const wchar_t* text);

template <class... Args>
void acutPrintf(std::wstring_view format, const Args&... arguments) {
    acedPrompt(Format(format, arguments...));
}

/// Shows a message box.
void acedAlert(const wchar_t* text);
