// The editor and the document that it works on. The host has one document, which exists while a Host runs.
#pragma once

#include <vector>

#include "cad/editor/reactors.h"

/// Reactors in the order they were added, each at most once. One that is removed during a notification hears no
/// more of it; one that is added hears from the next on.
template <class Reactor>
class ReactorSet {
public:
    void Add(Reactor* reactor) {
        if (reactor && !Has(reactor)) reactors_.push_back(reactor);
    }
    void Remove(Reactor* reactor) { std::erase(reactors_, reactor); }

    template <class Notification, class... Args>
    void Notify(Notification notification, const Args&... arguments) const {
        for (Reactor* reactor : std::vector(reactors_)) {
            if (Has(reactor)) (reactor->*notification)(arguments...);
        }
    }

private:
    bool Has(Reactor* reactor) const {
        return std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end();
    }

    std::vector<Reactor*> reactors_;
};

class AcEditor {
public:
    void addReactor(AcEditorReactor* reactor) { reactors_.Add(reactor); }
    void removeReactor(AcEditorReactor* reactor) { reactors_.Remove(reactor); }
    const ReactorSet<AcEditorReactor>& reactors() const { return reactors_; }

private:
    ReactorSet<AcEditorReactor> reactors_;
};

class AcEdInputPointManager {
public:
    void addInputContextReactor(AcEdInputContextReactor* reactor) { reactors_.Add(reactor); }
    void removeInputContextReactor(AcEdInputContextReactor* reactor) { reactors_.Remove(reactor); }
    const ReactorSet<AcEdInputContextReactor>& reactors() const { return reactors_; }

private:
    ReactorSet<AcEdInputContextReactor> reactors_;
};

class AcApDocument {
public:
    explicit AcApDocument(AcDbDatabase* database) : database_(database) {}

    AcDbDatabase* database() const { return database_; }
    AcEdInputPointManager* inputPointManager() { return &inputPointManager_; }

private:
    AcDbDatabase* database_;
    AcEdInputPointManager inputPointManager_;
};

class AcApDocManager {
public:
    /// Null while no host runs.
    AcApDocument* curDocument() const;

    /// Records the text in the transcript as posted. With one document that is always active, the flags change nothing.
    void sendStringToExecute(AcApDocument* document, const wchar_t* text, bool activate = true,
                             bool wrapUpInactive = false, bool echo = true);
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
