// The editor and the document that it works on. The host has one document, which exists while a Host runs.
#pragma once

#include <vector>

#include "cad/editor/reactors.h"
#include "cad/runtime/reactor_list.h"
#include "cad/runtime/status.h"

class AcEditor {
public:
    void addReactor(AcEditorReactor* reactor) { reactors_.Add(reactor); }
    void removeReactor(AcEditorReactor* reactor) { reactors_.Remove(reactor); }
    const ReactorList<AcEditorReactor>& reactors() const { return reactors_; }

private:
    ReactorList<AcEditorReactor> reactors_;
};

class AcEdInputPointManager {
public:
    void addInputContextReactor(AcEdInputContextReactor* reactor) { reactors_.Add(reactor); }
    void removeInputContextReactor(AcEdInputContextReactor* reactor) { reactors_.Remove(reactor); }
    const ReactorList<AcEdInputContextReactor>& reactors() const { return reactors_; }

private:
    ReactorList<AcEdInputContextReactor> reactors_;
};

namespace AcAp {
/// How a document is locked. The numbers are the platform's.
enum DocLockMode { kNone = 0x00, kWrite = 0x04, kRead = 0x10 };
}  // namespace AcAp

class AcApDocument {
public:
    explicit AcApDocument(AcDbDatabase* database) : database_(database) {}

    AcDbDatabase* database() const { return database_; }
    AcEdInputPointManager* inputPointManager() { return &inputPointManager_; }

    /// The lock most recently taken and not yet given back; kNone while there is none.
    AcAp::DocLockMode myLockMode() const { return locks_.empty() ? AcAp::kNone : locks_.back(); }

private:
    friend class AcApDocManager;

    AcDbDatabase* database_;
    AcEdInputPointManager inputPointManager_;
    std::vector<AcAp::DocLockMode> locks_;
};

class AcApDocManager {
public:
    /// Null while no host runs.
    AcApDocument* curDocument() const;

    /// Records the text in the transcript as posted. With one document that is always active, the flags change nothing.
    void sendStringToExecute(AcApDocument* document, const wchar_t* text, bool activate = true,
                             bool wrapUpInactive = false, bool echo = true);

    /// Locks nest, each to be given back once. With one document and nobody else to hold a lock, a lock is always
    /// granted and nobody is prompted; eInvalidInput for a null document or no mode.
    Acad::ErrorStatus lockDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const wchar_t* globalCommandName = nullptr,
                                   const wchar_t* localCommandName = nullptr, bool prompt = true);
    /// eNotApplicable, changing nothing, when the document holds no lock.
    Acad::ErrorStatus unlockDocument(AcApDocument* document);
};

/// Never null.
AcEditor* acedEditor();
AcApDocManager* acDocManager();

/// Null while no host runs.
inline AcApDocument* curDoc() {
    return acDocManager()->curDocument();
}

/// Asks for the screen to be brought up to date. The host has no screen, and only counts the requests.
void acedUpdateDisplay();
int DisplayUpdateCount();

struct AcColorSettings {
    /// Red in the low byte, then green, then blue.
    std::uint32_t dwGfxModelBkColor = 0;
};

/// The model-space background is black.
AcColorSettings acedGetCurrentColors();
