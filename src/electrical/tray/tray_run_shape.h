// The geometry of one tray run as a value: its bottom centre line, straight or along the arc through "Mid", its width,
// height and up direction, and the partition boards along it.
//
// Everything that a run draws or answers follows from this. Any parameter map gives a shape whose members answer
// finite numbers: an arc run whose three points make no arc is treated as straight.
#pragma once

#include <optional>
#include <vector>

#include "cad/geometry/circular_arc.h"
#include "electrical/common/tray_keys.h"

class TDbXDataMap;

enum class RunForm { kStraight, kSingleGrip, kArc };

/// How the run's up direction lies to the view from above.
enum class RunView {
    kFlat,    ///< Up is the Z axis: the floor is seen.
    kEdgeOn,  ///< Up is level: the end section is seen.
    kTilted,
};

struct TrayRunShape {
    AcGePoint3d start;
    AcGePoint3d end;
    AcGePoint3d mid;
    double width = 0;
    double height = 0;
    /// A unit vector: "Normal", or the Z axis when it is absent or zero.
    AcGeVector3d up = AcGeVector3d::kZAxis;
    tray::Style style = tray::Style::kTrough;
    RunForm form = RunForm::kStraight;
    bool covered = true;
    /// The unit direction of the boards, when there are boards to draw, and their distances from the edge.
    std::optional<AcGeVector3d> boardDirection;
    std::vector<double> boardOffsets;

    static TrayRunShape Read(const TDbXDataMap& map);

    AcGeVector3d Chord() const { return end - start; }
    AcGePoint3d ChordMiddle() const;
    /// The unit vector across the run, to its left seen from above its floor.
    AcGeVector3d Side() const;
    RunView View() const;

    /// The corners of the floor, on the side `sign` (+1 or −1) of the centre line.
    AcGePoint3d StartCorner(double sign) const;
    AcGePoint3d EndCorner(double sign) const;
    /// All four, the same points, with the side worked out once for them.
    struct FloorCorners {
        AcGePoint3d startLeft, startRight, endLeft, endRight;
    };
    FloorCorners Corners() const;
    AcGeVector3d Rise() const { return up * height; }

    /// The arc through the three points, for an arc run that has one.
    std::optional<AcGeCircArc3d> Arc() const;
    bool IsArc() const { return Arc().has_value(); }
    /// The unit direction from the arc's centre to a point of it.
    AcGeVector3d Radial(const AcGePoint3d& onArc) const;
    double Length() const;
    /// The point of the centre line at that distance from the start.
    AcGePoint3d PointAtLength(double length) const;
    /// The centre line cut into equal pieces of at most 5°: their ends, from the start. Two points when straight.
    std::vector<AcGePoint3d> Pieces() const;

    /// The unit direction along which the boards are measured at a point of the centre line: the boards' own on a
    /// straight run, and on an arc the radial that points their way.
    AcGeVector3d BoardAxis(const AcGePoint3d& onCenterLine) const;
    /// Where the board `offset` from the edge lies at a point of the centre line.
    AcGePoint3d BoardPoint(const AcGePoint3d& onCenterLine, double offset) const;
};
