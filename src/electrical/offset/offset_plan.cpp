// The offset in plan: its outline, centre line, partition lines, polyline and faces.
#include "cad/database/curves/polyline.h"
#include "cad/geometry/line.h"
#include "core/vectors.h"
#include "electrical/common/outlines.h"
#include "electrical/common/partitions.h"
#include "electrical/offset/offset.h"
#include "electrical/offset/offset_shape.h"

using namespace tray;
using tray::offset::BoardPath;
using tray::offset::Frame;
using tray::offset::OffsetKind;
using tray::offset::OffsetShape;

namespace {

constexpr int kRingCorners = 8;
/// The slope arrow of an offset up or down: its legs reach this far back up the slope.
constexpr double kArrowLength = 50;

/// An arrow at the middle that points down the slope.
void AppendSlopeArrow(const OffsetShape& shape, TComplexCurve& chain) {
    // Ends at exactly the same height have no slope to point down.
    if (shape.start.z == shape.end.z) return;
    const bool startIsLower = shape.start.z < shape.end.z;
    const AcGeVector3d downhill = startIsLower ? Direction(shape.end, shape.start) : Direction(shape.start, shape.end);
    const AcGePoint3d tip = MidPoint(shape.start, shape.end);
    // At a width of 400 the legs end 150 to either side of the centre line and 50 back up the
    // slope, so the arrow spans three quarters of the width.
    const AcGeVector3d spread = LeftOf(shape.along, shape.up) * (3 * shape.width / 8);
    chain.append(LineElement(tip, tip - downhill * kArrowLength + spread));
    chain.append(LineElement(tip, tip - downhill * kArrowLength - spread));
}

}  // namespace

int TEImpCabOffset::MakeOutline(TComplexCurve& outline) const {
    const auto shape = OffsetShape::Read(Map(), Frame::kPlan);
    if (!shape) return 0;
    // The caller may pass a chain that already holds curves, so the answer counts just those added
    // here.
    const int first = outline.length();
    AppendRing(shape->Ring(), {}, outline);
    if (shape->kind == OffsetKind::kHighLow) AppendSlopeArrow(*shape, outline);
    // The arrow is drawn like the outline.
    return outline.length() - first;
}

std::unique_ptr<AcDbPolyline> TEImpCabOffset::MakePolyCurve() const {
    TComplexCurve outline;
    // An unreadable shape adds no curves and ends here. The ring goes in before the arrow, so
    // taking the first eight curves leaves the arrow out.
    if (MakeOutline(outline) < kRingCorners) return nullptr;
    return PolylineFromCurves(outline, kRingCorners);
}

int TEImpCabOffset::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const auto shape = OffsetShape::Read(Map(), Frame::kPlan);
    if (!shape) return 0;
    const OffsetShape& s = *shape;
    // The quads meet along a3-a4 and b3-b4. The answer is 1 for success, not the number of faces.
    faces.push_back({s.a2, s.a3, s.a4, s.a1});
    faces.push_back({s.a3, s.b3, s.b4, s.a4});
    faces.push_back({s.b3, s.b2, s.b1, s.b4});
    return 1;
}

int TEImpCabOffset::GetCurvesInSide(TComplexCurve& innerLines) const {
    const auto shape = OffsetShape::Read(Map(), Frame::kPlan);
    if (!shape) return 0;
    const int before = innerLines.length();
    if (HasCenterLine(Map())) {
        const auto bends = shape->CentreBends();
        AppendPath({shape->start, bends[0], bends[1], shape->end}, CenterLineStyle(Map()), innerLines);
    }
    // Board lists that disagree give no value here, so the partitions are left out while the
    // centre line stays.
    for (const BoardPath& board : BoardPaths(Map(), *shape).value_or(std::vector<BoardPath>())) {
        AppendPath(board, PartitionLineStyle(Map()), innerLines);
    }
    // Tells whether anything was added, as 1 or 0, and not how many curves.
    return innerLines.length() > before;
}
