/*
 * Builds, measures and transforms one piece of curve: a line, a ray, or an arc of a circle or
 * ellipse. A straight piece is origin + u·t with u of unit length, so its parameter is a distance;
 * a curved one is origin + u·cos t + v·sin t, with t in radians. The end points are stored beside
 * the parameter range, so that joints stay exact. Transformations go through Mapped, which
 * restores these rules, and searches find candidate parameters that Within then fits to the range.
 */
#include "cad/geometry/segment.h"

#include <algorithm>
#include <limits>

#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/wave.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Below this bulge the centre is so far away that rounding there outweighs the curvature.
constexpr double kFlatBulge = 1e-7;

bool AreRadiiOfCircle(const AcGeVector3d& u, const AcGeVector3d& v) {
    // Relative to the squared radius, so the verdict does not depend on the size of the drawing.
    const double slack = 1e-9 * u.lengthSqrd();
    return std::abs(u.lengthSqrd() - v.lengthSqrd()) <= slack && std::abs(u.dotProduct(v)) <= slack;
}

/// Three-point Gauss quadrature, on panels narrow enough for the sharp ends of a slender ellipse.
double EllipticalLength(const GeSegment& arc, double from, double to) {
    constexpr double kPanel = kPi / 128;
    const int panels = 1 + StepCount(std::abs(to - from), kPanel);
    // Keeps the sign of the range, so that a range run backwards has a negative length; the search
    // in ParamAtLength relies on it before the start.
    const double width = (to - from) / panels;
    const double node = std::sqrt(0.6) * width / 2;
    const auto speed = [&](double t) { return arc.Derivative(t).length(); };
    double sum = 0;
    for (int i = 0; i < panels; ++i) {
        const double middle = from + (i + 0.5) * width;
        sum += 5 * speed(middle - node) + 8 * speed(middle) + 5 * speed(middle + node);
    }
    // The Gauss weights are 5/9, 8/9 and 5/9 over half a panel's width, hence the common divisor
    // 18.
    return sum * width / 18;
}

AtMostFour<double> ThoseWithin(const GeSegment& segment, const AtMostFour<double>& params) {
    AtMostFour<double> kept;
    for (const double param : params) {
        // Within may return another value than it was given, moved by whole turns or pulled to an
        // end, and that value is the one to keep.
        if (const auto within = segment.Within(param, kNegligibleLength)) kept.Add(*within);
    }
    return kept;
}

/// The parameter at which a circle comes nearest to `point`.
double AngleTowards(const GeSegment& circle, const AcGePoint3d& point) {
    const AcGeVector3d radial = point - circle.Origin();
    // Holds for a circle only, where u and v are equally long and perpendicular. The angle lies in
    // [-π, π] and need not be in the segment's range, so it still has to go through Within.
    return std::atan2(radial.dotProduct(circle.V()), radial.dotProduct(circle.U()));
}

}  // namespace

GeSegment GeSegment::Line(const AcGePoint3d& start, const AcGePoint3d& end) {
    GeSegment line;
    line.origin_ = line.start_ = start;
    line.end_ = end;
    const double length = start.distanceTo(end);
    if (length > kNegligibleLength) {
        line.u_ = (end - start) / length;
        line.to_ = length;
    }
    return line;
}

GeSegment GeSegment::FlatLine(const AcGePoint3d& start, const AcGePoint3d& end, const AcGeMatrix3d& matrix) {
    // Each step is the one that Line, Transformed and Flattened take, in their order. A line's origin is its start, so
    // that their images are one point; a line whose image has no length becomes a point, as `Mapped` makes it.
    const double length = start.distanceTo(end);
    const bool hasLength = length > kNegligibleLength;
    // A line too short to have a direction maps to a zero vector and so leaves below as a point.
    const AcGeVector3d along = hasLength ? (end - start) / length : AcGeVector3d();
    const AcGeVector3d unit = AcGeVector3d::kZAxis.normal();
    const auto flatten = [&](const AcGeVector3d& v) { return v - unit * v.dotProduct(unit); };
    const AcGePoint3d seenStart = AsPoint(flatten((matrix * start).asVector()));

    const AcGeVector3d mapped = matrix * along;
    const double stretch = mapped.length();
    if (stretch <= kNegligibleLength) return Line(seenStart, seenStart);
    const AcGeVector3d seenAlong = flatten(mapped / stretch);
    const double flatStretch = seenAlong.length();
    if (flatStretch <= kNegligibleLength) return Line(seenStart, seenStart);

    GeSegment line;
    line.origin_ = line.start_ = seenStart;
    line.end_ = AsPoint(flatten((matrix * end).asVector()));
    line.u_ = seenAlong / flatStretch;
    line.from_ = 0.0 * stretch * flatStretch;
    // Since u is made a unit vector again after each step, the range takes up both stretches: a
    // length of 10 under a stretch of 2 and a flat stretch of 0.6 ends at 12.
    line.to_ = (hasLength ? length : 0.0) * stretch * flatStretch;
    return line;
}

