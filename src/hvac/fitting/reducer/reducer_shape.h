// A reducer as a value: two end sections on one axis, and how the reducer lies to the current UCS. Everything that the
// reducer draws or answers is derived from this.
#pragma once

#include <optional>

#include "cad/geometry/point.h"
#include "core/keys.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/section_shape.h"

class TDbXDataMap;

namespace reducer_keys {

using keys::Key;

using fitting_keys::kEndPoint;  ///< derived from the length mode by `IsValid`
using fitting_keys::kStartPoint;
/// Out of the reducer at its start; the body runs from the start against it.
inline constexpr Key kMainDirection = L"Vt0";
/// How far the end's centre lies aside of the start's axis. Shorter than `kConcentric`: none.
inline constexpr Key kEccentricity = L"Vt6";
using fitting_keys::kEndSection;
using fitting_keys::kStartWidth;  ///< the diameter of a round start
inline constexpr Key kStartHeight = L"R6";
using fitting_keys::kEndHeight;
using fitting_keys::kEndWidth;  ///< the diameter of a round end
using fitting_keys::kLengthMode;
using fitting_keys::kSeam;                  ///< left straight at each end for the joint; counts twice in the length
inline constexpr Key kTaperAngle = L"R34";  ///< radians; the palette shows degrees
using keys::kLength;

}  // namespace reducer_keys

namespace reducer {

/// How far the outline and the body run straight on beyond each end. None, but the pieces are still drawn, so that
/// an outline always has the same number of elements and a body the same number of columns.
inline constexpr double kEndExtension = 0;

}  // namespace reducer

enum class ReducerLengthMode { kAutomatic = 1, kByAngle = 2, kByLength = 3 };

/// How the axis lies to the UCS Z axis, which decides how the reducer is drawn in plan.
enum class ReducerView {
    kLevel,    ///< seen from the side, as a trapezoid
    kUpright,  ///< seen end-on, as its two sections one inside the other
    kOblique,  ///< anything else
};

struct ReducerEnd {
    AcGePoint3d center;
    int section = 0;  ///< a `SectionShape`, or any other code, which has no geometry
    /// The diameter of a round end.
    double width = 0;
    double height = 0;

    bool IsRectangular() const { return section == static_cast<int>(SectionShape::kRectangular); }
    bool IsRound() const { return section == static_cast<int>(SectionShape::kRound); }
    bool HasGeometry() const { return IsRectangular() || IsRound(); }
};

/// What an absent size counts as.
enum class AbsentSize {
    kZero,
    /// What the plan, the cover outline and the body draw: 200 at the start and 400 at the end, but between a round
    /// and a rectangular end 200 for the diameter and 400 for the rectangle, whichever end they belong to.
    kDrawn,
};

struct ReducerShape {
    ReducerEnd start;
    ReducerEnd end;
    /// "Vt0" as it is stored, and the main direction: the same, but flattened when it is level within tolerance.
    AcGeVector3d storedAxis;
    AcGeVector3d axis;
    /// The height direction of a rectangular section: the world Z axis when the map has none.
    AcGeVector3d normal;
    ReducerView view = ReducerView::kOblique;
    bool singleLine = false;
    bool centerLine = false;

    static ReducerShape Read(const TDbXDataMap& map, AbsentSize absent = AbsentSize::kDrawn);

    bool HasGeometry() const { return start.HasGeometry() && end.HasGeometry(); }
    bool IsTransition() const { return start.section != end.section; }
    /// Unit: the width direction of the sections, square to the main direction and the normal.
    AcGeVector3d Across() const;
};

/// The larger of the differences between the two ends' sizes, as far as their sections have them. Absent sizes are 0.
double GetSizeDifference(const TDbXDataMap& map);

/// Where the end lies by the length mode. Nothing where the mode cannot give a length (an angle without a taper, or
/// sizes so large that the length is no number).
std::optional<AcGePoint3d> ComputeEndPoint(const TDbXDataMap& map);
