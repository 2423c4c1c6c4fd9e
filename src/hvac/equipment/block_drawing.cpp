#include "hvac/equipment/block_drawing.h"

#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "entity/equ_world_draw.h"
#include "kernel/draw_stream.h"

namespace {

void Collect(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
             const std::function<bool(const AcDbEntity&)>& keep, bool withHatches) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record) return;
    adapter.SetTransform(transform);
    for (const AcDbObjectId id : record->entityIds()) {
        const TAcDbObjectPtr<AcDbEntity> entity(id);
        if (!entity || entity->visibility() != AcDb::kVisible || (keep && !keep(*entity))) continue;
        if (withHatches && AcDbHatch::cast(entity.get())) {
            AcDbVoidPtrArray pieces;
            entity->explode(pieces);
            for (void* piece : pieces) {
                const std::unique_ptr<AcDbEntity> boundary(static_cast<AcDbEntity*>(piece));
                boundary->worldDraw(&adapter);
            }
            continue;
        }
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
    Collect(block, transform, adapter, keep, false);
}

void CollectBlockCurvesWithHatches(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter) {
    Collect(block, transform, adapter, {}, true);
}

bool GetBlockExtents(AcDbObjectId block, AcDbExtents& extents) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    return record && !record->entityIds().empty() && extents.addBlockExt(record.get()) == Acad::eOk;
}
