/*
 * Reads a duct from its parameter map and derives its axis, directions and section from the chord,
 * the normal and the bulge. Bulge 0 means straight, and EffectiveBulge decides this both when a
 * map is read and when an arc is flattened. The arc methods divide by the bulge, so callers ask
 * IsBent before they use Radius, Center or what rests on them.
 */
#include "hvac/duct/duct_shape.h"

#include <algorithm>

#include "core/arcs.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/duct/duct_keys.h"
#include "kernel/xdata_map.h"

namespace {

/// Below the first an arc is a line; beyond the second it is a whole circle for all that anyone can see.
constexpr double kLeastBulge = 1e-6;
constexpr double kGreatestBulge = 1e6;

/// By how much the radius of an arc has to exceed the duct's width.
constexpr double kLeastSpareRadius = 0.001;

// Reads the chord, normal and type of `duct`, so these have to be set before the call. A chord
// that is zero or parallel to the normal spans no plane for an arc and gives 0.
double EffectiveBulge(const DuctShape& duct, double bulge) {
    const bool hasPlane = !duct.Chord().crossProduct(duct.normal).isZeroLength(g_globalTol);
    const bool bent = duct.type == DuctType::kArc && hasPlane && std::abs(bulge) > kLeastBulge;
    return bent ? std::clamp(bulge, -kGreatestBulge, kGreatestBulge) : 0;
}

}  // namespace

DuctShape DuctShape::Read(const TDbXDataMap& map, DuctType typeByDefault) {
    const auto normal = map.Find<AcGeVector3d>(keys::kNormal);
    DuctShape duct = {.start = map.Get(keys::kStart, AcGePoint3d()),
                      .end = map.Get(keys::kEnd, AcGePoint3d()),
                      .normal = normal.value_or(AcGeVector3d::kZAxis).normal(),
                      .hasStoredNormal = normal.has_value(),
                      .section = map.Get(keys::kSection, SectionShape::kRectangular),
                      .width = map.Get(keys::kWidth, 0.0),
                      .height = map.Get(keys::kHeight, 0.0),
                      .type = map.Get(duct_keys::kType, typeByDefault)};
    if (duct.type == DuctType::kArc) {
        duct.bulge = EffectiveBulge(duct, map.Get(duct_keys::kBulge, 0.0));
        for (const DuctEnd which : kDuctEnds) {
            duct.storedPortDirections[which] = map.Find<AcGeVector3d>(duct_keys::kPortDirection[which]);
        }
    }
    return duct;
}

std::optional<DuctEnd> DuctShape::EndAt(const AcGePoint3d& point) const {
    for (const DuctEnd which : kDuctEnds) {
        if (At(which).isEqualTo(point, g_globalTol)) return which;
    }
    return std::nullopt;
}

double DuctShape::Length() const {
    return IsBent() ? std::abs(Sweep()) * Radius() : Chord().length();
}

AcGePoint3d DuctShape::PointAt(double fraction) const {
    // The end is not reached by rotation, whose rounding could miss the stored point.
    if (!IsBent() || fraction == 1) return Interpolate(start, end, fraction);
    return Rotated(start, Sweep() * fraction, normal, Center());
}

AcGeVector3d DuctShape::Outward(DuctEnd which) const {
    const double sense = which == kDuctStart ? -1 : 1;
    // The tangent at the end is the chord turned by half the sweep; at the start it is turned back
    // by as much and then reversed. With bulge 1, normal Z and a chord along X, both ends face (0,
    // 1, 0).
    return Rotated(Chord().normal(), sense * Sweep() / 2, normal) * sense;
}

AcGeVector3d DuctShape::PortDirection(DuctEnd which) const {
    // An arc too flat to be bent comes here as well, and its stored directions are then ignored.
    if (!IsBent()) return At(which) - At(Opposite(which));
    return storedPortDirections[which].value_or(Outward(which)).normal();
}

bool DuctShape::IsLevelRun() const {
    return Chord().isPerpendicularTo(GetUcsZAxis());
}

bool DuctShape::IsRiser() const {
    return Chord().isParallelTo(GetUcsZAxis());
}

double DuctShape::Sweep() const {
    return 4 * std::atan(bulge);
}

double DuctShape::Radius() const {
    // A chord of 10 with bulge 0.5 gives 10 * (2 + 0.5) / 4 = 6.25.
    return Chord().length() * std::abs(1 / bulge + bulge) / 4;
}

AcGePoint3d DuctShape::Center() const {
    // The cross product is as long as the chord and points to its left. A chord of 10 with bulge
    // 0.5 puts the centre 10 * (2 - 0.5) / 4 = 3.75 to the left of its midpoint; with bulge 1 it
    // is the midpoint itself. A negative bulge changes the side.
    return MidPoint(start, end) + normal.crossProduct(Chord()) * ((1 / bulge - bulge) / 4);
}

AcGeVector3d DuctShape::Radial(const AcGePoint3d& onAxis) const {
    return Direction(Center(), onAxis);
}

Revolution DuctShape::Bend(double maxStep) const {
    return {Center(), normal, Sweep(), StepCount(std::abs(Sweep()), maxStep) + 1};
}

bool DuctShape::IsTooTight() const {
    return IsBent() && Radius() - width < kLeastSpareRadius;
}

// The middle is taken from the leaning arc before anything changes. The bulge comes last, since it
// is measured on the new points and checked against the new chord and normal; if the ends coincide
// in plan it is 0. Marking the normal as stored lets the result pass CheckNormal even when the map
// had none.
DuctShape DuctShape::Flattened() const {
    const AcGePoint3d middle = Middle();
    DuctShape flat = *this;
    flat.start = AtLevelOf(start, middle);
    flat.end = AtLevelOf(end, middle);
    flat.normal = GetUcsZAxis();
    flat.hasStoredNormal = true;
    flat.bulge = EffectiveBulge(flat, GetArcBulge(flat.start, middle, flat.end));
    return flat;
}

Quad DuctShape::SectionAt(const AcGePoint3d& center, const AcGeVector3d& across) const {
    // `across` has to be a unit vector square to the normal for the rectangle to measure width by
    // height.
    return RectangleAbout(center, normal * (-height / 2), across * (width / 2));
}
