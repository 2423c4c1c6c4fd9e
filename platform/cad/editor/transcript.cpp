#include "cad/editor/transcript.h"

#include <utility>

#include "cad/editor/editor_state.h"

namespace {

void TellWatcher() {
    const EditorState& state = TheEditorState();
    if (state.meterWatcher) state.meterWatcher(state.meter);
}

}  // namespace

void RecordInTranscript(TranscriptEntry::Kind kind, std::wstring text) {
    EditorState& state = TheEditorState();
    state.transcript.push_back({kind, std::move(text)});
    ++state.recordings;
}

std::uint64_t TranscriptRecordings() {
    return TheEditorState().recordings;
}

std::vector<TranscriptEntry> TakeTranscript() {
    return std::exchange(TheEditorState().transcript, {});
}

UnheardTranscript::~UnheardTranscript() {
    TheEditorState().transcript = std::move(kept_);
}

void WatchProgressMeter(void (*watcher)(const ProgressMeter&)) {
    TheEditorState().meterWatcher = watcher;
}

void acedSetStatusBarProgressMeter(const wchar_t* label, int minimum, int maximum) {
    ProgressMeter& meter = TheEditorState().meter;
    meter = {true, label ? label : L"", minimum, maximum, minimum};
    RecordInTranscript(TranscriptEntry::kMeterStarted, meter.label);
    TellWatcher();
}

void acedSetStatusBarProgressMeterPos(int position) {
    ProgressMeter& meter = TheEditorState().meter;
    if (!meter.shown) return;
    meter.position = position;
    TellWatcher();
}

void acedRestoreStatusBar() {
    ProgressMeter& meter = TheEditorState().meter;
    if (!std::exchange(meter.shown, false)) return;
    RecordInTranscript(TranscriptEntry::kMeterEnded, meter.label);
    TellWatcher();
}

void acedPrompt(const wchar_t* text) {
    if (text) RecordInTranscript(TranscriptEntry::kPrinted, text);
}

void acedAlert(const wchar_t* text) {
    if (text) RecordInTranscript(TranscriptEntry::kAlert, text);
}
