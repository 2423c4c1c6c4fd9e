#include "cad/editor/host.h"

#include "cad/database/database.h"
#include "cad/editor/editor_state.h"
#include "cad/runtime/dynamic_linker.h"
#include "system/desktop.h"
#include "system/utf8.h"

/// Also passes the coming and going of drawings on to the editor's reactors.
struct Host::State : AcDbHostReactor {
    void databaseConstructed(AcDbDatabase* database) override {
        acedEditor()->reactors().Notify([&](AcEditorReactor& reactor) { reactor.databaseConstructed(database); });
    }
    void databaseToBeDestroyed(AcDbDatabase* database) override {
        acedEditor()->reactors().Notify([&](AcEditorReactor& reactor) { reactor.databaseToBeDestroyed(database); });
    }

    /// The old drawing is still the current one while its reactors take their leave.
    void Show(std::unique_ptr<AcDbDatabase> next) {
        drawing.reset();
        drawing = std::move(next);
        TheEditorState().current = DocumentState(drawing.get());
        acdbHostApplicationServices()->setWorkingDatabase(drawing.get());
    }

    std::unique_ptr<AcDbDatabase> drawing;
};

Host::Host() : state_(std::make_unique<State>()) {
    if (curDoc()) acrx_abort(L"Only one host can run at a time");
    TakeTranscript();
    acdbHostApplicationServices()->addReactor(state_.get());
    New();
}

Host::~Host() {
    // The drawing goes first, since its objects are made of the modules' code.
    state_->Show(nullptr);
    acrxDynamicLinker()->unloadAllModules();
    acdbHostApplicationServices()->removeReactor(state_.get());

    // Reactors and commands are their owners' to remove: a module that may not be unloaded keeps them.
    EditorState& editor = TheEditorState();
    editor = {.editor = std::move(editor.editor), .commandStack = std::move(editor.commandStack)};
    AcGeContext::gTol = {};
    SetAltKeyDown(false);
    SetTempPath(L"");
}

bool Host::LoadModule(const std::wstring& name) {
    return acrxDynamicLinker()->loadModule(name);
}

AcDbDatabase& Host::Drawing() const {
    return *state_->drawing;
}

void Host::New() {
    state_->Show(std::make_unique<AcDbDatabase>());
}

FileReport Host::Open(const std::string& path) {
    FileReport report;
    std::unique_ptr<AcDbDatabase> opened = OpenDrawing(path, report);
    if (!opened) return report;
    state_->Show(std::move(opened));
    const std::wstring name = FromUtf8(path);
    acedEditor()->reactors().Notify([&](AcEditorReactor& reactor) { reactor.endDwgOpen(name.c_str(), &Drawing()); });
    acrxDynamicLinker()->sendMessage(AcRx::kLoadDwgMsg);
    return report;
}

FileReport Host::Save(const std::string& path) {
    acrxDynamicLinker()->sendMessage(AcRx::kSaveMsg);
    const std::wstring name = FromUtf8(path);
    acedEditor()->reactors().Notify([&](AcEditorReactor& reactor) { reactor.beginSave(&Drawing(), name.c_str()); });
    return SaveDrawing(Drawing(), path);
}