GeSegment GeSegment::Ray(const AcGePoint3d& start, const AcGeVector3d& direction) {
    GeSegment ray = Line(start, start);
    ray.u_ = direction.normal();
    // The stored end stays at the start, so PointAt gives a finite point even for the infinite
    // parameter.
    if (!ray.IsPoint()) ray.to_ = kInfinity;
    return ray;
}

GeSegment GeSegment::Arc(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v, double from,
                         double to) {
    GeSegment arc;
    arc.kind_ = AreRadiiOfCircle(u, v) ? Kind::kCircular : Kind::kElliptical;
    arc.origin_ = center;
    arc.u_ = u;
    arc.v_ = v;
    arc.from_ = from;
    arc.to_ = to;
    // Evaluate reads the kind, origin and vectors, and IsFullTurn the range, so the ends come
    // last. A full turn takes its start as its end, so that it closes exactly.
    arc.start_ = arc.Evaluate(from);
    arc.end_ = arc.IsFullTurn() ? arc.start_ : arc.Evaluate(to);
    return arc;
}

GeSegment GeSegment::Bulged(const AcGePoint3d& start, const AcGePoint3d& end, double bulge,
                            const AcGeVector3d& normal) {
    const AcGeVector3d chord = end - start;
    if (std::abs(bulge) < kFlatBulge || chord.length() <= kNegligibleLength) return Line(start, end);
    // A negative bulge turns the axis over, so the sweep below is always positive.
    const AcGeVector3d axis = (bulge > 0 ? normal : -normal).normal();
    const double size = std::abs(bulge);
    // The bulge is the tangent of a quarter of the sweep. A bulge of 1 puts the centre on the
    // chord's middle, with a sweep of π. A bulge of 0.5 on the chord (2, 0, 0) with normal Z gives
    // (1, 0.75, 0), a radius of 1.25 and a sweep of about 1.85.
    const AcGeVector3d toCenter = chord / 2 + axis.crossProduct(chord) * ((1 - size * size) / (4 * size));
    GeSegment arc = Arc(start + toCenter, -toCenter, toCenter.crossProduct(axis), 0, 4 * std::atan(size));
    // The given points replace the evaluated ones, which may differ by rounding, so that
    // neighbouring segments still meet.
    arc.start_ = start;
    arc.end_ = end;
    return arc;
}

std::optional<GeSegment> GeSegment::Through(const AcGePoint3d& start, const AcGePoint3d& through,
                                            const AcGePoint3d& end) {
    const AcGePlane plane(end, through, start);
    if (!plane.isValid()) return std::nullopt;
    const AcGeVector3d a = through - start;
    const AcGeVector3d b = end - start;
    const AcGeVector3d n = a.crossProduct(b);
    // This is the circumcentre relative to the start. For (1, 0), (0, 1), (-1, 0) it is (-1, 0),
    // so the centre is the origin. The normal n makes the path from start over through to end run
    // counter-clockwise, which keeps the sweep positive.
    const AcGeVector3d toCenter = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(n) / (2 * n.lengthSqrd());
    // The path turns at any point of an arc by half the arc's sweep.
    const double sweep = 2 * a.angleTo(end - through);
    GeSegment arc = Arc(start + toCenter, -toCenter, toCenter.crossProduct(n / n.length()), 0, sweep);
    arc.start_ = start;
    arc.end_ = end;
    return arc;
}

