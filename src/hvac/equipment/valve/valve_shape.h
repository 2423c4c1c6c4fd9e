// A valve as a value: a box about its centre, between its two ports, with the sizes that its map keeps as factors.
#pragma once

#include "hvac/common/section_shape.h"
#include "hvac/equipment/placement.h"

class TDbXDataMap;

struct ValveShape {
    /// About the centre "Pt0": x along the axis "Vt5", z up ("Normal"), y to the left of the axis.
    Placement box;
    SectionShape section = SectionShape::kRectangular;
    bool isCap = false;
    /// Whether the plan block is drawn mirrored across its length.
    bool mirrorsBlock = false;
    /// The stored factors, as the block's sub-parts are scaled by them.
    double lengthFactor = 0;
    double widthFactor = 0;

    /// Factors that are absent are 50; the length factor is at least 0.0002. `blockLength` is the gallery block's.
    static ValveShape Read(const TDbXDataMap& map, double blockLength);

    bool IsRound() const { return section == SectionShape::kRound; }
    AcGePoint3d Start() const { return box.At(-box.length / 2, 0, 0); }
    AcGePoint3d End() const { return box.At(box.length / 2, 0, 0); }
    /// Away from the valve, half its length long.
    AcGeVector3d StartOut() const { return -box.x * (box.length / 2); }
    AcGeVector3d EndOut() const { return box.x * (box.length / 2); }
    /// The height of the body; a round valve is as high as it is wide.
    double BodyHeight() const { return IsRound() ? box.width : box.height; }
    /// The plan corners: start left, end left, end right, start right.
    Quad Footprint() const;
};

/// The length of the gallery block: 500, unless the block is 2000 long or more.
double GetBlockLength(const TDbXDataMap& map);

/// What one unit of the length factor "R28" is long. A valve's length is that many gallery blocks. A duct cap keeps
/// its length in millimetres of a 500 block, as its palette shows it and its block is drawn (scaled by "R28"/500).
double LengthUnit(const TDbXDataMap& map, double blockLength);
/// What one unit of the width factor "R2" is wide: a metre for a valve, a millimetre for a duct cap.
double WidthUnit(const TDbXDataMap& map);
