#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>

#include "cad/database/database.h"
#include "cad/editor/command_run.h"
#include "cad/editor/editor_state.h"

namespace {

/// Notes whether anything in the drawing changes while it lives.
class ChangeWatcher : public AcDbDatabaseReactor {
public:
    explicit ChangeWatcher(const AcDbDatabase& drawing) : drawing_(drawing) { drawing_.addReactor(this); }
    ~ChangeWatcher() override { drawing_.removeReactor(this); }

    bool SawChange() const { return sawChange_; }

    void objectAppended(const AcDbDatabase*, const AcDbObject*) override { sawChange_ = true; }
    void objectModified(const AcDbDatabase*, const AcDbObject*) override { sawChange_ = true; }
    void objectErased(const AcDbDatabase*, const AcDbObject*, bool) override { sawChange_ = true; }

private:
    const AcDbDatabase& drawing_;
    bool sawChange_ = false;
};

/// Puts a command's name and selection in force.
class RunningScope {
public:
    explicit RunningScope(const CommandSpec& spec) {
        EditorState& state = TheEditorState();
        state.running.push_back({spec.name, spec.selection});
        state.current.pickFirst.removeAll();
    }
    ~RunningScope() { TheEditorState().running.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

/// Memory held back while commands run. When memory runs out, the reserve is given up so that the allocation that
/// failed can go on; the command then ends as failed, and it can still be taken back and the drawing saved. Without a
/// reserve, running out throws as usual.
class MemoryReserve {
public:
    static constexpr std::size_t kSize = std::size_t{256} << 20;

    static MemoryReserve& Instance() {
        static MemoryReserve reserve;
        return reserve;
    }

    /// At the start of a command: takes the reserve again where it was given up and can be had.
    void Renew() {
        ranShort_ = false;
        std::set_new_handler(&GiveUp);
        if (!reserve_) reserve_.reset(new (std::nothrow) char[kSize]);
    }
    bool RanShort() const { return ranShort_; }
    void Lose() { reserve_.reset(); }

private:
    static void GiveUp() {
        MemoryReserve& reserve = Instance();
        if (!reserve.reserve_) throw std::bad_alloc();
        reserve.reserve_.reset();
        reserve.ranShort_ = true;
    }

    std::unique_ptr<char[]> reserve_;
    bool ranShort_ = false;
};

/// A container indexed out of range, or memory running out, ends the command, not the program: the command's undo
/// step then takes back what it had done, and the drawing goes on.
Acad::ErrorStatus Guarded(const CommandWork& work) {
    try {
        return work();
    } catch (const std::out_of_range&) {
        return Acad::eInvalidIndex;
    } catch (const std::bad_alloc&) {
        MemoryReserve::Instance().Lose();
        return Acad::eOutOfMemory;
    }
}

Acad::ErrorStatus Notify(void (AcEditorReactor::*notification)(const wchar_t*), const CString& name) {
    return Guarded([&] {
        acedEditor()->reactors().Notify([&](AcEditorReactor& reactor) { (reactor.*notification)(name); });
        return Acad::eOk;
    });
}

Acad::ErrorStatus RunNotified(const CommandSpec& spec, const CommandWork& work) {
    const RunningScope running(spec);
    const bool cancels = spec.end == CommandEnd::kCancel;
    const bool works = spec.end == CommandEnd::kNormal || (cancels && spec.cancelsAfterWork);

    Acad::ErrorStatus status = Notify(&AcEditorReactor::commandWillStart, spec.name);
    if (status == Acad::eOk && works) status = Guarded(work);
    if (status == Acad::eOk && MemoryRanShort()) status = Acad::eOutOfMemory;
    if (status != Acad::eOk || spec.end == CommandEnd::kFail) {
        Notify(&AcEditorReactor::commandFailed, spec.name);
        return status;
    }
    return Notify(cancels ? &AcEditorReactor::commandCancelled : &AcEditorReactor::commandEnded, spec.name);
}

}  // namespace

bool MemoryRanShort() {
    return MemoryReserve::Instance().RanShort();
}

Acad::ErrorStatus RunCommand(const CommandSpec& spec, const CommandWork& work) {
    if (!curDoc()) return Acad::eNoDatabase;
    MemoryReserve::Instance().Renew();
    if (!spec.isUndoStep || !TheEditorState().running.empty()) return RunNotified(spec, work);

    AcDbDatabase& drawing = *curDoc()->database();
    const ChangeWatcher watcher(drawing);
    drawing.beginUndoGroup();
    const Acad::ErrorStatus status = RunNotified(spec, work);
    if (status == Acad::eOk) {
        drawing.endUndoGroup();
    } else if (!watcher.SawChange()) {
        drawing.abandonUndoGroup();
    } else {
        // Modules keep indexes outside the drawing, and mend them when they hear of an undo.
        RunNotified({.name = L"U"}, [&] {
            drawing.abandonUndoGroup();
            return Acad::eOk;
        });
    }
    return status;
}

Acad::ErrorStatus RunCommand(const std::wstring& name, const AcDbObjectIdArray& selection, const CommandWork& work,
                             CommandEnd end) {
    return RunCommand(CommandSpec{name, selection, end}, work);
}
