// How block-based equipment draws: its plan block's texts and nested blocks, its block lines as outline, its label,
// and its 3D block.
#include "hvac/equipment/block/block_equipment.h"

#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/text.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "entity/equ_world_draw.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/block/block_placement.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"
#include "hvac/hvac_equipment.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

/// Entities of this colour belong to the block's drag view only, and never to the outline.
constexpr int kDragOnlyColor = 3;
/// How long the lines that show the ports' directions during a drag are, per unit of block length.
constexpr double kDragPortLine = 98.0;
/// Deeper nesting than this is taken for a block that holds itself.
constexpr int kDeepestNesting = 8;

// Classes derived from either text class pass too, since isKindOf follows the class chain;
// attribute definitions do, being AcDbText, while AcDbMText does not.
bool IsText(const AcDbEntity& entity) {
    return entity.isKindOf(AcDbText::desc()) || entity.isKindOf(TDbText::desc());
}

/// Draws the texts of the exploded entities, exploding nested references in turn, and deletes them all.
void DrawTexts(AcDbVoidPtrArray& parts, QXGiExplodeDrawBase& stream, int depth) {
    for (void* part : parts) {
        // Takes over each pointer in turn, so an entity is deleted whether it was drawn, exploded
        // further or passed over.
        std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(part));
        if (IsText(*entity)) {
            stream.DrawEntity(*entity);
        } else if (AcDbBlockReference::cast(entity.get()) && depth < kDeepestNesting) {
            AcDbVoidPtrArray nested;
            // The first call comes with depth 0, so references are exploded at depths 0 to 7 and
            // texts are still drawn at depth 8; a reference met at depth 8 is dropped. That ends
            // the recursion.
            if (entity->explode(nested) == Acad::eOk) DrawTexts(nested, stream, depth + 1);
        }
    }
    // The pointers dangle by now; emptying the array keeps the caller from using or deleting them
    // again.
    parts.setLogicalLength(0);
}

}  // namespace

// An owner of another class than TDbHvacEquipment counts as not being dragged.
bool THImpHvacEquipment::IsDragged() const {
    const auto* owner = TDbHvacEquipment::cast(&Owner());
    return owner && owner->IsDragging();
}

AcGeMatrix3d THImpHvacEquipment::GetBlockTransform() const {
    return EquipmentBlockInsert(Map()).Transform(Map().Get(kPlanBlock, AcDbObjectId()));
}

// Two separate ways to draw. While dragged, the whole plan block and the port lines are enough;
// otherwise only texts and nested blocks are drawn here, and the block's own lines come from
// GetBlockCurves.
int THImpHvacEquipment::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const AcDbObjectId plan = Map().Get(kPlanBlock, AcDbObjectId());
    const AcGeMatrix3d transform = GetBlockTransform();
    if (IsDragged()) {
        // While it is dragged, lines show where the ports face.
        const double reach = kDragPortLine * Map().Get(kBlockScale, AcGeVector3d()).x * Map().Get(kLength, 0.0);
        // The reach follows the stored X factor and the length: factor 0.01 and length 1000 give
        // 98 * 0.01 * 1000 = 980. Without a stored factor it is 0.
        for (int index = 0; index < GetInterfaceCount(); ++index) {
            const PortRecord port = ReadPort(index);
            stream.SetColor(kDragOnlyColor);
            stream.DrawLine(port.at, port.at + port.out.normal() * reach);
        }
        // Nothing is filtered out here, so the colour 3 entities show. GetBlockCurves and
        // MakePolyCurve give nothing meanwhile.
        DrawPlacedBlock(stream, plan, EquipmentBlockInsert(Map()));
        return 0;
    }
    if (!VyxExport::IsBlock(plan)) return 0;

    // A temporary reference that never enters the drawing; its position at the origin is replaced
    // when the block transform is set.
    AcDbBlockReference reference(AcGePoint3d::kOrigin, plan);
    AcDbVoidPtrArray parts;
    // If either step fails, only the texts are lost; the nested blocks below are still drawn.
    if (reference.setBlockTransform(transform) == Acad::eOk && reference.explode(parts) == Acad::eOk) {
        DrawTexts(parts, stream, 0);
    }
    // The blocks that it holds are drawn whole, each where the plan block places it.
    TAcDbObjectPtr<AcDbBlockTableRecord> record(plan);
    // Filled while the record is open and drawn only after it is closed, so this method holds no
    // block record open while the stream draws.
    std::vector<std::pair<AcDbObjectId, AcGeMatrix3d>> nested;
    if (record) {
        for (const AcDbObjectId id : record->entityIds()) {
            const TAcDbObjectPtr<AcDbBlockReference> inner(id);
            // The right-hand matrix acts first: the inner block is placed within the plan block,
            // then carried with it into the drawing.
            if (inner) nested.emplace_back(inner->blockTableRecord(), transform * inner->blockTransform());
        }
    }
    record.close();
    for (const auto& [block, placement] : nested) DrawPlacedBlock(stream, block, placement);
    return 0;
}

