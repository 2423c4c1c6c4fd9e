#include "connection/changed_blocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/working_record.h"
#include "kernel/entity_base.h"
#include "kernel/vyx_export.h"

namespace {

/// Hands `visit` the blocks that the entity draws or measures by: a reference's block, and each block that a kernel
/// entity's map names.
template <class Visit>
void ForEachBlockNamed(const AcDbEntity& entity, Visit visit) {
    if (const AcDbBlockReference* reference = AcDbBlockReference::cast(&entity)) visit(reference->blockTableRecord());
    const TEntityBase* base = TEntityBase::From(&entity);
    if (!base) return;
    for (const TDbXDataMap::Entry& entry : *base->GetSpecialtyDataReadOnly()) {
        AcDbObjectId id;
        if (entry.value().Get(id) && VyxExport::IsBlock(id)) visit(id);
    }
}

/// The blocks reached from the starting ones, each with the blocks that hold it directly.
class BlockHolders {
public:
    void Walk(std::vector<AcDbObjectId> blocks) {
        while (!blocks.empty()) {
            const AcDbObjectId block = blocks.back();
            blocks.pop_back();
            if (!walked_.insert(block).second) continue;
            const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
            if (!record) continue;
            for (const AcDbObjectId id : record->entityIds()) {
                const TAcDbObjectPtr<AcDbEntity> entity(id);
                if (!entity) continue;
                ForEachBlockNamed(*entity, [&](AcDbObjectId held) {
                    holders_[held].push_back(block);
                    blocks.push_back(held);
                });
            }
        }
    }

    /// The changed blocks and every walked block that holds one of them.
    OrderedIdSet Reaching(const OrderedIdSet& changed) const {
        OrderedIdSet reaching;
        std::vector<AcDbObjectId> pending(changed.Ids().begin(), changed.Ids().end());
        while (!pending.empty()) {
            const AcDbObjectId block = pending.back();
            pending.pop_back();
            if (reaching.Has(block)) continue;
            reaching.Add(block);
            if (const auto found = holders_.find(block); found != holders_.end()) {
                pending.insert(pending.end(), found->second.begin(), found->second.end());
            }
        }
        return reaching;
    }

private:
    std::unordered_set<AcDbObjectId> walked_;
    std::unordered_map<AcDbObjectId, std::vector<AcDbObjectId>> holders_;
};

}  // namespace

void NoteChangedBlockOf(const AcDbDatabase* database, const TDbInterfacesObj& object) {
    if (database && !IsInModelSpace(object)) StateOf(database).changedBlocks.Add(object.blockId());
}

void FollowChangedBlocks(const AcDbDatabase* database) {
    DrawingState& state = StateOf(database);
    if (state.changedBlocks.Ids().isEmpty()) return;
    const OrderedIdSet changed = std::exchange(state.changedBlocks, {});
    // The owners are taken in the record's order, without copying an entry, before any of them is opened.
    std::vector<AcDbObjectId> owners;
    if (const WorkingRecord record{AcDb::kForRead, database}) {
        owners.reserve(static_cast<std::size_t>(record->End()));
        record->ForEachOwner([&](AcDbObjectId owner) { owners.push_back(owner); });
    }
    // Each owner with the blocks that it names, read once.
    std::vector<std::pair<AcDbObjectId, std::vector<AcDbObjectId>>> named;
    std::vector<AcDbObjectId> starts;
    for (const AcDbObjectId id : owners) {
        if (id.isNull()) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object) continue;
        std::vector<AcDbObjectId> blocks;
        ForEachBlockNamed(*object, [&](AcDbObjectId block) { blocks.push_back(block); });
        if (blocks.empty()) continue;
        starts.insert(starts.end(), blocks.begin(), blocks.end());
        named.emplace_back(id, std::move(blocks));
    }
    BlockHolders holders;
    holders.Walk(std::move(starts));
    const OrderedIdSet reaching = holders.Reaching(changed);
    for (const auto& [id, blocks] : named) {
        if (std::ranges::none_of(blocks, [&](AcDbObjectId block) { return reaching.Has(block); })) continue;
        // The object has not changed, so its entries keep their places among the record's, as a transform of it keeps
        // them. It is filed for undo before they change, so that undo gives them back in those places too.
        std::vector<std::uint64_t> orders;
        if (const WorkingRecord record{AcDb::kForRead, database}) orders = record->OrderOf(id);
        ReconcileEntriesOfUnchanged(id);
        if (const WorkingRecord record{AcDb::kForWrite, database}) record->PutInOrder(id, orders);
    }
}
