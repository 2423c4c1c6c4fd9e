/*
 * Keeps the editor's state in one object built on first use, and answers for the current document,
 * its nested locks and the display count from it.
 */
#include "cad/editor/editor.h"

#include "cad/editor/editor_state.h"

EditorState& TheEditorState() {
    // Being local, it is built on the first call, even one made while other statics are
    // initialised.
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
    // The document object is there even without a database, so callers get null instead.
    AcApDocument& document = TheEditorState().current.document;
    return document.database() ? &document : nullptr;
}

void AcApDocManager::sendStringToExecute(AcApDocument* document, const wchar_t* text, bool, bool, bool) {
    if (document && text) RecordInTranscript(TranscriptEntry::kPosted, text);
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* document, AcAp::DocLockMode mode, const wchar_t*,
                                               const wchar_t*, bool) {
    // A stacked kNone would make myLockMode() report no lock.
    if (!document || mode == AcAp::kNone) return Acad::eInvalidInput;
    document->locks_.push_back(mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* document) {
    if (!document || document->locks_.empty()) return Acad::eNotApplicable;
    // After kWrite then kRead, this leaves kWrite.
    document->locks_.pop_back();
    return Acad::eOk;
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
