// The geometry of one duct as a value: its axis, straight or bent along an arc, and its section.
//
// Everything that a duct draws or answers follows from this. It knows nothing of the drawing but the current UCS, and
// any parameter map gives a shape whose members all answer finite numbers.
#pragma once

#include <array>
#include <optional>

#include "core/mesh.h"
#include "core/quad.h"
#include "hvac/common/section_shape.h"

class TDbXDataMap;

enum class DuctType { kStraight = 1, kArc = 2 };

/// Also the index of the port there.
enum DuctEnd { kDuctStart = 0, kDuctEnd = 1 };
inline constexpr std::array<DuctEnd, 2> kDuctEnds = {kDuctStart, kDuctEnd};

constexpr DuctEnd Opposite(DuctEnd which) {
    return which == kDuctStart ? kDuctEnd : kDuctStart;
}

struct DuctShape {
    AcGePoint3d start;
    AcGePoint3d end;
    /// The unit direction of the section's height, and the axis of an arc.
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    bool hasStoredNormal = true;

    SectionShape section = SectionShape::kRectangular;
    double width = 0;  ///< The diameter of a round duct.
    double height = 0;

    DuctType type = DuctType::kStraight;
    /// 0 unless the duct is an arc that is bent enough to have a centre.
    double bulge = 0;
    std::array<std::optional<AcGeVector3d>, 2> storedPortDirections;

    /// A map without "I4" is of the type given.
    static DuctShape Read(const TDbXDataMap& map, DuctType typeByDefault = DuctType::kStraight);

    bool IsRectangular() const { return section == SectionShape::kRectangular; }
    bool IsRound() const { return section == SectionShape::kRound; }
    /// A duct of any other type draws nothing.
    bool HasKnownType() const { return type == DuctType::kStraight || type == DuctType::kArc; }

    // The axis.

    const AcGePoint3d& At(DuctEnd which) const { return which == kDuctStart ? start : end; }
    /// The end within 0.001 of the point; the start when both are.
    std::optional<DuctEnd> EndAt(const AcGePoint3d& point) const;
    AcGeVector3d Chord() const { return end - start; }
    double Length() const;
    /// The start at 0 and the end at 1.
    AcGePoint3d PointAt(double fraction) const;
    AcGePoint3d Middle() const { return PointAt(0.5); }
    /// The unit direction in which the axis leaves the duct.
    AcGeVector3d Outward(DuctEnd which) const;
    /// The way a port faces: for a straight duct as long as the duct, for an arc a unit vector.
    AcGeVector3d PortDirection(DuctEnd which) const;

    // How it lies to the UCS. A duct that is neither level nor a riser is sloped.

    bool IsLevelRun() const;
    bool IsRiser() const;
    /// The start, unless the end is higher.
    DuctEnd UpperEnd() const { return end.z > start.z ? kDuctEnd : kDuctStart; }

    // The arc.

    bool IsBent() const { return bulge != 0; }
    /// Counter-clockwise about the normal; 0 for a straight duct.
    double Sweep() const;
    /// These four are for a bent duct only.
    double Radius() const;
    AcGePoint3d Center() const;
    /// The unit direction from the centre to a point of the axis.
    AcGeVector3d Radial(const AcGePoint3d& onAxis) const;
    /// The turn from the start to the end, in equal steps of less than `maxStep`.
    Revolution Bend(double maxStep) const;
    /// Whether the duct is bent round a radius that does not exceed its width.
    bool IsTooTight() const;
    /// The level arc that this one looks like from above, at the height of its middle.
    DuctShape Flattened() const;

    /// The section's rectangle about a point: the two lower corners, beginning on the side `across`, then the upper.
    Quad SectionAt(const AcGePoint3d& center, const AcGeVector3d& across) const;
};
