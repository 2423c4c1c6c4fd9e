#include "hvac/fitting/offset/offset_body.h"

#include "cad/database/extents.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "kernel/shapes.h"

namespace offset {
namespace {

/// A double arc is drawn only with both straight seams and a station at each end of both arcs.
constexpr std::size_t kLeastDoubleArcStations = 7;

int CircleSteps() {
    return StepCount(kTwoPi, GetMinDiffAng()) + 1;
}

Mesh RectangularWalls(const Stations& stations, const AcGeVector3d& up) {
    Mesh walls{.columns = 5};
    for (const auto& [back, front] : stations) {
        walls.vertices.insert(walls.vertices.end(), {back + up, front + up, front - up, back - up, back + up});
    }
    return walls;
}

Mesh RoundWalls(const Stations& stations, const AcGeVector3d& normal) {
    const int steps = CircleSteps();
    Mesh walls{.columns = steps + 1};
    for (const auto& [back, front] : stations) {
        const AcGePoint3d center = MidPoint(back, front);
        const auto circle = ClosedCircle(center, back - center, (back - front).crossProduct(normal), steps);
        walls.vertices.insert(walls.vertices.end(), circle.begin(), circle.end());
    }
    return walls;
}

/// The angled offset's corners along each edge, from port 0 past both kinks to port 1. The front edge lies towards
/// the offset.
constexpr std::array<std::size_t, 4> kFrontEdge = {1, 2, 3, 4};
constexpr std::array<std::size_t, 4> kBackEdge = {0, 7, 6, 5};

/// A closed row at each port and kink: from the front edge's top across to the back, down, and back along the bottom.
Mesh AngledRectangularWalls(const BodyLayers& layers) {
    const auto& [upper, lower] = layers;
    Mesh walls{.columns = 5};
    for (std::size_t i = 0; i < kFrontEdge.size(); ++i) {
        const std::size_t front = kFrontEdge[i];
        const std::size_t back = kBackEdge[i];
        walls.vertices.insert(walls.vertices.end(),
                              {upper[front], upper[back], lower[back], lower[front], upper[front]});
    }
    return walls;
}

/// A wall of the angled offset: along the edge's top, and back along its bottom.
QXGePoly2D AngledWall(const BodyLayers& layers, const std::array<std::size_t, 4>& edge) {
    QXGePoly2D wall;
    for (const std::size_t corner : edge) wall.AppendNode(layers.upper[corner]);
    for (auto corner = edge.rbegin(); corner != edge.rend(); ++corner) wall.AppendNode(layers.lower[*corner]);
    wall.SetClosed();
    return wall;
}

/// The top and the bottom round all the corners from port 0's back corner, then the front wall and the back wall.
std::vector<QXGePoly2D> AngledSectionPolygons(const OffsetShape& offset) {
    const BodyLayers layers = offset.GetAngledBodyPoints(false);
    const auto around = [](const Corners& corners) {
        QXGePoly2D face;
        for (const AcGePoint3d& corner : corners) face.AppendNode(corner);
        face.SetClosed();
        return face;
    };
    return {around(layers.upper), around(layers.lower), AngledWall(layers, kFrontEdge), AngledWall(layers, kBackEdge)};
}

/// The slanted run is an oblique cylinder: its circles stay square to the duct's axis.
Mesh AngledRoundWalls(const OffsetShape& offset) {
    const int steps = CircleSteps();
    const AcGeVector3d seam = offset.startOut * offset.seam;
    // Each circle at port 1 is the one at port 0 moved by the chord, and the one at the far seam that moved back by the
    // seam: the seams' span is never summed, so that long seams cannot overflow it.
    const AcGeVector3d chord = offset.Chord();
    const Revolution turn{offset.start, offset.startOut, kTwoPi, steps};
    const AcGePoint3d first = offset.start + offset.Normal() * (offset.startWidth / 2);
    Mesh walls{.columns = 4};
    for (int k = 0; k <= steps; ++k) {
        const AcGePoint3d q = turn.After(k, first);
        walls.vertices.insert(walls.vertices.end(), {q, q - seam, q + chord + seam, q + chord});
    }
    return walls;
}

}  // namespace

std::optional<Mesh> BodyWalls(const OffsetShape& offset) {
    if (!offset.IsShapeValid()) return std::nullopt;
    const bool rectangular = offset.section == SectionShape::kRectangular;
    if (!rectangular && !offset.IsRound()) return std::nullopt;
    if (offset.Is(OffsetStyle::kAngled)) {
        if (offset.IsRound()) return AngledRoundWalls(offset);
        return AngledRectangularWalls(offset.GetAngledBodyPoints(false));
    }
    if (!offset.Is(OffsetStyle::kDoubleArc)) return std::nullopt;
    const Stations stations = offset.StationsAlong(false);
    if (stations.size() < kLeastDoubleArcStations) return std::nullopt;
    return rectangular ? RectangularWalls(stations, offset.Normal() * (offset.height / 2))
                       : RoundWalls(stations, offset.Normal());
}

void AddEndCaps(const OffsetShape& offset, TXShell& shell) {
    const AcGeVector3d normal = offset.Normal();
    if (offset.section == SectionShape::kRectangular) {
        MakeRectEndCap(offset.start, offset.startWidth, offset.height, normal, offset.startOut, shell);
        MakeRectEndCap(offset.end, offset.endWidth, offset.height, normal, offset.endOut, shell);
    } else if (offset.IsRound()) {
        MakeRoundEndCap(offset.start, offset.startWidth, normal, offset.startOut, shell);
        MakeRoundEndCap(offset.end, offset.startWidth, normal, offset.endOut, shell);
    }
}

std::vector<QXGePoly2D> SectionPolygons(const OffsetShape& offset) {
    if (offset.Is(OffsetStyle::kAngled)) return AngledSectionPolygons(offset);
    if (!offset.Is(OffsetStyle::kDoubleArc) && offset.style != 3) return {};
    const Stations stations = offset.StationsAlong(false);
    if (stations.empty()) return {};
    const double height = offset.section != SectionShape::kRectangular ? offset.startWidth : offset.height;
    const AcGeVector3d up = offset.Normal() * (height / 2);

    // Each polygon runs along one line of points and back along another.
    const auto polygon = [&](auto there, auto back) {
        QXGePoly2D face;
        for (const Station& station : stations) face.AppendNode(there(station));
        for (auto s = stations.rbegin(); s != stations.rend(); ++s) face.AppendNode(back(*s));
        face.SetClosed();
        return face;
    };
    return {
        polygon([&](const Station& s) { return s.front + up; }, [&](const Station& s) { return s.back + up; }),
        polygon([&](const Station& s) { return s.front - up; }, [&](const Station& s) { return s.back - up; }),
        polygon([&](const Station& s) { return s.front + up; }, [&](const Station& s) { return s.front - up; }),
        polygon([&](const Station& s) { return s.back + up; }, [&](const Station& s) { return s.back - up; }),
    };
}

AcDbExtents BodyBox(const OffsetShape& offset) {
    const BodyLayers layers = offset.GetAngledBodyPoints(false);
    std::vector<AcGePoint3d> corners(layers.upper.begin(), layers.upper.end());
    corners.insert(corners.end(), layers.lower.begin(), layers.lower.end());
    AcDbExtents box;
    GetPointsExtents(corners, box);
    return box;
}

}  // namespace offset
