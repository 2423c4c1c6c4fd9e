/*
 * Turns the map stored for a reducer into a `ReducerShape`, and works out from the same map where
 * the end belongs. `ComputeEndPoint` takes its length from the map's mode, and two of the modes
 * rest on `GetSizeDifference`, which reads the shape with absent sizes as zero rather than as
 * drawn. The map is only read here, so storing the computed point is left to the caller. The view
 * and the flattened axis depend on the UCS at the time of reading.
 */
#include "hvac/fitting/reducer/reducer_shape.h"

#include <algorithm>
#include <cmath>

#include "core/ucs.h"
#include "core/vectors.h"
#include "kernel/xdata_map.h"

using namespace reducer_keys;

namespace {

/// Below this an eccentricity is taken for none.
constexpr double kConcentric = 0.001;
/// No reducer is shorter, whatever its mode says.
constexpr double kShortest = 200;

constexpr double kStartDefault = 200;
constexpr double kEndDefault = 400;
constexpr double kRoundDefault = 200;
constexpr double kRectangleDefault = 400;

AcGeVector3d MainDirection(const AcGeVector3d& stored) {
    const AcGeVector3d up = GetUcsZAxis();
    // A direction that is level within tolerance is made exactly level, so that its plan has no slant.
    if (stored.isPerpendicularTo(up) && !stored.isParallelTo(up)) return ProjectedOnPlane(stored, up);
    return stored;
}

// The level test comes first here and in `MainDirection`, so an axis that is flattened is also one
// seen as level.
ReducerView ViewOf(const AcGeVector3d& stored) {
    const AcGeVector3d up = GetUcsZAxis();
    if (stored.isPerpendicularTo(up)) return ReducerView::kLevel;
    if (stored.isParallelTo(up)) return ReducerView::kUpright;
    return ReducerView::kOblique;
}

ReducerEnd ReadEnd(const TDbXDataMap& map, Key point, Key section, Key width, Key height, double fallback) {
    return {map.Get(point, AcGePoint3d()), map.Get(section, 0), map.Get(width, fallback), map.Get(height, fallback)};
}

}  // namespace

ReducerShape ReducerShape::Read(const TDbXDataMap& map, AbsentSize absent) {
    const int startSection = map.Get(keys::kSection, 0);
    const int endSection = map.Get(kEndSection, 0);
    const bool transition = startSection != endSection;
    // Two round ends without sizes give 200 and 400, but a rectangular start and a round end give
    // 400 and 200. In a transition any code other than round gets 400.
    const auto fallback = [&](int section, double plain) {
        if (absent == AbsentSize::kZero) return 0.0;
        if (!transition) return plain;
        return section == static_cast<int>(SectionShape::kRound) ? kRoundDefault : kRectangleDefault;
    };
    ReducerShape shape;
    shape.start =
        ReadEnd(map, kStartPoint, keys::kSection, kStartWidth, kStartHeight, fallback(startSection, kStartDefault));
    shape.end = ReadEnd(map, kEndPoint, kEndSection, kEndWidth, kEndHeight, fallback(endSection, kEndDefault));
    shape.storedAxis = map.Get(kMainDirection, AcGeVector3d());
    shape.axis = MainDirection(shape.storedAxis);
    shape.normal = map.Get(keys::kNormal, AcGeVector3d::kZAxis);
    shape.view = ViewOf(shape.storedAxis);
    shape.singleLine = map.Get(keys::kSingleLine, 0) != 0;
    shape.centerLine = map.Get(keys::kShowCenterLine, 0) != 0;
    return shape;
}

AcGeVector3d ReducerShape::Across() const {
    return LeftOf(axis, normal);
}

double GetSizeDifference(const TDbXDataMap& map) {
    const ReducerShape shape = ReducerShape::Read(map, AbsentSize::kZero);
    const ReducerEnd& a = shape.start;
    const ReducerEnd& b = shape.end;
    const double widths = std::abs(a.width - b.width);
    // Heights stored for ends that are both round are ignored. Rectangles of 400 x 200 and 300 x
    // 250 differ by 100.
    if (a.section == b.section) return a.IsRectangular() ? std::max(widths, std::abs(a.height - b.height)) : widths;
    // Between sections of two kinds, a round end's diameter stands for its height too.
    if (a.IsRectangular()) return std::max(widths, std::abs(a.height - b.width));
    return std::max(widths, std::abs(a.width - b.height));
}

namespace {

// The length is measured against the stored direction, not the flattened one, so the result does
// not change with the UCS. That direction must be of unit length for the distances to hold.
std::optional<AcGePoint3d> EndPointByMode(const TDbXDataMap& map) {
    const AcGePoint3d start = map.Get(kStartPoint, AcGePoint3d());
    const AcGeVector3d axis = map.Get(kMainDirection, AcGeVector3d());
    const AcGeVector3d eccentricity = map.Get(kEccentricity, AcGeVector3d());
    const double seams = 2 * map.Get(kSeam, 0.0);
    double difference = GetSizeDifference(map);

    switch (static_cast<ReducerLengthMode>(map.Get(kLengthMode, 1))) {
        case ReducerLengthMode::kByLength: {
            const double length = std::max(kShortest, map.Get(kLength, 0.0));
            // Keeps the sideways offset of the stored end and drops its distance along the axis.
            // The eccentricity and the seams play no part in this mode.
            const AcGeVector3d aside = ProjectedOnPlane(map.Get(kEndPoint, AcGePoint3d()) - start, axis);
            return start - axis * length + aside;
        }
        case ReducerLengthMode::kByAngle: {
            double angle = map.Get(kTaperAngle, 0.0);
            // A concentric reducer tapers on both sides, each by half the angle and half the difference.
            if (eccentricity.length() < kConcentric) {
                difference /= 2;
                angle /= 2;
            }
            const double slope = std::tan(angle);
            // Written as a negation so that a slope that is no number is refused along with zero
            // and negative ones. The second test catches a slope so small that the quotient
            // overflows.
            if (!(slope > 0) || !std::isfinite(difference / slope)) return std::nullopt;
            // The minimum includes the seams: a concentric difference of 200 at 60 degrees with
            // seams of 50 gives 100 + 100 / tan 30°, about 273.
            return start - axis * std::max(kShortest, seams + difference / slope) + eccentricity;
        }
        // Here the seams come on top of the minimum: a difference of 50 gives 175, raised to 200,
        // and seams of 50 make it 300. Unknown mode codes end here too.
        default: return start - axis * (seams + std::max(kShortest, 1.5 * difference + 100)) + eccentricity;
    }
}

}  // namespace

std::optional<AcGePoint3d> ComputeEndPoint(const TDbXDataMap& map) {
    // Sizes so large that the length overflows give no place for the end either.
    const auto end = EndPointByMode(map);
    if (!end || !std::isfinite(end->x) || !std::isfinite(end->y) || !std::isfinite(end->z)) return std::nullopt;
    return end;
}