bool GeSegment::IsPoint() const {
    return u_.lengthSqrd() + v_.lengthSqrd() <= kNegligibleLength * kNegligibleLength;
}

bool GeSegment::IsFullTurn() const {
    return !IsStraight() && Span() >= kTwoPi - kNegligibleAngle;
}

double GeSegment::Bulge(const AcGeVector3d& normal) const {
    // The inverse of Bulged: a half circle gives 1, or -1 when it runs clockwise seen from the
    // normal.
    return IsStraight() ? 0 : std::copysign(std::tan(Span() / 4), Normal().dotProduct(normal));
}

AcGePoint3d GeSegment::Evaluate(double param) const {
    if (IsStraight()) return origin_ + u_ * param;
    // Turning a unit vector, rather than calling cos and sin, keeps points at quarter turns
    // exactly on u and v.
    const auto [cosine, sine] = AcGeVector2d(1, 0).rotateBy(param);
    return origin_ + (u_ * cosine + v_ * sine);
}

AcGePoint3d GeSegment::PointAt(double param) const {
    // The comparison is exact on purpose: only the very ends return the stored points. It also
    // spares an infinite end the product of infinity and a zero component, which is NaN.
    return param == from_ ? start_ : param == to_ ? end_ : Evaluate(param);
}

AcGeVector3d GeSegment::Derivative(double param) const {
    return IsStraight() ? u_ : v_ * std::cos(param) - u_ * std::sin(param);
}

AcGeVector3d GeSegment::SecondDerivative(double param) const {
    // Differentiating u·cos t + v·sin t twice gives its negative, the vector from the point back
    // to the origin.
    return IsStraight() ? AcGeVector3d() : origin_ - Evaluate(param);
}

double GeSegment::LengthTo(double param) const {
    if (IsStraight()) return param - from_;
    return IsCircular() ? (param - from_) * Radius() : EllipticalLength(*this, from_, param);
}

double GeSegment::ParamAtLength(double length) const {
    if (IsPoint() || length == 0) return from_;
    if (IsStraight()) return from_ + length;
    if (IsCircular()) return from_ + length / Radius();
    const double perimeter = LengthTo(from_ + kTwoPi);
    // Whole turns are taken out first, so one fixed bracket serves every length: 2.5 perimeters
    // leave 2 turns and half a perimeter. Rounding down keeps the rest from being negative, even
    // for a negative length.
    const double turns = std::floor(length / perimeter);
    const auto excess = [&](double t) { return LengthTo(t) - (length - turns * perimeter); };
    // Half a turn of room on either side puts roots at the start or after a full turn well inside
    // the bracket. The result is not limited to the segment's own range.
    return turns * kTwoPi + Bisect(excess, from_ - kPi, from_ + kTwoPi + kPi);
}

AcGeVector3d GeSegment::AreaOverChord() const {
    // Sector less triangle, as a vector along u × v. A half circle of radius 2 gives 4·π/2 = 2π;
    // an ellipse works alike, because u × v carries its scale.
    return IsStraight() ? AcGeVector3d() : u_.crossProduct(v_) * ((Span() - std::sin(Span())) / 2);
}

AtMostFour<double> GeSegment::ExtremesAlong(const AcGeVector3d& axis) const {
    if (IsStraight()) return {};
    // These are the parameters where the derivative has no component along the axis. The ends are
    // not added, so a caller after the full extent must consider them too.
    return ThoseWithin(*this, SinusoidRoots(0, v_.dotProduct(axis), -u_.dotProduct(axis), 0));
}

