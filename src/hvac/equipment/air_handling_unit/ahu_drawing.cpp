// How an air-handling unit draws: its segments in a side view or in plan, their labels and the unit's, and in 3D the
// segments' blocks and boxes.
#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/plane.h"
#include "core/outline_edge.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/object_kind.h"
#include "hvac/equipment/air_handling_unit/ahu_keys.h"
#include "hvac/equipment/air_handling_unit/air_handling_unit.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"
#include "hvac/hvac_equipment.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"
#include "kernel/text.h"

using namespace ahu_keys;
using equipment_keys::kPlanBlock;
using Status = TDbImpBase::Status;

namespace {

// Passed to SetHeight as it is; where DrawSegmentLabel needs a distance in the drawing, it
// multiplies by DocGetPScale.
constexpr double kLabelHeight = 3.0;
/// Each port shows its direction this far during a drag.
constexpr double kDragPortLine = 100.0;
constexpr int kDragOnlyColor = 3;

}  // namespace

// Draws one segment through the shared `segment_`, whose data each call overwrites, so nothing may
// rely on its state between calls. The block is looked up in the unit's own map under the
// segment's index as text, "3" for segment 3; without one, nothing is drawn.
void THImpHvacEGroup::DrawSegment(QXGiExplodeDrawBase& stream, int index, const TDbXDataMap& copy,
                                  const AcGeMatrix3d* mirror, bool in3d) const {
    const auto block = Map().Find<AcDbObjectId>(std::to_wstring(index));
    // A segment that is itself a unit would draw without end.
    if (!block || !segment_ || copy.Get(keys::kKind, 0) == TDb::kAirHandlingUnit) return;
    TDbXDataMap& map = *segment_->GetSpecialtyData();
    map.CopyFrom(copy);
    // Set after the copy, so that an entry the segment already has under this key cannot win.
    map.SetAt(kPlanBlock, *block);
    segment_->ReCreateByXDataMap();
    // Only after the rebuild, which makes the geometry anew from the map.
    if (mirror) segment_->TransformBy(*mirror);
    if (in3d) {
        segment_->ExplodeOrDraw3d(stream);
    } else {
        segment_->ExplodeOrDraw2d(stream);
    }
}

void THImpHvacEGroup::DrawSegmentLabel(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment) const {
    const CString name = segment.Get(equipment_keys::kEquipmentType, L"");
    if (name.IsEmpty()) return;
    // The name stands upright, one character to a line, beside the segment's centre.
    CString text;
    // "FAN" becomes "F", "A" and "N", each followed by a line break.
    for (int i = 0; i < name.GetLength(); ++i) text += name.Mid(i, 1) + L"\r\n";
    const AcGeVector3d direction = Map().Get(kTextDirection, AcGeVector3d::kXAxis);
    const AcGeVector3d side = UnitUnlessZero(Rotated(direction, kHalfPi, GetUcsZAxis()));
    TDbMText label;
    label.setPropertiesFrom(&Owner(), true);
    label.SetText(text);
    // The text hangs from its top centre, so it starts half a column above the segment's centre,
    // counting one label height for each character. Four characters at a scale of 100 give 4 * 3 /
    // 2 * 100 = 600.
    label.SetLocation(segment.Get(kOrigin, AcGePoint3d()) +
                      side * (name.GetLength() * kLabelHeight / 2 * DocGetPScale()));
    label.SetRotation(AcGeVector3d::kXAxis.angleTo(direction, AcGeVector3d::kZAxis));
    label.SetHeight(kLabelHeight, true);
    label.SetStyle(Map().Get(kTextStyle, AcDbObjectId()));
    label.SetAlignment(QXGiExplodeDrawBase::kTopCenter);
    label.ExplodeOrDraw2d(stream);
}

void THImpHvacEGroup::DrawSegmentFootprint(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment, double extension,
                                           bool full) const {
    const auto [centre, a, b, c, d] = GetSegmentFootprint(segment, extension, full);
    TComplexCurve rectangle;
    // The corners run round in the order a, b, c, d; the sides are listed as two opposite pairs.
    for (const auto& [from, to] : {std::pair(a, b), {c, d}, {a, d}, {b, c}}) rectangle.append(LineElement(from, to));
    TDbExtentsEdge(std::move(rectangle))
        .ExplodeOrDraw2d(stream, Owner().layerId(), Owner().DashLayer(), Owner().CenterLayer(), nullptr, 0, 0, 1.0);
}

void THImpHvacEGroup::DrawSegmentOutline(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment, double extension,
                                         bool full) const {
    // Where the upper run of a vertical unit covers the lower one, a segment without a name is left out altogether.
    if (segment.Get(equipment_keys::kEquipmentType, L"").IsEmpty()) return;
    DrawSegmentLabel(stream, segment);
    DrawSegmentFootprint(stream, segment, extension, full);
}

