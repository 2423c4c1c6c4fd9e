#include "hvac/fitting/reducer/reducer_body.h"

#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/vectors.h"

namespace reducer {
namespace {

/// The rim of a rectangular end, from the corner at the width's and the height's positive ends across the top first,
/// closed: the same way round as the round rims, so that the faces of every body look outward.
std::vector<AcGePoint3d> RectangleRim(const ReducerEnd& end, const AcGeVector3d& across, const AcGeVector3d& up) {
    const Quad corners = RectangleAbout(end.center, across * (end.width / 2), up * (end.height / 2));
    return ClosedProfile({corners[0], corners[3], corners[2], corners[1]});
}

std::vector<AcGePoint3d> RoundRim(const ReducerEnd& end, const AcGeVector3d& across, const AcGeVector3d& axis,
                                  int steps) {
    return ClosedCircle(end.center, across * (end.width / 2), axis, steps);
}

/// The four columns of a row: a point of the first rim, that point moved the end extension into the body, the matching
/// point of the second rim so moved, and that point. `out` points out of the body at the first rim. With no extension
/// the middle columns repeat the outer ones, and are kept, so that every body has four columns.
void AppendRow(const AcGePoint3d& first, const AcGePoint3d& second, const AcGeVector3d& out, Mesh& mesh) {
    const AcGeVector3d extension = out * kEndExtension;
    mesh.vertices.insert(mesh.vertices.end(), {first, first - extension, second + extension, second});
}

constexpr int kColumns = 4;

/// Rows that pair the two rims point by point.
Mesh Ruled(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b, const AcGeVector3d& out) {
    Mesh mesh{.columns = kColumns};
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) AppendRow(a[i], b[i], out, mesh);
    return mesh;
}

/// Each quarter of the round rim fans out to one corner of the rectangle, and a triangle fills the gap between two
/// fans. The rows keep the round end first, whichever end of the reducer it is.
Mesh TransitionMesh(const ReducerShape& shape) {
    const bool roundStart = shape.start.IsRound();
    const ReducerEnd& round = roundStart ? shape.start : shape.end;
    const ReducerEnd& box = roundStart ? shape.end : shape.start;
    const AcGeVector3d out = roundStart ? shape.axis : -shape.axis;
    const AcGeVector3d across = LeftOf(out, shape.normal);

    const int perQuarter = 1 + StepCount(kHalfPi, GetMinDiffAng());
    const std::vector<AcGePoint3d> rim = RoundRim(round, across, out, 4 * perQuarter);
    // From the corner below the start of the rim, round the same way as the rim.
    const AcGePoint3d corner = box.center + across * (box.width / 2) - shape.normal * (box.height / 2);
    const std::array rectangle = {corner, corner + shape.normal * box.height,
                                  corner + shape.normal * box.height - across * box.width, corner - across * box.width,
                                  corner};
    Mesh mesh{.columns = kColumns};
    for (int k = 0; k < 4; ++k) {
        AppendRow(rim[k * perQuarter], rectangle[k], out, mesh);
        for (int j = 0; j < perQuarter; ++j) AppendRow(rim[k * perQuarter + j], rectangle[k + 1], out, mesh);
    }
    AppendRow(rim[0], rectangle[0], out, mesh);
    return mesh;
}

}  // namespace

Mesh BodyMesh(const ReducerShape& shape) {
    if (!shape.HasGeometry()) return {};
    if (shape.IsTransition()) return TransitionMesh(shape);
    const AcGeVector3d across = shape.Across();
    if (shape.start.IsRectangular()) {
        return Ruled(RectangleRim(shape.start, across, shape.normal), RectangleRim(shape.end, across, shape.normal),
                     shape.axis);
    }
    const int steps = 1 + StepCount(kTwoPi, GetMinDiffAng());
    return Ruled(RoundRim(shape.start, across, shape.axis, steps), RoundRim(shape.end, across, shape.axis, steps),
                 shape.axis);
}

bool AppendShell(const ReducerShape& shape, TXShell& shell) {
    if (!shape.HasGeometry()) return false;
    const ReducerEnd& start = shape.start;
    const ReducerEnd& end = shape.end;
    // The stored direction, not the flattened one: the shell is a body, and has no plan to keep level.
    const AcGeVector3d across = LeftOf(shape.storedAxis, shape.normal);
    if (start.IsRectangular() && end.IsRectangular()) {
        MakeRectFrustumShell(start.center, end.center, shape.normal.normal(), start.width, start.height, end.width,
                             end.height, shell, &across, &across);
    } else if (start.IsRound() && end.IsRound()) {
        MakeRoundFrustumShell(start.center, end.center, start.width, end.width, shell, &across, &across);
    } else if (start.IsRound()) {
        MakeRoundToRectShell(start.center, end.center, shape.normal, start.width, end.width, end.height, shell, across,
                             shape.storedAxis);
    } else {
        MakeRoundToRectShell(end.center, start.center, shape.normal, end.width, start.width, start.height, shell,
                             LeftOf(-shape.storedAxis, shape.normal), -shape.storedAxis);
    }
    return true;
}

std::vector<Quad> SectionSides(const ReducerShape& shape) {
    const AcGeVector3d across = shape.Across();
    const auto rectangle = [&](const ReducerEnd& end) {
        return RectangleAbout(end.center, across * (end.width / 2), shape.normal * (end.height / 2));
    };
    const Quad s = rectangle(shape.start);
    const Quad e = rectangle(shape.end);
    // Corners 0 and 3 lie along the width, 0 and 1 along the height.
    return {{s[0], s[3], e[3], e[0]}, {s[1], s[2], e[2], e[1]}, {s[3], s[2], e[2], e[3]}, {s[0], s[1], e[1], e[0]}};
}

std::vector<AcGePoint3d> BoxCorners(const ReducerShape& shape) {
    const AcGeVector3d up = shape.normal.normal();
    const AcGeVector3d across = LeftOf(shape.storedAxis, up);
    std::vector<AcGePoint3d> corners;
    for (const ReducerEnd* end : {&shape.start, &shape.end}) {
        const double halfHeight = (end->IsRound() ? end->width : end->height) / 2;
        const Quad rim = RectangleAbout(end->center, across * (end->width / 2), up * halfHeight);
        corners.insert(corners.end(), rim.begin(), rim.end());
    }
    return corners;
}

}  // namespace reducer
