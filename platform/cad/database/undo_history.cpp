#include "cad/database/undo_history.h"

#include <utility>

#include "cad/database/memory_filer.h"
#include "cad/database/object_store.h"

namespace {

/// The room beyond its fields, as a part of their size, that a kept state may hold.
constexpr std::size_t kSlackDivisor = 16;

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag = true; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;
    ~ScopedFlag() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

void UndoHistory::RecordChange(const ObjectSlot& slot) {
    const AcDbObjectId id = slot.object->objectId();
    if (!slot.isUndoDisabled && IsFirstMention(id)) openStep_.push_back(Capture(id, false, true));
}

void UndoHistory::RecordAppending(AcDbObjectId id) {
    if (IsFirstMention(id)) openStep_.push_back({.id = id, .isErased = true, .isAppending = true});
}

void UndoHistory::EndGroup() {
    if (depth_ == 0 || --depth_ > 0) return;
    Step step = TakeOpenStep();
    if (step.empty()) return;
    undoSteps_.push_back(std::move(step));
    redoSteps_.clear();
}

void UndoHistory::AbandonGroup() {
    depth_ = 0;
    // No step leads back, so the present states are not filed: a command that ran out of memory is taken back
    // without asking for as much again.
    Replay(TakeOpenStep(), false);
}

/// Leaves out the objects that have come to be as they were.
UndoHistory::Step UndoHistory::TakeOpenStep() {
    // A new set, since clearing one costs as much as the largest step there has been.
    recorded_ = std::unordered_set<AcDbObjectId>();
    Step step = std::exchange(openStep_, {});
    std::erase_if(step, [](const State& state) {
        if (!state.id.isValid()) return true;
        return state.isAppending ? state.id.isErased() : state == Capture(state.id, false, true);
    });
    return step;
}

bool UndoHistory::Move(std::vector<Step>& from, std::vector<Step>& to) {
    Step step = std::move(from.back());
    from.pop_back();
    to.push_back(Replay(std::move(step), true));
    return true;
}

UndoHistory::Step UndoHistory::Replay(Step step, bool filesTheWayBack) {
    const ScopedFlag replaying(isReplaying_);
    std::erase_if(step, [](const State& state) { return !state.id.isValid(); });
    Step back;
    back.reserve(step.size());
    for (const State& state : step) {
        const std::size_t expectedSize = state.fields ? state.fields->size() : 0;
        back.push_back(Capture(state.id, state.isAppending, filesTheWayBack, expectedSize));
    }

    // Erasures come first, so that whatever `subErase` does to a neighbour is overwritten, and an object that looks for
    // another while it reads its fields finds it. Reactors hear nothing until the whole drawing is consistent.
    for (const State& state : step) RestoreErasure(state);
    for (State& state : step) RestoreFields(state);
    for (const State& before : back) {
        ObjectSlot& slot = SlotOf(before.id);
        if (slot.isErased == before.isErased) {
            slot.store->NotifyModified(slot);
        } else if (before.isAppending && !slot.isErased) {
            slot.store->NotifyReAppended(slot);
        } else {
            slot.store->NotifyErased(slot);
        }
    }
    return back;
}

UndoHistory::State UndoHistory::Capture(AcDbObjectId id, bool isAppending, bool withFields, std::size_t expectedSize) {
    const ObjectSlot& slot = SlotOf(id);
    if (!withFields) return {id, slot.isErased, isAppending, slot.object->isA()};
    AcDbMemoryFiler filer(AcDb::kUndoFiler);
    filer.reserve(expectedSize);
    slot.object->dwgOutFields(&filer);
    std::string fields = filer.takeData();
    // A step is kept for as long as the history lasts, so it holds at most a sixteenth more room than its fields.
    if (fields.capacity() - fields.size() > fields.size() / kSlackDivisor) fields.shrink_to_fit();
    return {id, slot.isErased, isAppending, slot.object->isA(), std::move(fields)};
}

void UndoHistory::RestoreErasure(const State& state) {
    ObjectSlot& slot = SlotOf(state.id);
    if (slot.isErased == state.isErased) return;
    slot.store->WriteSilently(slot, [&] {
        slot.object->subErase(state.isErased);
        slot.isErased = state.isErased;
    });
}

void UndoHistory::RestoreFields(State& state) {
    if (!state.fields) return;
    ObjectSlot& slot = SlotOf(state.id);
    if (slot.object->isA() != state.rxClass) {
        // The id was handed over to an object of another class.
        AcDbObject* original = AcDbObject::cast(state.rxClass->create());
        if (!original) return;
        delete slot.store->Exchange(state.id, original);
    }
    AcDbMemoryFiler filer(AcDb::kUndoFiler, std::move(*state.fields));
    slot.store->WriteSilently(slot, [&] { slot.object->dwgInFields(&filer); });
}