void THImpHvacEGroup::DrawSegmentOutlines(QXGiExplodeDrawBase& stream, const std::vector<SegmentCopy>& segments) const {
    // Every rectangle, named or not, and only then the names.
    for (const SegmentCopy& segment : segments) DrawSegmentFootprint(stream, segment.map, 0, true);
    for (const SegmentCopy& segment : segments) DrawSegmentLabel(stream, segment.map);
}

// Copies, so that the views can move and resize segments without changing the unit. Missing
// segments are skipped, and so each copy keeps its own index, which DrawSegment needs to find the
// block: if segment 1 of three is missing, the indexes are 0 and 2.
std::vector<THImpHvacEGroup::SegmentCopy> THImpHvacEGroup::SegmentCopies() const {
    std::vector<SegmentCopy> copies;
    for (int i = 0; i < GetSegmentCount(); ++i) {
        if (const TDbXDataMap* segment = Segment(i)) copies.push_back({i, *segment});
    }
    return copies;
}

void THImpHvacEGroup::DrawPlanView(QXGiExplodeDrawBase& stream) const {
    const int count = GetSegmentCount();
    // The index of the last segment of the lower run. If it is the last of all, there is no upper
    // run and everything is drawn in full. Without an entry, a unit not marked horizontal gets no
    // outlines.
    const int bend = Map().Get(kBend, -1);
    if (count == 0) return;
    if (Map().Get(kHorizontal, 0) != 0 || bend + 1 == count) {
        DrawSegmentOutlines(stream, SegmentCopies());
    } else if (bend + 1 < count && bend >= 0) {
        // Above the bend the upper run hides what it covers of the lower one.
        const AcGePoint3d top = SegmentOrEmpty(count - 1).Get(kOrigin, AcGePoint3d());
        const AcGeVector3d up = GetUcsZAxis();
        double upper = 0;
        for (int j = bend + 1; j < count; ++j) {
            if (!Segment(j)) continue;
            upper += Segment(j)->Get(kLength, 0.0) * kMetre;
            DrawSegmentOutline(stream, *Segment(j), 0, true);
        }
        // The length of the lower run that the upper one leaves uncovered. If the unit is 5000
        // long and the upper run 3000, 2000 remain. Lower segments of 1200 each then leave 800, so
        // the first is drawn in full, and -400, so the second is drawn with that negative
        // extension and the loop ends.
        double shown = GetUnitLength() * kMetre - upper;
        for (int j = 0; j <= bend && shown > 0; ++j) {
            if (!Segment(j)) continue;
            TDbXDataMap copy = *Segment(j);
            // Lifted to the level of the upper run, so that all the rectangles lie in one plane.
            copy.SetAt(kOrigin, ProjectedOnPlane(copy.Get(kOrigin, AcGePoint3d()), top, up));
            shown -= copy.Get(kLength, 0.0) * kMetre;
            DrawSegmentOutline(stream, copy, shown, shown > 0);
        }
    }
    const auto* owner = TDbHvacEquipment::cast(&Owner());
    // The port lines below are drawn only while the equipment is being dragged.
    if (!owner || !owner->IsDragging()) return;
    for (int i = 0; i < GetInterfaceCount(); ++i) {
        const PortRecord port = ReadPort(i);
        stream.SetColor(kDragOnlyColor);
        stream.DrawLine(port.at, port.at + UnitUnlessZero(port.out) * kDragPortLine);
    }
}

void THImpHvacEGroup::DrawUnitLabel(QXGiExplodeDrawBase& stream) const {
    CString text;
    // The stored count may exceed the pieces present: a count of 5 with 3 pieces reads 3. The
    // pieces are joined without separators.
    const int pieces = std::min(Map().Get(kLabelPieceCount, 0), Map().Count(kLabelPieces));
    for (int i = 0; i < pieces; ++i) {
        CString piece;
        if (Map().GetAt(kLabelPieces, i, piece)) text += piece;
    }
    if (text.IsEmpty()) return;
    TDbMText label;
    label.SetText(text);
    label.SetLocation(EquipmentLabelPoint(Map()));
    label.SetRotation(
        AcGeVector3d::kXAxis.angleTo(Map().Get(kTextDirection, AcGeVector3d::kXAxis), AcGeVector3d::kZAxis));
    label.SetHeight(kLabelHeight, true);
    label.SetStyle(Map().Get(kTextStyle, AcDbObjectId()));
    label.SetAlignment(QXGiExplodeDrawBase::kTopLeft);
    label.setPropertiesFrom(&Owner(), true);
    label.ExplodeOrDraw2d(stream);
}

