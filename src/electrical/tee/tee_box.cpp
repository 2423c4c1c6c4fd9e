// The tee's body box: the corners of its body, for the upright kinds as an equal tee of width "B" whatever its
// reduction, and for the level tee its plan raised by its height.
#include "core/vectors.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;
using tray::tee::VectorOf;

namespace {

/// The corners of the main run's box: ±L1/2 along MajBr, from 0 to `height` along `rise`, ±B/2 along `across`.
void AppendMainBox(const TeeFrame& f, const AcGeVector3d& rise, const AcGeVector3d& across,
                   std::vector<AcGePoint3d>& points) {
    for (const double s : {-f.l1 / 2, f.l1 / 2}) {
        for (const double h : {0.0, f.height}) {
            for (const double w : {-f.width / 2, f.width / 2})
                points.push_back(f.mid + f.a * s + rise * h + across * w);
        }
    }
}

/// The corners of the main box, of the opening in it, and of the branch's port end and middle section.
std::vector<AcGePoint3d> UprightCorners(const TeeFrame& f, const tee::UprightRow& row) {
    const double L1 = f.l1, B = f.width;
    const AcGeVector3d across = VectorOf(f, row.mainAcross), branchAcross = VectorOf(f, row.branchAcross);
    const std::array<double, 2> depth = tee::BranchDepth(f, row);
    std::vector<AcGePoint3d> points;
    AppendMainBox(f, VectorOf(f, row.mainRise), across, points);
    // The opening lies in the floor when the branch leaves downwards, else in the open top.
    const double q = (L1 + (row.openingByHeight ? f.height : B)) / 4;
    const AcGePoint3d level = f.mid + f.na * (row.rises ? 0 : f.height);
    const std::array<double, 2> span = row.openingFlush ? depth : std::array{-B / 2, B / 2};
    std::vector<double> along = {-q, q};
    if (row.openingFlush) along.insert(along.end(), {-L1 / 2, L1 / 2});
    for (const double s : along) {
        for (const double w : span) points.push_back(level + f.a * s + across * w);
    }
    const AcGePoint3d end = f.mid + f.b * tee::BranchEnd(f, row);
    const AcGePoint3d middle = end + VectorOf(f, row.boxFlare) * tee::FlareOffset(f, row);
    for (const double w : {-B / 2, B / 2}) {
        for (const double d : depth) {
            for (const AcGePoint3d& at : {end, middle}) points.push_back(at + branchAcross * w + f.nb * d);
        }
    }
    return points;
}

}  // namespace

int TEImpCabTee::GetBodyBox(AcDbExtents& box) const {
    const auto kind = tee::KindOf(Map());
    if (!kind || *kind == TeeKind::kUpperCorner) return 0;
    // Kind 7, and a level tee that does not lie in plan, take the box of their body: seen end-on, the outline holds
    // neither the arm that runs towards the eye nor the walls.
    if (*kind == TeeKind::kCornerDown) return GetSolidBox(box);
    if (*kind == TeeKind::kHorizontal) {
        const AcGeVector3d normal = TeeFrame::AsStored(Map()).Plane();
        if (normal.isZeroLength() || !normal.isParallelTo(AcGeVector3d::kZAxis)) return GetSolidBox(box);
        TComplexCurve outline;
        MakeOutline(outline);
        if (outline.isEmpty()) return GetSolidBox(box);
        const AcGeVector3d rise = UnitVector(Map(), keys::kNormal) * Map().Get(kHeight, 0.0);
        std::vector<AcGePoint3d> points;
        for (int i = 0; i < outline.length(); ++i) {
            for (const AcGePoint3d& p : {outline[i].start, outline[i].second, outline[i].end}) {
                points.push_back(p);
                points.push_back(p + rise);
            }
        }
        GetPointsExtents(points, box);
        return 1;
    }
    const tee::UprightRow* row = tee::UprightRowOf(*kind);
    if (!row) return 0;
    GetPointsExtents(UprightCorners(TeeFrame::AsStored(Map()), *row), box);
    return 1;
}
