/*
 * Reads a valve's map into a ValveShape whose box has real sizes, while the stored factors are
 * kept beside it. The caller gets the gallery block's length from GetBlockLength and hands it to
 * Read, which multiplies the factors by LengthUnit and WidthUnit.
 */
#include "hvac/equipment/valve/valve_shape.h"

#include <algorithm>

#include "cad/database/extents.h"
#include "connection/kept_shape.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "kernel/xdata_map.h"

using namespace valve_keys;

namespace {

/// A gallery block shorter than this is drawn to a nominal length.
constexpr double kLongBlock = 2000;
constexpr double kNominalLength = 500;
constexpr double kWidthUnit = 1000;
constexpr double kAbsentFactor = 50;
/// So that the two ports stay apart.
constexpr double kLeastLengthFactor = 0.0002;

double MeasureBlockLength(AcDbObjectId block) {
    AcDbExtents extents;
    // A block without extents counts as 500, as does one 1999 long; one 2400 long keeps its 2400.
    if (!GetBlockExtents(block, extents)) return kNominalLength;
    const double length = extents.maxPoint().x - extents.minPoint().x;
    return length >= kLongBlock ? length : kNominalLength;
}

}  // namespace

double GetBlockLength(const TDbXDataMap& map) {
    // A valve's shape, ports and box all start from it, and measuring the block's entities is most of reading them.
    return KeptBlockMeasure(map.Get(kPlanBlock, AcDbObjectId()), MeasureBlockLength);
}

double LengthUnit(const TDbXDataMap& map, double blockLength) {
    // On a 500 block a valve's factor of 1.2 gives 600, while a cap's 320 gives 320.
    return map.Get(kCap, 0) == kDuctCap ? blockLength / kNominalLength : blockLength;
}

double WidthUnit(const TDbXDataMap& map) {
    return map.Get(kCap, 0) == kDuctCap ? 1.0 : kWidthUnit;
}

ValveShape ValveShape::Read(const TDbXDataMap& map, double blockLength) {
    ValveShape shape;
    shape.lengthFactor = std::max(map.Get(kLength, kAbsentFactor), kLeastLengthFactor);
    shape.widthFactor = map.Get(kWidth, kAbsentFactor);
    shape.section = map.Get(kSection, SectionShape::kRectangular);
    shape.isCap = map.Get(kCap, 0) == kDuctCap;
    // Each of the three flags turns the block over once, so it ends up mirrored when one or all
    // three are set, and not when two are.
    const bool flipped = (map.Get(kReversedX, 0) == 1) != (map.Get(kMirrored, 0) == 1);
    shape.mirrorsBlock = flipped != (map.Get(kReversedY, 0) == 1);
    shape.box = Placement::Make(map.Get(kOrigin, AcGePoint3d()), map.Get(kLengthDirection, AcGeVector3d()),
                                map.Get(kNormal, AcGeVector3d()), shape.lengthFactor * LengthUnit(map, blockLength),
                                shape.widthFactor * WidthUnit(map), map.Get(kHeight, 0.0));
    return shape;
}

Quad ValveShape::Footprint() const {
    // Rectangle starts at the end's left corner; AppendOutline unpacks the corners in this order
    // instead.
    const Quad rectangle = box.Rectangle(0);
    return {rectangle[3], rectangle[0], rectangle[1], rectangle[2]};
}
