#include "hvac/equipment/block_drawing.h"

#include "cad/database/entities/block_reference.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "entity/equ_world_draw.h"
#include "kernel/draw_stream.h"

namespace {

/// Deeper nesting than this is taken for a block that holds itself.
constexpr int kDeepestNesting = 8;

void Collect(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
             const std::function<bool(const AcDbEntity&)>& keep, int depth) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record || depth > kDeepestNesting) return;
    for (const AcDbObjectId id : record->entityIds()) {
        const TAcDbObjectPtr<AcDbEntity> entity(id);
        if (!entity || entity->visibility() != AcDb::kVisible) continue;
        if (const AcDbBlockReference* nested = AcDbBlockReference::cast(entity.get())) {
            Collect(nested->blockTableRecord(), transform * nested->blockTransform(), adapter, keep, depth + 1);
            continue;
        }
        if (keep && !keep(*entity)) continue;
        adapter.SetTransform(transform);
        adapter.DrawEntity(const_cast<AcDbEntity*>(entity.get()));
    }
}

}  // namespace

bool IsBlock(AcDbObjectId block) {
    return block.isLive() && block.objectClass()->isDerivedFrom(AcDbBlockTableRecord::desc());
}

bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const AcGeMatrix3d& transform) {
    if (!IsBlock(block)) return false;
    AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
    if (reference.setBlockTransform(transform) != Acad::eOk) return false;
    reference.setColorIndex(stream.Color());
    stream.DrawEntity(reference);
    return true;
}

void CollectBlockCurves(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
                        const std::function<bool(const AcDbEntity&)>& keep) {
    Collect(block, transform, adapter, keep, 0);
}

bool GetBlockExtents(AcDbObjectId block, AcDbExtents& extents) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    return record && record->entityIds().size() > 0 && extents.addBlockExt(record.get()) == Acad::eOk;
}
