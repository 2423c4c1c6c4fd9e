// A flange as a value: a collar between two faces, which reaches beyond the duct's section by a skirt.
#pragma once

#include <cmath>
#include <optional>

#include "core/quad.h"
#include "core/vectors.h"
#include "hvac/common/section_shape.h"

class TDbXDataMap;

enum class FlangeStyle { kOneLine = 1, kOpenTwoLines, kClosedTwoLines, kClosedThreeLines };

/// How the flange is seen along the UCS Z axis.
enum class FlangeView {
    kPlan,   ///< Its duct is level, with its height upright.
    kEndOn,  ///< Its duct is a riser.
    kSide,   ///< Anything else.
};

struct FlangeShape {
    /// The centres of the two faces.
    AcGePoint3d start;
    AcGePoint3d end;
    /// Unit vectors: from start to end, along the height, and along the width.
    AcGeVector3d axis;
    AcGeVector3d up;
    AcGeVector3d left;

    /// A flange that has none draws nothing, but is measured as a rectangular one.
    std::optional<SectionShape> section;
    FlangeStyle style = FlangeStyle::kOneLine;
    FlangeView view = FlangeView::kPlan;
    bool singleLine = false;

    /// The duct's. The width is the diameter of a round one.
    double width = 0;
    double height = 0;
    double skirt = 0;

    static FlangeShape Read(const TDbXDataMap& map, double skirt);

    bool IsRectangular() const { return section == SectionShape::kRectangular; }
    bool IsRound() const { return section == SectionShape::kRound; }
    bool IsDrawn() const { return IsRectangular() || IsRound(); }
    bool CountsAsRectangular() const { return !section || IsRectangular(); }
    bool HasTwoLines() const { return style >= FlangeStyle::kOpenTwoLines && style <= FlangeStyle::kClosedThreeLines; }

    double Length() const { return start.distanceTo(end); }
    AcGePoint3d Middle() const { return MidPoint(start, end); }
    /// From the end face to the start face, made square to `left`.
    AcGeVector3d Backward() const { return LeftOf(left, up) * Length(); }

    /// The number of straight pieces that stand for a round rim.
    static int RoundSteps();

    /// Whether its reach across the duct is a number. Sizes near the largest double overflow once the skirt is added,
    /// and such a flange draws nothing and has no body.
    bool IsMeasurable() const { return std::isfinite(2 * (OuterHalfWidth() + OuterHalfHeight())); }

    double OuterHalfWidth() const { return width / 2 + skirt; }
    double OuterHalfHeight() const { return IsRound() ? OuterHalfWidth() : height / 2 + skirt; }
    /// The rectangle round the rim of a face: top left, bottom left, bottom right, top right.
    Quad Rim(const AcGePoint3d& center) const {
        return RectangleAbout(center, left * OuterHalfWidth(), up * OuterHalfHeight());
    }
};