std::optional<double> GeSegment::Within(double param, double slack) const {
    if (param >= from_ && param <= to_) return param;
    if (IsStraight()) {
        if (param >= from_ - slack && param <= to_ + slack) return std::clamp(param, from_, to_);
        return std::nullopt;
    }
    if (!std::isfinite(param)) return std::nullopt;
    // Counts from the start, so that a parameter a turn away is found: on an arc from 350° to
    // 370°, 5° is 15° past the start and comes back as 365°.
    const double turned = NormalizeAngle(param - from_);
    if (turned <= Span()) return from_ + turned;
    const double pastEnd = turned - Span();
    const double beforeStart = kTwoPi - turned;
    const double miss = std::min(pastEnd, beforeStart);
    // The slack is a distance, so the angle missed is multiplied by the longer vector, which
    // bounds the speed on a circle or along principal axes. A negligible angle passes whatever the
    // slack.
    if (miss > kNegligibleAngle && miss * std::max(u_.length(), v_.length()) > slack) return std::nullopt;
    return pastEnd < beforeStart ? to_ : from_;
}

double GeSegment::ClosestParam(const AcGePoint3d& point) const {
    if (IsStraight()) return std::clamp((point - origin_).dotProduct(u_), from_, to_);
    const auto distance = [&](double t) { return (PointAt(t) - point).lengthSqrd(); };
    // The nearer end is the answer to beat, and it stands when no perpendicular falls within the
    // range.
    double best = distance(to_) < distance(from_) ? to_ : from_;
    if (IsCircular()) return Within(AngleTowards(*this, point), 0).value_or(best);
    for (const double foot : PerpendicularsFrom(point)) {
        if (distance(foot) < distance(best)) best = foot;
    }
    return best;
}

double GeSegment::ClosestParam(const AcGePoint3d& point, const AcGeVector3d& direction) const {
    const GeSegment seen = Flattened(direction);
    // A line seen end-on is a single point from this direction, so the choice is made by distance
    // in space instead.
    if (seen.IsPoint()) return ClosestParam(point);
    const double param = seen.ClosestParam(AsPoint(point.asVector().orthoProject(direction)));
    // Flattening shortens a line, and its parameter with it, by the factor u · seen.u: at a factor
    // of 0.5, a seen 3 is 6 on the line. Curves keep their parameters when mapped.
    return IsStraight() ? std::clamp(param / u_.dotProduct(seen.u_), from_, to_) : param;
}

std::optional<double> GeSegment::ParamOf(const AcGePoint3d& point, double tolerance) const {
    const double param = ClosestParam(point);
    if (PointAt(param).distanceTo(point) <= tolerance) return param;
    return std::nullopt;
}

AtMostFour<double> GeSegment::PerpendicularsFrom(const AcGePoint3d& point) const {
    AtMostFour<double> feet;
    const AcGeVector3d offset = point - origin_;
    if (IsStraight()) {
        feet.Add(offset.dotProduct(u_));
    } else if (IsCircular()) {
        // On a circle the radius is always perpendicular to the tangent, so only the offset from
        // the centre enters the condition.
        feet = SinusoidRoots(0, offset.dotProduct(v_), -offset.dotProduct(u_), kNegligibleLength);
    } else {
        // On an ellipse the feet are where the squared distance to the point turns between falling
        // and rising, of which there can be four.
        feet = Wave::SquaredLength(-offset, u_, v_).Derivative().SignChanges();
    }
    return ThoseWithin(*this, feet);
}

AtMostFour<double> GeSegment::TangentsFrom(const AcGePoint3d& point) const {
    const AcGeVector3d n = u_.crossProduct(v_);
    // Without two independent vectors there is no plane to solve in, and the divisions below would
    // be by zero.
    if (n.lengthSqrd() == 0) return {};
    // Measured in u and v the curve is the unit circle, whose tangent at t holds (x, y) when x·cos t + y·sin t = 1.
    const AcGeVector3d offset = point - origin_;
    const double x = offset.crossProduct(v_).dotProduct(n) / n.lengthSqrd();
    const double y = u_.crossProduct(offset).dotProduct(n) / n.lengthSqrd();
    // A point inside the curve has x² + y² below 1 and yields no tangent, apart from the
    // tolerance. With x = 2 and y = 0, cos t is 0.5 and the tangents touch at 60° either way.
    return ThoseWithin(*this, SinusoidRoots(-1, x, y, kNegligibleAngle));
}