Status THImpHvacEquipment::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    constexpr double kFlat = 0.001;
    const AcDbObjectId body = Map().Get(kBodyBlock, AcDbObjectId());
    // A height below 0.001 falls back to the plan block, as does a missing 3D block; a height that
    // is not stored counts as 1.
    const bool hasBody = Map().Get(kHeight, 1.0) >= kFlat && !body.isNull();
    DrawPlacedBlock(stream, hasBody ? body : Map().Get(kPlanBlock, AcDbObjectId()), EquipmentBlockInsert(Map()));
    return Acad::eOk;
}

int THImpHvacEquipment::DrawSnapGeometry(QXGiExplodeDrawBase& stream) const {
    DrawPlacedBlock(stream, Map().Get(kPlanBlock, AcDbObjectId()), EquipmentBlockInsert(Map()));
    return 0;
}

int THImpHvacEquipment::DrawLabel2d(QXGiExplodeDrawBase& stream) const {
    DrawEquipmentLabel(Owner(), Map(), stream);
    return 0;
}

// Serves both MakeCurves and GetCurvesInSide. It returns 0 with the curves untouched during a drag
// or without a plan block; 1 only means that the block was gone through, not that it gave lines.
int THImpHvacEquipment::GetBlockCurves(TComplexCurve& curves) const {
    const AcDbObjectId plan = Map().Get(kPlanBlock, AcDbObjectId());
    if (IsDragged() || !VyxExport::IsBlock(plan)) return 0;
    TDbEquWorldDraw adapter;
    adapter.SetCurveOutput(&curves);
    // The test reads the entity's own colour index, so an entity coloured by its layer is kept
    // even where the layer has colour 3.
    CollectBlockCurves(plan, GetBlockTransform(), adapter,
                       [](const AcDbEntity& entity) { return entity.colorIndex() != kDragOnlyColor; });
    return 1;
}

// Catches the same lines as GetBlockCurves, but as loose segments, from which the outer boundary
// is then traced. Callers must expect null: during a drag, without a plan block, or when no
// boundary is found.
std::unique_ptr<AcDbPolyline> THImpHvacEquipment::MakePolyCurve() const {
    const AcDbObjectId plan = Map().Get(kPlanBlock, AcDbObjectId());
    if (IsDragged() || !VyxExport::IsBlock(plan)) return nullptr;
    TDPtrList<QXGeCurveSegment> segments;
    TDbEquWorldDraw adapter;
    adapter.SetSegmentOutput(&segments);
    CollectBlockCurves(plan, GetBlockTransform(), adapter,
                       [](const AcDbEntity& entity) { return entity.colorIndex() != kDragOnlyColor; });
    QXGePoly2D boundary;
    if (!VyxExport2::GetExternalBoundaryFromCurves(segments, boundary)) return nullptr;
    auto polyline = std::make_unique<AcDbPolyline>();
    VyxExport2::PolyConvert(boundary, *polyline);
    return polyline;
}

Status THImpHvacEquipment::GetClipBoundary(QXGePoly2D& boundary) const {
    const std::unique_ptr<AcDbPolyline> outline = MakePolyCurve();
    // The clip outline is thus missing in the same cases as MakePolyCurve's, and the boundary is
    // left as it was.
    if (!outline) return Acad::eNotImplementedYet;
    VyxExport2::PolyConvert(*outline, boundary);
    return Acad::eOk;
}

int THImpHvacEquipment::HasInterfaceAtLineEnd(const AcDbEntity& entity, const AcGeMatrix3d* transform) const {
    constexpr double kReach = 2.0;
    const AcDbLine* line = AcDbLine::cast(&entity);
    if (!line) return 0;
    // The height is dropped after the transform, not before, since a tilting transform would turn
    // height into plan distance.
    const auto flat = [&](AcGePoint3d point) {
        if (transform) point = *transform * point;
        point.z = 0;
        return point;
    };
    const AcGePoint3d ends[] = {flat(line->startPoint()), flat(line->endPoint())};
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        TInterface port;
        GetInterface(index, port);
        AcGePoint3d at = port.GetPosition();
        at.z = 0;
        // A port at (100, 0, 2800) matches a line end at (101.5, 0, 0): in plan they are 1.5
        // apart, within the reach of 2.
        if (at.isEqualTo(ends[0], AcGeTol(kReach)) || at.isEqualTo(ends[1], AcGeTol(kReach))) return 1;
    }
    return 0;
}