int THImpHvacEGroup::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    if (Map().Get(kPlanView, 0) != 0) {
        DrawPlanView(stream);
    } else {
        // The side view: each segment turned down into the plan about the side-view axis.
        const AcGePoint3d base = Map().Get(kOrigin, AcGePoint3d());
        const AcGeVector3d axis = Map().Get(kSideViewAxis, AcGeVector3d());
        std::vector<SegmentCopy> copies = SegmentCopies();
        for (SegmentCopy& copy : copies) {
            // Only the origins turn here; DrawSideViewBlocks swaps the sizes to match. With the
            // axis along X through a base at zero, (500, 0, 300) goes to (500, 300, 0), so height
            // becomes distance in plan.
            copy.map.SetAt(kOrigin, Rotated(copy.map.Get(kOrigin, AcGePoint3d()), -kHalfPi, axis, base));
        }
        if (Map().Get(kOutlinesOnly, 0) != 0) {
            DrawSegmentOutlines(stream, copies);
        } else {
            DrawSideViewBlocks(stream, copies);
        }
    }
    if (Map().Get(kLabelShown, 0) != 0) DrawUnitLabel(stream);
    return 0;
}

// Changes the copies it is given, so they no longer describe the segments afterwards.
void THImpHvacEGroup::DrawSideViewBlocks(QXGiExplodeDrawBase& stream, std::vector<SegmentCopy>& segments) const {
    for (auto& [index, copy] : segments) {
        // Drawn twice as long, and seen from the side: its height across, its width deep.
        const AcGePoint3d centre = copy.Get(kOrigin, AcGePoint3d());
        copy.SetAt(kLength, 2 * copy.Get(kLength, 0.0));
        // Kept aside, because the next line overwrites the width before the height can take it.
        const double width = copy.Get(kWidth, 0.0);
        copy.SetAt(kWidth, copy.Get(kHeight, 0.0));
        copy.SetAt(kHeight, width);
        AcGeMatrix3d mirror;
        const bool mirrored = copy.Get(kReversed, 0) != 0;
        if (mirrored) {
            const AcGeVector3d up = UnitUnlessZero(copy.Get(kNormal, AcGeVector3d()));
            const AcGeVector3d across = UnitUnlessZero(up.crossProduct(copy.Get(kLengthDirection, AcGeVector3d())));
            // Crossing up with across gives the length direction reversed: Z and Y give -X. The
            // mirror plane therefore stands square to the length through the centre, and the
            // segment is flipped end for end.
            mirror = AcGeMatrix3d::mirroring(AcGePlane(centre, up.crossProduct(across)));
        }
        DrawSegment(stream, index, copy, mirrored ? &mirror : nullptr, false);
    }
}

// A preview draws its 2D view instead and reports success, even for a unit without segments.
// Otherwise only a unit in plan view with segments has a 3D form, and a missing plan-view entry
// counts as plan here.
Status THImpHvacEGroup::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    if (Map().Get(kPreview, 0) != 0) {
        ExplodeOrDraw2d(stream);
        return Acad::eOk;
    }
    if (Map().Get(kPlanView, 1) == 0 || GetSegmentCount() == 0) return Acad::eNotApplicable;
    for (const auto& [index, segment] : SegmentCopies()) {
        // Each box stands on its base, up along the segment's own normal.
        const AcGeVector3d normal = UnitUnlessZero(segment.Get(kNormal, AcGeVector3d()));
        // A segment without a normal stands along the UCS Z axis.
        const AcGeVector3d up = normal.isZeroLength() ? GetUcsZAxis() : normal;
        TDbXDataMap copy = segment;
        const double half = segment.Get(kHeight, 0.0) * kMetre / 2;
        // The segment's origin is the centre of its box, so the base lies half the height below
        // it.
        const AcGePoint3d base = segment.Get(kOrigin, AcGePoint3d()) - up * half;
        copy.SetAt(kLength, 2 * segment.Get(kLength, 0.0));
        copy.SetAt(kOrigin, base);
        AcGeMatrix3d mirror;
        const bool mirrored = segment.Get(kReversed, 0) != 0;
        if (mirrored) {
            const AcGeVector3d along = UnitUnlessZero(segment.Get(kLengthDirection, AcGeVector3d()));
            // A half turn about the length through the base, where the side view uses a
            // reflection.
            mirror = AcGeMatrix3d::rotation(kPi, along, base);
        }
        DrawSegment(stream, index, copy, mirrored ? &mirror : nullptr, true);

        // The box, open along its long sides.
        const auto [centre, a, b, c, d] = GetSegmentFootprint(segment, 0, true);
        const AcGeVector3d lift = up * half;
        // Two rows of five points, each a loop whose last point repeats the first: one round the
        // c-d end, one round the a-b end. The faces between the rows are the top, the a-d side,
        // the bottom and the b-c side. Both rows must go round in step, or the faces would twist.
        stream.DrawMesh(
            2, 5, {c + lift, d + lift, d - lift, c - lift, c + lift, b + lift, a + lift, a - lift, b - lift, b + lift});
    }
    return Acad::eOk;
}