GeSegment GeSegment::Between(double from, double to) const {
    GeSegment part = *this;
    part.from_ = from;
    part.to_ = to;
    // An infinite end has no point of its own, so the origin stands in. Finite ends are asked of
    // this segment, not of the part, so that a shared end keeps its stored point.
    part.start_ = std::isinf(from) ? origin_ : PointAt(from);
    part.end_ = std::isinf(to) ? origin_ : part.IsFullTurn() ? part.start_ : PointAt(to);
    return part;
}

GeSegment GeSegment::Extended() const {
    if (IsPoint()) return *this;
    // A curve grows from its own start, so parameters valid before still mean the same points.
    return IsStraight() ? Between(-kInfinity, kInfinity) : Between(from_, from_ + kTwoPi);
}

// The vector map must be the linear part of the point map. Curves then keep their parameters,
// though a circle may become an ellipse or the reverse, so the kind is judged afresh. A straight
// piece gets a unit u again and has its range scaled to match.
template <class PointMap, class VectorMap>
GeSegment GeSegment::Mapped(PointMap mapPoint, VectorMap mapVector) const {
    GeSegment image = *this;
    image.origin_ = mapPoint(origin_);
    image.start_ = mapPoint(start_);
    image.end_ = mapPoint(end_);
    image.u_ = mapVector(u_);
    if (!IsStraight()) {
        image.v_ = mapVector(v_);
        image.kind_ = AreRadiiOfCircle(image.u_, image.v_) ? Kind::kCircular : Kind::kElliptical;
        return image;
    }
    const double stretch = image.u_.length();
    if (stretch <= kNegligibleLength) return Line(image.start_, image.start_);
    image.u_ /= stretch;
    image.from_ *= stretch;
    image.to_ *= stretch;
    return image;
}

GeSegment GeSegment::Transformed(const AcGeMatrix3d& matrix) const {
    const auto apply = [&](const auto& value) { return matrix * value; };
    return Mapped(apply, apply);
}

GeSegment GeSegment::Flattened(const AcGeVector3d& direction) const {
    const AcGeVector3d unit = direction.normal();
    // Projects onto the plane through the world's origin, not through the segment. A zero
    // direction leaves everything in place.
    const auto flatten = [&](const AcGeVector3d& v) { return v - unit * v.dotProduct(unit); };
    return Mapped([&](const AcGePoint3d& p) { return AsPoint(flatten(p.asVector())); }, flatten);
}

GeSegment GeSegment::OnPrincipalAxes() const {
    if (kind_ != Kind::kElliptical) return *this;
    // The squared length of u·cos t + v·sin t peaks here, so the new u is the longer half-axis.
    // With u = (1, 0) and v = (0, 2) the angle is π/2, giving u = (0, 2) and v = (-1, 0).
    const double major = std::atan2(2 * u_.dotProduct(v_), u_.lengthSqrd() - v_.lengthSqrd()) / 2;
    // Parameters shift by the angle the axes turned. A full turn has no ends to preserve, so it
    // simply starts at the major axis.
    const double from = IsFullTurn() ? 0 : NormalizeAngle(from_ - major);
    return Arc(origin_, u_ * std::cos(major) + v_ * std::sin(major), Derivative(major), from, from + Span());
}

std::optional<GeSegment> GeSegment::Offset(double distance, const AcGeVector3d& normal) const {
    if (IsPoint() || kind_ == Kind::kElliptical) return std::nullopt;
    if (IsStraight()) {
        // A positive distance moves to the right of travel, seen from the tip of the normal. The
        // second normal() keeps the full distance when the line is not perpendicular to the
        // normal.
        const AcGeVector3d right = u_.crossProduct(normal.normal()).normal();
        if (right.lengthSqrd() == 0) return std::nullopt;
        return Mapped([&](const AcGePoint3d& p) { return p + right * distance; }, [](AcGeVector3d v) { return v; });
    }
    // Right of travel is outward on a counter-clockwise arc and inward on a clockwise one, which
    // matches the side taken for lines. An arc pushed inward to its centre or past it has no
    // offset.
    const double radius = Radius() + (Normal().dotProduct(normal) < 0 ? -distance : distance);
    if (radius <= kNegligibleLength) return std::nullopt;
    return Arc(origin_, u_.normal() * radius, v_.normal() * radius, from_, to_);
}
