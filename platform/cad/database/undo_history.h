// A drawing's undo and redo steps. Private to the database.
//
// A step holds the earlier state of each object that it touched, as the object files it. Taking a step exchanges those
// states with the present ones, which turns an undo step into its redo step and back.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cad/database/object_id.h"

struct ObjectSlot;

class UndoHistory {
public:
    void BeginGroup() { ++depth_; }
    void EndGroup();
    void AbandonGroup();

    bool CanUndo() const { return IsIdle() && !undoSteps_.empty(); }
    bool CanRedo() const { return IsIdle() && !redoSteps_.empty(); }
    bool Undo() { return CanUndo() && Move(undoSteps_, redoSteps_); }
    bool Redo() { return CanRedo() && Move(redoSteps_, undoSteps_); }

    /// Before the object changes. Only the first call in a step saves anything.
    void RecordChange(const ObjectSlot& slot);
    void RecordAppending(AcDbObjectId id);

private:
    struct State {
        AcDbObjectId id;
        bool isErased = false;
        bool isAppending = false;  ///< The step brought the object into the drawing.
        AcRxClass* rxClass = nullptr;
        std::optional<std::string> fields;  ///< Empty before the object existed.

        bool operator==(const State&) const = default;
    };
    using Step = std::vector<State>;

    bool IsIdle() const { return depth_ == 0 && !isReplaying_; }
    bool IsFirstMention(AcDbObjectId id) { return depth_ > 0 && !isReplaying_ && recorded_.insert(id).second; }
    Step TakeOpenStep();
    bool Move(std::vector<Step>& from, std::vector<Step>& to);
    /// Answers the step that leads back; without `filesTheWayBack` its states hold no fields and serve only to notify.
    Step Replay(Step step, bool filesTheWayBack);

    /// `expectedSize` is room made for the fields at once: the size of a state that the object is about to take, which
    /// its present one is seldom far from.
    static State Capture(AcDbObjectId id, bool isAppending, bool withFields, std::size_t expectedSize = 0);
    static void RestoreErasure(const State& state);
    static void RestoreFields(State& state);

    std::vector<Step> undoSteps_;
    std::vector<Step> redoSteps_;
    Step openStep_;
    std::unordered_set<AcDbObjectId> recorded_;
    int depth_ = 0;
    bool isReplaying_ = false;
};
