// The ports of a duct fitting that meet in one place, such as a tee's three or a cross's four, and what is built from
// them alone: the corners of each port, where two walls meet, the box of the port sections and the flanges at ports.
//
// A junction promises:
// - each port's direction is a unit vector pointing away from the fitting, or zero where the map has none;
// - each port's side is that direction turned a quarter turn about the junction's normal, so corner A lies to the
//   right of the outward direction and corner B to its left, seen from the normal;
// - sizes are as stored: a size that the map lacks is 0 and never becomes anything else.
// It promises nothing about the ports fitting together: that is the family's validity check.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "cad/geometry/point.h"
#include "core/quad.h"

class AcDbExtents;
class QXGiExplodeDrawBase;
class TDbImpBase;

struct JunctionPort {
    AcGePoint3d at;
    AcGeVector3d direction;
    AcGeVector3d side;
    double width = 0;
    double height = 0;

    AcGePoint3d CornerA() const { return at - side * (width / 2); }
    AcGePoint3d CornerB() const { return at + side * (width / 2); }
    /// A point of the port moved into the fitting by the collar.
    AcGePoint3d Inward(const AcGePoint3d& point, double collar) const { return point - direction * collar; }
    /// The port's rectangle, its height along `up`.
    Quad Section(const AcGeVector3d& up) const;
};

struct Junction {
    /// A unit vector, or zero where none can be formed.
    AcGeVector3d normal;
    std::vector<JunctionPort> ports;

    /// A port whose side is formed about the junction's normal.
    JunctionPort MakePort(const AcGePoint3d& at, const AcGeVector3d& direction, double width, double height) const;
};

/// The top and bottom corners of a fitting's port sections: A and B of each port in turn.
struct PortPrism {
    std::vector<AcGePoint3d> top;
    std::vector<AcGePoint3d> bottom;

    /// Adds the port's corners, `height` apart along `normal` about its centre line.
    void Add(const JunctionPort& port, const AcGeVector3d& normal, double height);
};

/// Where the line through `p` along `u` meets the line through `q` along `v`. Nothing for parallel or skew lines, or
/// for a zero direction.
std::optional<AcGePoint3d> MeetLines(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q,
                                     const AcGeVector3d& v);
/// The same for the lines through two points each.
std::optional<AcGePoint3d> MeetLinesThrough(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& q1,
                                            const AcGePoint3d& q2);

/// The box round every port's rectangle.
void GetJunctionBox(const Junction& junction, AcDbExtents& box);

/// A face over the whole polygon.
void DrawCap(QXGiExplodeDrawBase& stream, std::span<const AcGePoint3d> polygon);
/// A strip of walls: row k joins upper[k] and lower[k]. Rows of unequal length draw nothing.
void DrawWall(QXGiExplodeDrawBase& stream, std::span<const AcGePoint3d> upper, std::span<const AcGePoint3d> lower);
/// The wall between two corners of the same height.
void DrawQuad(QXGiExplodeDrawBase& stream, const Quad& corners);

// Flanges at ports. The fitting is open for write.

/// When the partner at `modelPort` is a flange, puts a copy of it at each of `ports` where a duct is joined.
void FitFlangesLike(TDbImpBase& fitting, int modelPort, std::span<const int> ports);
/// Erases the flanges joined at the ports, and stretches their ducts over the gap.
void RemoveFlangesAt(TDbImpBase& fitting, std::span<const int> ports);
/// After a change of style: an inserted style has no flanges on its main run, since the duct passes through, and any
/// other takes copies of the flange at `branch` where ducts are joined at `mainPorts`.
void RefitMainRunFlanges(TDbImpBase& fitting, bool inserted, int branch, std::span<const int> mainPorts);
