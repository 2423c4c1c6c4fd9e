#include "connection/drain.h"

#include <algorithm>
#include <utility>

#include "cad/database/database.h"
#include "cad/editor/editor.h"
#include "cad/editor/system_variables.h"
#include "connection/association_reactor.h"
#include "connection/command_names.h"
#include "connection/cover_relation.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/managers.h"
#include "connection/reselection.h"
#include "connection/tool_kit.h"
#include "core/text.h"
#include "kernel/document.h"

namespace {

using Messages = std::vector<TInterfaceModifyMsg>;

// From these numbers of changed objects on, covers are left for the user to redo with "rcov".
constexpr int kTooManyErasedForCovers = 100;
constexpr int kTooManyChangedForCovers = 500;

// Sibling modules leave their instructions in this system variable.
constexpr const wchar_t* kInstructions = L"USERS5";

bool AreTransformsIgnored() {
    return SystemVariable<CString>(kInstructions).CompareNoCase(L"ignorevwhmcmd") == 0;
}

void HandToToolKits(const TInterfaceModifyMsg& message, const ToolKits& toolKits) {
    Messages waiting = std::exchange(StateOf().changeMessages, {});
    // One tool kit may register or destroy another.
    for (TToolKitBase* toolKit : std::vector(toolKits.all)) {
        if (std::ranges::count(toolKits.all, toolKit) > 0) toolKit->DispatchInterfaceMsgOut(message);
    }
    StateOf().changeMessages = std::move(waiting);
}

/// The document is locked for write while a drain works on it.
class DocumentLock {
public:
    DocumentLock()
        : document_(curDoc()),
          isLocked_(document_ && acDocManager()->lockDocument(document_, AcAp::kWrite) == Acad::eOk) {}
    ~DocumentLock() {
        if (isLocked_) acDocManager()->unlockDocument(document_);
    }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

private:
    AcApDocument* document_;
    bool isLocked_;
};

/// The three managers of one drain.
struct Managers {
    TInterfaceReleationManager relation;
    TInterfaceTransformByManager transform;
    TInterfaceSizeReleationManger size;
};

void Dispatch(const TInterfaceModifyMsg& message, const CString& command, const ToolKits& toolKits,
              const Managers& managers, VisitedObjects& visited) {
    switch (message.GetInterfaceOper()) {
        case TDb::kOperRelation: managers.relation.DealRelationMsg(message, visited); break;
        case TDb::kOperTransform:
            if (!AreTransformsIgnored()) managers.transform.DealTransformMsg(message, visited);
            break;
        case TDb::kOperSize: managers.size.DealSizeMsg(message, visited); break;
        case TDb::kOperToolKit:
            if (!IsUndo(command) && !IsAnyOf(command, {L"SXDQ", L"SXTZ", L"SBLG", L"FGHZ"})) {
                HandToToolKits(message, toolKits);
            }
            break;
        default: break;
    }
}

/// What the followers have written in their turn is settled with the rest: left in the queue, it would count them as
/// visited in the next command, and they would not follow that.
void AbsorbFollowersMessages(Messages& messages, VisitedObjects& visited) {
    std::erase_if(StateOf().changeMessages, [&](const TInterfaceModifyMsg& message) {
        if (message.GetInterfaceOper() == TDb::kOperToolKit) return false;
        visited.Add(message.GetMsgOperateOn());
        messages.push_back(message);
        return true;
    });
}

bool AreCoversDue(const CString& command, int changedCount) {
    if (changedCount == 0 || IsUndo(command) || IsRedo(command)) return false;
    if (IsAnyOf(command, {L"e", L"erase"})) return changedCount < kTooManyErasedForCovers;
    return changedCount < kTooManyChangedForCovers || IsAnyOf(command, {L"rcov"});
}

void RedrawObjectsUnder(const AcDbObjectIdArray& ids) {
    ZarnPerDocData* document = GetCurDocData();
    AcDbObjectIdArray covered;
    for (const AcDbObjectId id : ids) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) object->GetIdsCoverByMe(covered);
    }
    if (!document || covered.isEmpty()) return;
    for (const AcDbObjectId id : covered) document->AddModifiedClipped(id);
    document->UpdateClip();
}

/// The objects of the working drawing among the id numbers of a text such as "UR:12,34,".
AcDbObjectIdArray ParseIdList(CString text) {
    CStringArray numbers;
    SplitString(text.MakeLower().Trim().TrimLeft(L"ur:"), L",", numbers);
    AcDbObjectIdArray ids;
    for (const CString& number : numbers) {
        const AcDbObjectId id = AcDbObjectId().setFromOldId(_wtoi(number));
        if (id.isLive() && id.database() == acdbCurDwg()) ids.append(id);
    }
    return ids;
}

void RebuildRequestedRelations() {
    CString instructions = SystemVariable<CString>(kInstructions);
    if (instructions.MakeUpper().Find(L"UR:") < 0) return;
    acedSetVar(kInstructions, CString());
    RebuildRelations(ParseIdList(instructions));
}

}  // namespace

void ToolKits::Add(TToolKitBase* toolKit) {
    if (!toolKit) return;
    last = toolKit;
    if (std::ranges::count(all, toolKit) == 0) all.push_back(toolKit);
}

void ToolKits::Remove(TToolKitBase* toolKit) {
    std::erase(all, toolKit);
    if (last == toolKit) last = nullptr;
}

void ProcessModifyMsgs(const CString& command, const ToolKits& toolKits) {
    const DocumentLock lock;
    const AssocReactorPause pause(acdbCurDwg());
    Messages messages = std::exchange(StateOf().changeMessages, {});
    if (messages.empty()) return;

    // An object that has a message of its own has been edited directly, and follows nobody. One that is only to be
    // covered afresh, because an edited neighbour moved over or off it, has not been edited.
    VisitedObjects visited;
    for (const TInterfaceModifyMsg& message : messages) {
        if (message.GetMsgOperateOn().isValid() && message.GetInterfaceOper() != TDb::kOperCover) {
            visited.Add(message.GetMsgOperateOn());
        }
        if (message.GetInterfaceOper() == TDb::kOperTransform) {
            NoteCarried(message.GetMsgOperateOn(), message.GetTransform());
        }
    }
    const Managers managers{TInterfaceReleationManager(toolKits.last), {}, {}};
    for (const TInterfaceModifyMsg& message : messages) Dispatch(message, command, toolKits, managers, visited);
    AbsorbFollowersMessages(messages, visited);
    // Every message writer, a follower's too, ends the pause as it goes.
    DetachAssocReactor(acdbCurDwg());

    const AcDbObjectIdArray& changed = visited.Ids();
    for (const AcDbObjectId id : changed) StateOf().touched.Add(id);
    const bool coversDue = AreCoversDue(command, changed.length());
    if (coversDue) TCoverReleationManager::ProcessRelations(changed);
    if (!IsRedo(command) &&
        std::ranges::count(messages, TDb::kOperRejoin, &TInterfaceModifyMsg::GetInterfaceOper) > 0) {
        RebuildRelations(changed);
    }
    if (IsUndo(command)) RedrawObjectsUnder(changed);
    RebuildRequestedRelations();

    if (!IsAnyOf(command, {L"explode"})) acedUpdateDisplay();
    if (coversDue && IsAnyOf(command, {L"move"})) PostReselection(command);
    ForgetCarried();
}
