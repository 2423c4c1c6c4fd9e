// A duct elbow as values: the parameters read once from the map, how its bend plane lies, and the bend itself.
//
// Readers of an elbow differ in the defaults that they give an absent size (the modules that create elbows store them
// all), so the parameters keep absent sizes absent and each reader says its own default.
#pragma once

#include <optional>
#include <vector>

#include "cad/geometry/point.h"
#include "hvac/common/section_shape.h"
#include "hvac/fitting/elbow/elbow_style.h"

class TDbXDataMap;

struct ElbowParams {
    std::optional<int> styleCode;       ///< "I4"
    std::optional<int> section;         ///< "I0"
    AcGePoint3d start;                  ///< "Pt0", the start port
    AcGePoint3d corner;                 ///< "Pt1", where the axes meet
    AcGePoint3d endCorner;              ///< "Pt3", or the corner
    AcGePoint3d end;                    ///< "Pt2", the end port
    std::optional<double> startWidth;   ///< "R5", a diameter when round
    std::optional<double> endWidth;     ///< "R7"
    std::optional<double> startHeight;  ///< "R3"
    std::optional<double> endHeight;    ///< "R8"
    double curvature = 1.0;             ///< "R21": the centre line's radius over the larger width
    std::optional<int> pieces;          ///< "I5"
    double seam = 50.0;                 ///< "R0"
    bool centerLine = false;            ///< "I2"
    bool singleLine = false;            ///< "Single"
    bool downMarks = false;             ///< "I22"

    static ElbowParams Read(const TDbXDataMap& map);

    int StyleCode(int fallback = 1) const { return styleCode.value_or(fallback); }
    std::optional<ElbowStyle> Style(int fallback = 1) const { return FindElbowStyle(StyleCode(fallback)); }
    int SectionCode(int fallback = 0) const { return section.value_or(fallback); }
    bool IsRound(int fallback = 0) const { return SectionCode(fallback) == 1; }

    /// The pieces of a segmented bend: "I5", at least two, and not more than any drawing could show.
    int Pieces(int fallback) const;

    double StartWidth(double fallback) const { return startWidth.value_or(fallback); }
    /// The end width, or the start width where it is absent.
    double EndWidthOrStart(double startFallback) const { return endWidth.value_or(StartWidth(startFallback)); }
    double EndHeightOrStart(double startFallback) const {
        return endHeight.value_or(startHeight.value_or(startFallback));
    }

    /// (Pt0 − Pt1) × (Pt2 − Pt1), not a unit vector; zero for a straight elbow.
    AcGeVector3d Normal() const { return (start - corner).crossProduct(end - corner); }
    AcGeVector3d StartLeg() const { return (start - corner).normal(); }
    AcGeVector3d EndLeg() const { return (end - corner).normal(); }
};

/// How the bend plane lies against the UCS. Every reader asks in this order.
enum class BendPlane { kHorizontal, kVertical, kSloped, kNone };
BendPlane ClassifyBendPlane(const ElbowParams& params);

/// The straight piece kept at each port: `nominal`, or 0.1 when the start leg is too short for it and the bend.
double StubLength(const ElbowParams& params, double startWidth, double endWidth, double nominal = 50.0);

/// Where two lines meet, with points and directions equal within 0.001.
std::optional<AcGePoint3d> IntersectLines(const AcGePoint3d& p1, const AcGeVector3d& d1, const AcGePoint3d& p2,
                                          const AcGeVector3d& d2);

/// One wall of a bend: its port corners, where it leaves the straight stubs, and the middle of its arc.
struct BendWall {
    AcGePoint3d startPort;
    AcGePoint3d startStub;
    AcGePoint3d middle;
    AcGePoint3d endStub;
    AcGePoint3d endPort;
};

