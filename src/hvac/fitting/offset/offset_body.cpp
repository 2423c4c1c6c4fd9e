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
        return RectangularWalls(offset.StationsAlong(false), offset.Normal() * (offset.height / 2));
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
    const bool doubleArc = offset.Is(OffsetStyle::kDoubleArc) || offset.style == 3;
    if (!doubleArc && !offset.Is(OffsetStyle::kAngled)) return {};
    const Stations stations = offset.StationsAlong(false);
    if (stations.empty()) return {};
    const double height =
        doubleArc && offset.section != SectionShape::kRectangular ? offset.startWidth : offset.BodyHeight();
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
