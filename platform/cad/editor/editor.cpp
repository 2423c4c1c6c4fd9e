#include "cad/editor/editor.h"

#include "cad/editor/editor_state.h"

EditorState& TheEditorState() {
    static EditorState state;
    return state;
}

AcEditor* acedEditor() {
    return &TheEditorState().editor;
}

AcApDocManager* acDocManager() {
    static AcApDocManager manager;
    return &manager;
}

AcApDocument* AcApDocManager::curDocument() const {
    AcApDocument& document = TheEditorState().current.document;
    return document.database() ? &document : nullptr;
}

void AcApDocManager::sendStringToExecute(AcApDocument* document, const wchar_t* text, bool, bool, bool) {
    if (document && text) RecordInTranscript(TranscriptEntry::kPosted, text);
}

void acedUpdateDisplay() {
    ++TheEditorState().displayUpdates;
}

int DisplayUpdateCount() {
    return TheEditorState().displayUpdates;
}

AcColorSettings acedGetCurrentColors() {
    return {};
}