/// The bend of an elbow in the plane of its three points: legs, stubs, centre and the walls to either side.
struct Bend {
    AcGePoint3d start, corner, end;
    AcGeVector3d startLeg, endLeg;  ///< unit vectors from the corner outward
    AcGeVector3d normal;            ///< unit(startLeg × endLeg)
    double stub = 0;
    AcGePoint3d startStub, endStub;  ///< where the centre line's arc begins and ends
    AcGePoint3d center;
    double radius = 0;
    /// Unit vectors from the centre: across each stub, and towards the corner. They point to the outer side.
    AcGeVector3d startRadial, endRadial, cornerRadial;
    double startHalf = 0, endHalf = 0;

    /// Empty when the legs do not turn (no centre).
    static std::optional<Bend> Make(const AcGePoint3d& start, const AcGePoint3d& corner, const AcGePoint3d& end,
                                    double stub, double startHalf, double endHalf);

    /// The wall `offset` beyond the outer (+1) or inner (−1) side; its arc middle lies on the corner radial.
    BendWall Wall(int side, double offset = 0) const;
    AcGePoint3d CenterMiddle() const { return center + cornerRadial * radius; }
    /// The unsigned angle that the centre line turns through.
    double Sweep() const { return startRadial.angleTo(endRadial); }
    /// The corners of the rectangular styles, by the leg directions: outer and inner.
    AcGePoint3d OuterCorner() const { return corner - startLeg * endHalf - endLeg * startHalf; }
    AcGePoint3d InnerCorner() const { return corner + startLeg * endHalf + endLeg * startHalf; }
    /// The corner of a casing `margin` outside the walls, by the cross directions.
    AcGePoint3d CasingCorner(int side, double margin) const {
        return corner + (startRadial * (startHalf + margin) + endRadial * (endHalf + margin)) * side;
    }
};

/// The walls of a segmented bend (style 3), each from its start port corner to its end port corner: the port corner,
/// the stub, a joint between each two pieces, the stub and the port corner. The half width changes evenly.
struct SegmentedWalls {
    Bend bend;
    std::vector<AcGePoint3d> outer, inner;

    /// Empty when the legs do not turn.
    static std::optional<SegmentedWalls> Make(const ElbowParams& params);
    /// The joints between the pieces, outer and inner, from the start.
    int JointCount() const { return static_cast<int>(outer.size()) - 4; }
};

/// A rectangular elbow in a vertical bend plane, seen from above: its level leg runs into the far side of its riser.
struct RiserFootprint {
    AcGePoint3d level;               ///< the level port
    AcGePoint3d levelUp, levelDown;  ///< its section's edges, ± half height along the bend normal
    /// The riser's section, at the level port's height: the far side and the near side.
    AcGePoint3d farUp, farDown, nearUp, nearDown;
    /// Where the level leg's sides cross the riser's near side, when both do.
    std::optional<AcGePoint3d> crossUp, crossDown;
    AcGePoint3d riser;  ///< the riser port, at the level port's height

    /// `acrossHalf` is the riser's half size along the bend normal; `crossingHalf`, when given, the one that finds the
    /// crossings (the plan of the styles with a sharp corner meets the mean of both half heights).
    static RiserFootprint Make(const ElbowParams& params, double startHalfWidth, double endHalfWidth,
                               double startHalfHeight, double endHalfHeight, double acrossHalf,
                               std::optional<double> crossingHalf = std::nullopt);
    /// Which half height the riser has, and which it is crossed at: the arc styles are as tall as their riser, the
    /// others meet halfway between the two.
    static RiserFootprint ForStyle(const ElbowParams& params, bool arcStyle, double startHalfWidth, double endHalfWidth,
                                   double startHalfHeight, double endHalfHeight);
};

// The silencer margins: each reader of a silencer has its own.

/// The casing of an arc style in plan.
inline constexpr double kArcCasingMargin = 50.0;
/// The casing of a rectangular style in plan: 0.1 on a leg too short for the bend.
double RectCasingMargin(const Bend& bend);
/// How far each side of the outline polyline grows: by the start width only.
double OutlineSilencerMargin(double startWidth);
/// How far each side of the body box grows: a small end decides before a small start.
double BoxSilencerMargin(double startWidth, double endWidth);
/// How far each side of one port's end cap grows.
double CapSilencerMargin(double portWidth);
