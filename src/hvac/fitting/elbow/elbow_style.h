// The sixteen ways of drawing a duct elbow ("I4"), as one table.
#pragma once

#include <optional>
#include <span>

#include "hvac/common/section_shape.h"

/// How the bend is built: its outer wall, its inner wall and its body.
enum class ElbowFamily {
    kArc,         ///< both walls are arcs
    kSegmented,   ///< both walls are chains of straight pieces
    kInnerBevel,  ///< a sharp outer corner and a straight cut inside
    kInnerArc,    ///< a sharp outer corner and an arc inside
    kRightAngle,  ///< sharp corners inside and out
};

/// What lies inside the duct's outline in plan.
enum class ElbowInsert { kNone, kPartitions, kScreens, kVanes, kLining };

/// Which sections the palette offers the style for.
enum class ElbowSections { kAny, kRound, kRectangular };

struct ElbowStyle {
    int code;
    const wchar_t* name;
    ElbowFamily family;
    ElbowSections sections;
    /// A silencer casing is drawn round the duct in plan, and the outline grows by its margin.
    bool casing;
    ElbowInsert insert;
    /// The shell's end caps and the body box grow by the silencer margin.
    bool silencerMargins;

    bool IsArc() const { return family == ElbowFamily::kArc || family == ElbowFamily::kSegmented; }
    bool Offers(SectionShape section) const;
};

/// The row of a code from 1 to 16.
std::optional<ElbowStyle> FindElbowStyle(int code);

/// All sixteen, in code order.
std::span<const ElbowStyle> ElbowStyles();
