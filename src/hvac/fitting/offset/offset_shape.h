// The geometry of a duct offset as a value: two ports facing opposite ways on parallel axes, and either two reverse
// arcs or a slanted run between them, with a straight seam allowance at each end.
//
// Everything that the offset draws or answers is derived from the stations of this shape: pairs of points straight
// across the duct, from port 0 to port 1. Any parameter map gives a shape whose answers are finite; one that is not
// a proper offset says so through `IsShapeValid` and its constructions come out empty.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "cad/geometry/point.h"
#include "core/keys.h"
#include "hvac/common/section_shape.h"

class TDbXDataMap;

namespace offset_keys {

using keys::Key;

inline constexpr Key kAngle = L"R34";        ///< radians: each arc's turn, or the slanted run's slope
inline constexpr Key kAxialLength = L"R28";  ///< between the ports along the axis, for the length mode
inline constexpr Key kLateral = L"R2";       ///< the sideways distance, for the length mode
inline constexpr Key kSymbol = L"I22";       ///< the rise or drop symbol in plan
inline constexpr Key kSymbolReversed = L"I3";

}  // namespace offset_keys

enum class OffsetStyle { kDoubleArc = 1, kAngled = 2 };

/// How the offset lies to the UCS, tested in this order.
enum class OffsetView {
    kPlan,      ///< It bends in a level plane.
    kVertical,  ///< The duct is a riser, moved sideways.
    kGeneral,   ///< The duct is level and rises or drops.
    kNone,      ///< Not drawn, and not valid.
};

/// Where the end point comes from when `IsValid` recomputes it.
enum class EndMode { kByLength = 3 };

/// Two points straight across the duct: on the side away from the offset, and on the side towards it.
struct Station {
    AcGePoint3d back;
    AcGePoint3d front;
};
using Stations = std::vector<Station>;

/// The seven points along each edge of a double arc, as for the axis: port, seam, middle of the first arc, the
/// offset's middle, middle of the second arc, seam, port.
struct ArcEdges {
    std::array<AcGePoint3d, 7> back;
    std::array<AcGePoint3d, 7> front;
};

/// The outline of an angled offset: port 0's end line, the front edge to port 1's end line, and the back edge home.
using Corners = std::array<AcGePoint3d, 8>;

/// The corners moved half the height up and down along the bend's normal.
struct BodyLayers {
    Corners upper;
    Corners lower;
};

struct OffsetShape {
    AcGePoint3d start;
    AcGePoint3d end;
    AcGeVector3d startOut;  ///< "Vt0"
    AcGeVector3d endOut;    ///< "Vt1"
    int style = 1;
    SectionShape section = SectionShape::kRectangular;
    double startWidth = 0;
    double endWidth = 0;
    double height = 0;
    double seam = 0;
    double angle = 0;
    bool singleLine = false;
    /// The width of the band that a single-line offset covers.
    double hideWidth = 0;

    static OffsetShape Read(const TDbXDataMap& map);

    bool IsRound() const { return section == SectionShape::kRound; }
    bool Is(OffsetStyle which) const { return style == static_cast<int>(which); }

    AcGeVector3d Chord() const { return end - start; }
    AcGePoint3d Middle() const;
    /// The unit normal of the plane of the bend; zero when the ports give none.
    AcGeVector3d Normal() const;
    /// Square to port 0's axis, towards port 1.
    AcGeVector3d Side() const;
    /// The chord's part square to the axis.
    AcGeVector3d Lateral() const;
    AcGePoint3d StartSeam() const { return start - startOut * seam; }
    AcGePoint3d EndSeam() const { return end - endOut * seam; }
    /// The height of the body: the diameter of a round one.
    double BodyHeight() const { return IsRound() ? startWidth : height; }
    double EndWidth() const { return IsRound() ? startWidth : endWidth; }

    OffsetView View() const;
    /// Whether this is a proper offset: the ports apart and opposite, the chord between 0.001 rad and 90° − 0.1 rad
    /// off the axis, and, for a double arc, arcs wide enough for the duct.
    bool IsShapeValid() const;

    /// The axis of a double arc: the seven points of `ArcEdges`. None where its arcs cannot be built.
    std::optional<std::array<AcGePoint3d, 7>> GetDoubleArcCentrePoints() const;
    /// `hidden` gives every end the width of the band that a single-line offset covers.
    std::optional<ArcEdges> GetDoubleArcSidePoints(bool hidden) const;
    Corners GetAngledOutlinePoints(bool hidden) const;
    BodyLayers GetAngledBodyPoints(bool hidden) const;
    /// The double arc's edges with `GetMinDiffAng` steps along each arc, or the angled offset's four stations. A double
    /// arc whose arcs cannot be built has none.
    Stations StationsAlong(bool hidden) const;

    /// Where port 1 has to be for this bend angle, keeping its sideways distance. None where no angle gives one.
    std::optional<AcGePoint3d> CalcEndPointByAngle() const;
    /// The angle that gives these lengths along the axis and sideways. None when the length leaves no room.
    std::optional<double> AngleByLength(double axialLength, double lateral) const;
};
