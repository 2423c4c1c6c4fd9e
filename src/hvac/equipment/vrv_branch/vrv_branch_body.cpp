// How a branch pipe draws: its triangle and stubs in plan, and its three tubes in 3D.
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "core/lines.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "hvac/common/line_styles.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/vrv_branch/vrv_branch.h"
#include "kernel/draw_stream.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kTubeRadius = 25;
constexpr double kAbsentSide = 300;
/// How far from the corner the bend's tangent points lie, so that its ends are told apart from the corner.
constexpr double kBendInset = 0.1;
/// The bend is drawn in this many pieces.
constexpr int kBendPieces = 6;
constexpr Key kFilled = L"I1";
constexpr Key kDisplay = keys::kDimension;

/// A ring of `count` points and the first again: `start` turned about the axis through `centre` in equal steps.
void AppendRing(std::vector<AcGePoint3d>& points, const AcGePoint3d& start, const AcGePoint3d& centre,
                const AcGeVector3d& axis, int count, double step) {
    for (int i = 0; i < count; ++i) points.push_back(Rotated(start, i * step, axis, centre));
    points.push_back(start);
}

/// A straight tube between two points, as rows of two vertices round it.
void DrawTube(QXGiExplodeDrawBase& stream, const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& normal) {
    const int count = StepCount(kTwoPi, GetMinDiffAng());
    if (count < 1) return;
    const AcGeVector3d axis = UnitUnlessZero(to - from);
    AcGeVector3d radial = UnitUnlessZero(normal.crossProduct(axis));
    std::vector<AcGePoint3d> rows;
    for (int j = 0; j < count; ++j) {
        rows.insert(rows.end(), {from + radial * kTubeRadius, to + radial * kTubeRadius});
        radial = Rotated(radial, kTwoPi / count, axis);
    }
    rows.insert(rows.end(), {rows[0], rows[1]});
    stream.DrawMesh(count + 1, 2, rows);
}

}  // namespace

int THImpHvacVRVBrPipe::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    if (Map().Get(kDisplay, 1) == keys::kPlanOnly) return 0;
    const BranchPoints p = ComputeBranchPoints();
    const PolylinePlane plane{p.apex, p.normal.isZeroLength() ? AcGeVector3d::kZAxis : p.normal};
    std::unique_ptr<AcDbPolyline> triangle;
    if (Map().Get(kFilled, 0) != 0) {
        // One wide segment fills the triangle.
        triangle = MakePolyline(std::vector<AcGePoint3d>{p.apex, p.baseMiddle}, plane, Closure::kOpen);
        triangle->setWidthsAt(0, 0, Map().Get(kLength, kAbsentSide));
    } else {
        triangle = MakePolyline(std::vector<AcGePoint3d>{p.apex, p.baseLeft, p.baseRight}, plane, Closure::kClosed);
    }
    stream.DrawEntity(*triangle);
    return 0;
}

int THImpHvacVRVBrPipe::MakeCurves(TComplexCurve& outline) const {
    const BranchPoints p = ComputeBranchPoints();
    const ElementStyle end{.width = GetEndLineWidth(Map()), .layer = Map().Get(keys::kEndLineLayer, AcDbObjectId())};
    if (Map().Get(kDisplay, 1) == keys::kPlanOnly) {
        outline.append(LineElement(p.apex, p.baseLeft, end));
        outline.append(LineElement(p.apex, p.baseRight, end));
        outline.append(LineElement(p.baseRight, p.baseLeft, end));
    }
    outline.append(LineElement(p.baseMiddle, p.mainOutlet, end));
    outline.append(LineElement(p.branchStart, p.branchOutlet, end));
    return 1;
}

void THImpHvacVRVBrPipe::DrawBranchBend3d(QXGiExplodeDrawBase& stream, const BranchPoints& p) const {
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    // The bend runs from the axis round the corner into the branch stub, tangent to both.
    const AcGePoint3d first = p.bendStart + UnitUnlessZero(p.bendCorner - p.bendStart) * kBendInset;
    const AcGePoint3d last = p.branchStart + UnitUnlessZero(p.bendCorner - p.branchStart) * kBendInset;
    const AcGeVector3d toFirst = first - p.bendCorner;
    const AcGeVector3d toLast = last - p.bendCorner;
    const AcGeVector3d turn = toFirst.crossProduct(toLast);
    const auto centre = IntersectLines(first, last, Rotated(toFirst, kHalfPi, turn), Rotated(toLast, kHalfPi, turn));
    const AcGePoint3d middle =
        centre ? *centre + UnitUnlessZero(p.bendCorner - *centre) * first.distanceTo(*centre) : p.bendCorner;
    AcGeCircArc3d arc;
    arc.set(first, middle, last);
    const AcGePoint3d o = arc.center();
    const AcGeVector3d u = UnitUnlessZero(first - o);
    const AcGeVector3d w = UnitUnlessZero(last - o);
    const AcGeVector3d z = UnitUnlessZero(w.crossProduct(u));
    const double sweep = u.angleTo(w);

    std::vector<AcGePoint3d> rings;
    AppendRing(rings, p.bendStart + u * kTubeRadius, p.bendStart, p.bendStart - first, count, step);
    AppendRing(rings, first + u * kTubeRadius, first, p.bendStart - first, count, step);
    for (int i = 1; i < kBendPieces; ++i) {
        const AcGePoint3d on = Rotated(first, -i * sweep / kBendPieces, z, o);
        const AcGeVector3d radial = UnitUnlessZero(on - o);
        AppendRing(rings, on + radial * kTubeRadius, on, Rotated(on - o, kHalfPi, z), count, step);
    }
    AppendRing(rings, last + w * kTubeRadius, last, last - p.branchStart, count, step);
    AppendRing(rings, p.branchStart + w * kTubeRadius, p.branchStart, last - p.branchStart, count, step);
    stream.DrawMesh(kBendPieces + 3, count + 1, rings);
}

Status THImpHvacVRVBrPipe::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const BranchPoints p = ComputeBranchPoints();
    const AcGeVector3d up = normal();
    DrawBranchBend3d(stream, p);
    DrawTube(stream, p.apex, p.mainOutlet, up);
    const AcGeVector3d stub = UnitUnlessZero(p.branchOutlet - p.branchStart);
    DrawTube(stream, p.branchStart - stub * kTubeRadius, p.branchOutlet + stub * kTubeRadius, up);
    return Acad::eOk;
}

int THImpHvacVRVBrPipe::GetBodyBox(AcDbExtents& box) const {
    const BranchPoints p = ComputeBranchPoints(true);
    const double half = Map().Get(kLength, kAbsentSide) / 2;
    std::vector<AcGePoint3d> corners;
    for (const AcGePoint3d& end : {p.apex, p.mainOutlet}) {
        for (const double across : {-half, half}) {
            for (const double up : {-kTubeRadius, kTubeRadius})
                corners.push_back(end + p.side * across + p.normal * up);
        }
    }
    GetPointsExtents(corners, box);
    return 1;
}

int THImpHvacVRVBrPipe::GetXBaseShell(TXShell& shell) const {
    const BranchPoints p = ComputeBranchPoints(true);
    const double width = Map().Get(kLength, 0.0);
    MakeRectFrustumShell(p.apex, p.mainOutlet, p.normal, width, 2 * kTubeRadius, width, 2 * kTubeRadius, shell);
    return 1;
}
