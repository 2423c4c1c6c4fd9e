// Surfaces as grids of points, made by sweeping a profile. One value serves the drawn body, sections and shells.
#pragma once

#include <span>
#include <vector>

#include "core/quad.h"

class QXGiExplodeDrawBase;

/// A turn about an axis, taken in equal steps.
struct Revolution {
    AcGePoint3d center;
    AcGeVector3d axis;
    double angle = 0;
    int steps = 1;

    /// Where a point is after so many of the steps.
    AcGePoint3d After(int step, const AcGePoint3d& point) const;
    /// The point's `steps` + 1 stations, beginning with itself.
    std::vector<AcGePoint3d> Stations(const AcGePoint3d& point) const;
};

/// `steps` points round a circle and then the first again, counter-clockwise about `axis`.
std::vector<AcGePoint3d> ClosedCircle(const AcGePoint3d& center, const AcGeVector3d& toFirst, const AcGeVector3d& axis,
                                      int steps);

/// The corners and then the first again.
std::vector<AcGePoint3d> ClosedProfile(const Quad& corners);

struct Mesh {
    int columns = 0;
    std::vector<AcGePoint3d> vertices;  ///< Row by row.

    /// A row for each point of the profile: the point, and the point moved by `sweep`.
    static Mesh Extruded(std::span<const AcGePoint3d> profile, const AcGeVector3d& sweep);
    /// A row for each station: the whole profile, turned that far.
    static Mesh Revolved(std::span<const AcGePoint3d> profile, const Revolution& revolution);

    int Rows() const { return columns > 0 ? static_cast<int>(vertices.size()) / columns : 0; }
    /// The faces that exploding the mesh would give, in that order.
    std::vector<Quad> Cells() const;
    /// An empty mesh draws nothing.
    void Draw(QXGiExplodeDrawBase& stream) const;
};
