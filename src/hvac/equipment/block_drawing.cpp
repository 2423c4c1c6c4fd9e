/*
 * Places equipment's blocks and catches their lines. A BlockInsert holds position, scale and turn,
 * and becomes a matrix by way of a temporary block reference; the drawing functions accept either
 * form. Collect walks a block's entities and feeds them to an adapter, whose output the caller
 * must have set beforehand. The two public collectors differ only in their filter and in how they
 * treat hatches.
 */
#include "hvac/equipment/block_drawing.h"

#include <cmath>

#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/polar.h"
#include "entity/equ_world_draw.h"
#include "kernel/draw_stream.h"
#include "kernel/globals.h"
#include "kernel/vyx_export.h"

namespace {

void Collect(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
             const std::function<bool(const AcDbEntity&)>& keep, bool withHatches) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record) return;
    adapter.SetTransform(transform);
    for (const AcDbObjectId id : record->entityIds()) {
        const TAcDbObjectPtr<AcDbEntity> entity(id);
        // An empty filter keeps everything; invisible entities are left out in either case.
        if (!entity || entity->visibility() != AcDb::kVisible || (keep && !keep(*entity))) continue;
        if (withHatches && AcDbHatch::cast(entity.get())) {
            AcDbVoidPtrArray pieces;
            entity->explode(pieces);
            for (void* piece : pieces) {
                // The exploded pieces belong to this loop, so each is deleted once it has drawn
                // itself.
                const std::unique_ptr<AcDbEntity> boundary(static_cast<AcDbEntity*>(piece));
                boundary->worldDraw(&adapter);
            }
            continue;
        }
        // The entity is open for reading only; the cast merely satisfies the adapter's signature.
        adapter.DrawEntity(const_cast<AcDbEntity*>(entity.get()));
    }
}

}  // namespace

AcGeMatrix3d BlockInsert::Transform(AcDbObjectId block) const {
    // A zero factor would flatten the matrix and leave it without an inverse. Factors nearer to
    // zero than g_fZero become positive whatever their sign; larger negative ones stay, which
    // keeps a mirrored block mirrored.
    const auto nonZero = [](double factor) { return std::abs(factor) < g_fZero ? g_fZero : factor; };
    AcDbBlockReference reference(position, block);
    reference.setScaleFactors({nonZero(scale.sx), nonZero(scale.sy), nonZero(scale.sz)});
    reference.setRotation(rotation);
    return reference.blockTransform();
}

double AngleAbout(const AcGeVector3d& direction, const AcGeVector3d& reference) {
    return NormalizeAngle(AcGeVector3d::kXAxis.angleTo(direction, reference));
}

double AngleAboutUnlessLeaning(const AcGeVector3d& direction, const AcGeVector3d& normal) {
    const AcGeVector3d up = AcGeVector3d::kZAxis;
    if (normal.isParallelTo(up) || normal.isPerpendicularTo(up)) return AngleAbout(direction, normal.normal());
    return AngleAbout(AcGeVector3d(direction.x, direction.y, 0), up);
}

BlockInsert DescribedBlockInsert(const AcGePoint3d& origin, const AcGeVector3d& along, const AcGeScale3d& scale) {
    constexpr double kClimbs = 1e-6;
    // For a climbing direction (1, 0, 1) the cross product gives the normal (0, -1, 0); a level
    // one takes Z.
    const AcGeVector3d normal =
        std::abs(along.z) > kClimbs ? AcGeVector3d::kXAxis.crossProduct(along).normal() : AcGeVector3d::kZAxis;
    return {ObjectAxes(normal).ToWorld(origin), scale, acutAngle(AcGePoint3d::kOrigin, AsPoint(along))};
}

bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const BlockInsert& insert) {
    return stream.DrawBlock(block, insert.position, insert.scale, insert.rotation);
}

bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const AcGeMatrix3d& transform) {
    if (!VyxExport::IsBlock(block)) return false;
    AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
    if (reference.setBlockTransform(transform) != Acad::eOk) return false;
    // The temporary reference has no colour of its own to keep, so it takes the stream's current
    // one.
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
    // The empty block is turned away before its extents are asked for.
    return record && !record->entityIds().empty() && extents.addBlockExt(record.get()) == Acad::eOk;
}
