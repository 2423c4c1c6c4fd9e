/*
 * Turns spline data (a degree, knots, control points and optional weights) into a list of straight
 * and elliptical segments that the shared curve code can follow. Rebuild makes that list with the
 * help of IsSound, ConicOf and Evaluate, so a change to the defining data must be followed by a
 * Rebuild, as in the constructor, the transform and both readers. Data that fails the check falls
 * back to lines between the fit points. Drawing and the parameter range use the segments, while
 * grips, copies and writers use the defining data. SplineThrough goes the other way, from segments
 * to a quadratic spline.
 */
#include "cad/database/curves/spline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/database/filer.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/polar.h"
#include "cad/graphics/world_draw.h"
#include "system/utf8.h"

RX_DEFINE_HOST_CLASS(AcDbSpline, AcDbCurve, L"SPLINE");

namespace {

// The flags of DXF group 70.
constexpr int kClosedFlag = 1;
constexpr int kRationalFlag = 4;
/// The counts of the knots, the control points and the fit points are under this code and the two after it.
constexpr int kFirstCountCode = 72;

/// A piece that is no line or ellipse is followed by this many chords for each degree, up to the cubic's.
constexpr int kChordsPerDegree = 16;
constexpr int kMostChords = 3 * kChordsPerDegree;

/// A point costs the square of the degree to find. Above this degree, far past what drawings use, a few kilobytes of
/// a file could take minutes to follow.
constexpr int kHighestDegree = 25;

/// Weights this close to 1 make a parabola, which no segment can be.
constexpr double kParabolic = 1e-12;

/// The straight or elliptical segment of a quadratic piece of Bézier form, when it is one.
std::optional<GeSegment> ConicOf(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, double w0,
                                 double w1, double w2) {
    const AcGeVector3d chord = p2 - p0;
    const AcGeVector3d rise = p1 - p0;
    // The three points count as in line when the cross product is negligible; the bound grows with
    // the squared chord, so that large pieces are not held to an absolute measure.
    if (rise.crossProduct(chord).length() <= kNegligibleLength * (1 + chord.lengthSqrd())) {
        const double along = rise.dotProduct(chord);
        // A control point in line but beyond an end makes the curve overshoot that end and turn
        // back, which a line from p0 to p2 would not show. Such a piece is left to the chords.
        if (along < 0 || along > chord.lengthSqrd()) return std::nullopt;
        return GeSegment::Line(p0, p2);
    }
    // In standard form the middle weight is cos h, h being half the sweep of the ellipse's parameter. With Q the
    // chord's middle: P1 − Q = e1 · sin²h / cos h, the centre is Q − e1 · cos h, and the chord is 2 · e2 · sin h.
    const double w = w1 / std::sqrt(w0 * w2);
    // A middle weight of 1 is a parabola and more is a hyperbola, neither of which has an
    // elliptical segment. The negated test refuses NaN as well.
    if (!(w > 0 && w < 1 - kParabolic)) return std::nullopt;
    const AcGePoint3d middle = p0 + chord / 2;
    // For a quarter circle from (1,0) by (1,1) to (0,1) with w = 0.7071, the middle is (0.5,0.5),
    // e1 is (0.7071,0.7071) and half is 45°. Then e2 is (-0.7071,0.7071) and the centre comes out
    // at (0,0).
    const AcGeVector3d e1 = (p1 - middle) * (w / (1 - w * w));
    const double half = std::acos(w);
    const AcGeVector3d e2 = chord / (2 * std::sin(half));
    return GeSegment::Arc(middle - e1 * w, e1, e2, -half, half);
}

/// The Bézier points and middle weight of up to a quarter turn of a round segment.
struct QuarterPiece {
    // There is no start point here, since a piece starts at the last point already added.
    AcGePoint3d control;
    AcGePoint3d end;
    double weight;
};

// The control point is where the tangents at the two ends meet: on the ray through the middle of
// the sweep, further out by 1 / cos(half). With at most a quarter turn, half stays within 45° and
// the cosine at 0.707 or more, so the division is harmless; at a half turn the tangents would be
// parallel.
QuarterPiece PieceOf(const GeSegment& round, double from, double to) {
    const double middle = (from + to) / 2;
    const double half = (to - from) / 2;
    const AcGeVector3d toMiddle = round.U() * std::cos(middle) + round.V() * std::sin(middle);
    return {round.Origin() + toMiddle / std::cos(half), round.PointAt(to), std::cos(half)};
}

/// Whether a knot or control-point tolerance, which the host does not keep, loses nothing: the files' default is 1e-7,
/// and writers put 1e-10; a finer one refits as the default does.
bool IsUsualTolerance(double tolerance) {
    constexpr double kDefaultTolerance = 1e-7;
    return tolerance >= 0 && tolerance <= kDefaultTolerance;
}

}  // namespace

AcDbSpline::AcDbSpline(int degree, std::vector<double> knots, std::vector<AcGePoint3d> controlPoints,
                       std::vector<double> weights, bool closed)
    : degree_(degree),
      knots_(std::move(knots)),
      points_(std::move(controlPoints)),
      weights_(std::move(weights)),
      closed_(closed) {
    Rebuild();
}

// An index without a weight answers 1, so a spline with an empty weight list runs through the same
// rational arithmetic and comes out as a plain one.
double AcDbSpline::weightAt(int index) const {
    return index >= 0 && index < std::ssize(weights_) ? weights_[index] : 1.0;
}

// Evaluate and Rebuild index the lists without checks of their own and rely on this answer. The
// tests are in order: the sizes are settled before the knots are indexed by degree and count.
bool AcDbSpline::IsSound() const {
    const std::size_t count = points_.size();
    if (degree_ < 1 || degree_ > kHighestDegree || count < static_cast<std::size_t>(degree_) + 1) return false;
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. Repeated knots are allowed, falling
    // ones are not.
    if (knots_.size() != count + degree_ + 1 || !std::is_sorted(knots_.begin(), knots_.end())) return false;
    // The curve runs from knot `degree_` to knot `count`. Requiring a length there guarantees at
    // least one span that is not empty, which the span search in Evaluate depends on.
    if (!(knots_[degree_] < knots_[count])) return false;
    if (!weights_.empty() && weights_.size() != count) return false;
    const auto finite = [](double value) { return std::isfinite(value); };
    // Positive weights keep the divisor at the end of Evaluate above zero.
    return std::all_of(knots_.begin(), knots_.end(), finite) &&
           std::all_of(weights_.begin(), weights_.end(), [](double w) { return std::isfinite(w) && w > 0; }) &&
           std::all_of(points_.begin(), points_.end(),
                       [&](const AcGePoint3d& p) { return finite(p.x) && finite(p.y) && finite(p.z); });
}

AcGePoint3d AcDbSpline::Evaluate(double knot) const {
    if (!isSound_) return {};
    const int count = numControlPoints();
    const int p = degree_;
    // Knots outside the curve's range answer its nearer end, so rounding in a caller's knot cannot
    // lead the search out of the lists.
    knot = std::clamp(knot, knots_[p], knots_[count]);
    // The span that holds the knot; at the very end, the last one that has a length.
    int span =
        static_cast<int>(std::upper_bound(knots_.begin() + p, knots_.begin() + count, knot) - knots_.begin()) - 1;
    while (span > p && !(knots_[span] < knots_[span + 1])) --span;

    // Homogeneous points: the weighted position, and the weight.
    std::vector<std::pair<AcGeVector3d, double>> d;
    for (int j = 0; j <= p; ++j) {
        const int i = span - p + j;
        d.emplace_back(points_[i].asVector() * weightAt(i), weightAt(i));
    }
    for (int r = 1; r <= p; ++r) {
        // Goes downwards because d[j] is made from d[j - 1] of the round before, which going
        // upwards would already have overwritten.
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            // The divisor cannot be zero: the lower knot is at or before the start of the span,
            // the upper one at or after its end, and the span has a length.
            const double alpha = (knot - knots_[i]) / (knots_[i + p - r + 1] - knots_[i]);
            d[j] = {d[j - 1].first * (1 - alpha) + d[j].first * alpha,
                    d[j - 1].second * (1 - alpha) + d[j].second * alpha};
        }
    }
    // Position and weight were blended together, so the division comes last; dividing earlier
    // would give another curve wherever the weights differ.
    return AsPoint(d[p].first / d[p].second);
}

// Must run after any change to the degree, knots, points, weights or fit points, since `segments_`
// and `isSound_` are derived from them.
void AcDbSpline::Rebuild() {
    segments_.clear();
    isSound_ = IsSound();
    if (!isSound_) {
        // Written as `i + 1 < size()` because `size() - 1` would wrap round for an empty list.
        // With fewer than two fit points the curve is left without segments.
        for (std::size_t i = 0; i + 1 < fitPoints_.size(); ++i) {
            segments_.push_back(GeSegment::Line(fitPoints_[i], fitPoints_[i + 1]));
        }
        return;
    }
    const int p = degree_;
    for (int span = p; span < numControlPoints(); ++span) {
        // Repeated knots make spans of no length, which have no part of the curve and would yield
        // only points.
        if (!(knots_[span] < knots_[span + 1])) continue;
        if (p == 1) {
            segments_.push_back(GeSegment::Line(points_[span - 1], points_[span]));
            continue;
        }
        // A quadratic span of Bézier form has its three control points to itself.
        if (p == 2 && knots_[span - 1] == knots_[span] && knots_[span + 1] == knots_[span + 2]) {
            // With both end knots of the span doubled, the curve passes through the first and
            // third of these points. The piece is then exact as a line or ellipse, while a
            // parabola or hyperbola falls through to the chords below.
            const int first = span - 2;
            if (const auto conic = ConicOf(points_[first], points_[first + 1], points_[first + 2], weightAt(first),
                                           weightAt(first + 1), weightAt(first + 2))) {
                segments_.push_back(*conic);
                continue;
            }
        }
        // Degree 2 gets 32 chords a span, degree 3 gets 48, and higher degrees stay at 48.
        const int chords = std::min(kChordsPerDegree * p, kMostChords);
        AcGePoint3d from = Evaluate(knots_[span]);
        for (int k = 1; k <= chords; ++k) {
            const AcGePoint3d to = Evaluate(knots_[span] + (knots_[span + 1] - knots_[span]) * k / chords);
            segments_.push_back(GeSegment::Line(from, to));
            // The end is carried over as the next start, so neighbouring chords share the very
            // same point and each place is evaluated once.
            from = to;
        }
    }
}

int AcDbSpline::SegmentCount() const {
    return static_cast<int>(segments_.size());
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
    if (segments_.empty()) return Acad::eDegenerateGeometry;
    param = 0;
    return Acad::eOk;
}

// The parameter counts segments and is not the knot value: a cubic with two spans that have a
// length ends at 96, whatever its knots are.
Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
    if (segments_.empty()) return Acad::eDegenerateGeometry;
    param = SegmentCount();
    return Acad::eOk;
}

// An index out of range gives a default segment instead of reading past the list.
GeSegment AcDbSpline::SegmentAt(int index) const {
    return index >= 0 && index < SegmentCount() ? segments_[index] : GeSegment();
}

// Refuses whatever is asked, since the segments are derived and the next Rebuild would discard a
// changed one.
bool AcDbSpline::SetSegment(int, const GeSegment&) {
    return false;
}

bool AcDbSpline::subWorldDraw(AcGiWorldDraw* draw) const {
    AcGiWorldGeometry& geometry = draw->geometry();
    for (const GeSegment& segment : segments_) {
        if (segment.IsStraight()) {
            const AcGePoint3d ends[] = {segment.Start(), segment.End()};
            geometry.polyline(2, ends);
            continue;
        }
        // The vectors from ConicOf are in general not perpendicular, while the drawing call wants
        // two radii and a rotation. The segment is therefore put on its principal axes first, and
        // its range is read from the result, as the angles count from the new axes.
        const GeSegment arc = segment.OnPrincipalAxes();
        const AcGeVector3d normal = arc.Normal();
        geometry.ellipticalArc(arc.Origin(), normal, arc.U().length(), arc.V().length(), arc.From(), arc.To(),
                               ObjectAxes(normal).AngleOf(arc.U()));
    }
    return true;
}

// The result is a full copy that keeps the fit data and the degree. The caller takes ownership of
// it.
Acad::ErrorStatus AcDbSpline::getSpline(AcDbSpline*& spline) const {
    auto copy = std::make_unique<AcDbSpline>(degree_, knots_, points_, weights_, closed_);
    copy->normal_ = normal_;
    copy->otherFlags_ = otherFlags_;
    copy->fitPoints_ = fitPoints_;
    copy->startTangent_ = startTangent_;
    copy->endTangent_ = endTangent_;
    copy->fitTolerance_ = fitTolerance_;
    // The constructor has already built the segments, but before the fit points were there. A
    // spline that is drawn through its fit points alone would stay empty without this second pass.
    copy->Rebuild();
    copy->setPropertiesFrom(this);
    spline = copy.release();
    return Acad::eOk;
}

// Moving the control points moves the whole curve exactly under an affine matrix, with knots and
// weights as they were. Uneven scaling is therefore accepted here, where a circular arc has to
// refuse it.
Acad::ErrorStatus AcDbSpline::subTransformBy(const AcGeMatrix3d& matrix) {
    assertWriteEnabled();
    for (AcGePoint3d& point : points_) point = matrix * point;
    for (AcGePoint3d& point : fitPoints_) point = matrix * point;
    for (auto* tangent : {&startTangent_, &endTangent_}) {
        if (*tangent) **tangent = matrix * **tangent;
    }
    normal_ = UnitOrZ(matrix * normal_);
    Rebuild();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const {
    AcDbSpline* spline = nullptr;
    // The status is not looked at because getSpline has no failing path for this class. The caller
    // owns the copy.
    getSpline(spline);
    spline->subTransformBy(matrix);
    copy = spline;
    return Acad::eOk;
}

// The grips are the control points, in list order. A spline that has only fit points offers none.
Acad::ErrorStatus AcDbSpline::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    for (const AcGePoint3d& point : points_) points.append(point);
    return Acad::eOk;
}

// Reads in exactly the order in which dwgOutFields writes; a field added to one has to be added at
// the same place in the other.
Acad::ErrorStatus AcDbSpline::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    std::int32_t degree = 0;
    filer->readInt32(&degree);
    filer->readBool(&closed_);
    std::int32_t count = 0;
    knots_.clear();
    filer->readCount(&count);
    // The filer's status is tested on every round, so a count larger than the data ends at the
    // first failed read instead of filling memory. The element is appended first and read in
    // place.
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) filer->readDouble(&knots_.emplace_back());
    points_.clear();
    filer->readCount(&count);
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) filer->readPoint3d(&points_.emplace_back());
    weights_.clear();
    filer->readCount(&count);
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) filer->readDouble(&weights_.emplace_back());
    filer->readInt32(&otherFlags_);
    fitPoints_.clear();
    filer->readCount(&count);
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) filer->readPoint3d(&fitPoints_.emplace_back());
    // A flag comes before each tangent. When it is false no vector follows, and a tangent held
    // from before is dropped.
    for (auto* tangent : {&startTangent_, &endTangent_}) {
        bool present = false;
        AcGeVector3d value;
        filer->readBool(&present);
        if (present) filer->readVector3d(&value);
        *tangent = present ? std::optional(value) : std::nullopt;
    }
    filer->readDouble(&fitTolerance_);
    degree_ = degree;
    // Runs even after a failed read, so that the segments match the lists as they now are;
    // incomplete lists are caught by IsSound.
    Rebuild();
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writeInt32(degree_);
    filer->writeBool(closed_);
    filer->writeInt32(static_cast<std::int32_t>(knots_.size()));
    for (const double knot : knots_) filer->writeDouble(knot);
    filer->writeInt32(static_cast<std::int32_t>(points_.size()));
    for (const AcGePoint3d& point : points_) filer->writePoint3d(point);
    filer->writeInt32(static_cast<std::int32_t>(weights_.size()));
    for (const double weight : weights_) filer->writeDouble(weight);
    filer->writeInt32(otherFlags_);
    filer->writeInt32(static_cast<std::int32_t>(fitPoints_.size()));
    for (const AcGePoint3d& point : fitPoints_) filer->writePoint3d(point);
    // The flag is written for an absent tangent too, since the reader expects it in any case.
    for (const auto* tangent : {&startTangent_, &endTangent_}) {
        filer->writeBool(tangent->has_value());
        if (*tangent) filer->writeVector3d(**tangent);
    }
    filer->writeDouble(fitTolerance_);
    return filer->filerStatus();
}

// The groups are collected in whatever order they come, and nothing is judged until the loop is
// over, because the flags decide what becomes of the weights.
Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbSpline")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    int flags = 0;
    bool hasDegree = false;
    // Of the knots, control points and fit points.
    std::optional<std::int64_t> counts[3];
    // The groups below append, so points held from an earlier state would otherwise be mixed with
    // those of the file.
    knots_.clear();
    points_.clear();
    weights_.clear();
    fitPoints_.clear();
    for (AcDbDxfItem item; filer->readField(item);) {
        switch (item.code) {
            case 70: flags = static_cast<int>(item.integer); break;
            case 71:
                degree_ = static_cast<int>(item.integer);
                hasDegree = true;
                break;
            case 40: knots_.push_back(item.real); break;
            case 41: weights_.push_back(item.real); break;
            case 10: points_.push_back(item.point); break;
            case 11: fitPoints_.push_back(item.point); break;
            case 12: startTangent_ = item.vector(); break;
            case 13: endTangent_ = item.vector(); break;
            case 44: fitTolerance_ = item.real; break;
            case 210: normal_ = UnitOrZ(item.vector()); break;
            // The host writes the counts from the lists, and names those that disagree with them.
            case kFirstCountCode:
            case kFirstCountCode + 1:
            case kFirstCountCode + 2: counts[item.code - kFirstCountCode] = item.integer; break;
            case 42:
            case 43:
                if (!IsUsualTolerance(item.real)) filer->passOverItem();
                break;
            default: filer->passOverItem();
        }
    }
    closed_ = (flags & kClosedFlag) != 0;
    // The closed and rational bits are taken out because dxfOutFields sets them anew from the
    // spline's state. Flags of 13 (1 + 4 + 8) leave 8 here and set `closed_`.
    otherFlags_ = flags & ~(kClosedFlag | kRationalFlag);
    // Has to come before the weights are cleared, as it looks at them to tell whether any are
    // lost.
    NameWhatDisagrees(*filer, hasDegree, counts, flags);
    if ((flags & kRationalFlag) == 0) weights_.clear();
    Rebuild();
    return filer->filerStatus();
}

// Warns only and changes nothing. The lists must already be filled from the file, while weights
// that the flags rule out must still be in place.
void AcDbSpline::NameWhatDisagrees(AcDbDxfFiler& filer, bool hasDegree,
                                   std::span<const std::optional<std::int64_t>, 3> counts, int flags) const {
    // A spline of no data at all is named as cut short.
    if (!hasDegree && !(knots_.empty() && points_.empty() && fitPoints_.empty())) {
        filer.addWarning(FromUtf8(fmt::format("its degree (group 71) is missing; it is {} now", degree_)));
    }
    // The counts, from group `kFirstCountCode` on.
    const std::pair<std::size_t, DxfCountedItems> lists[] = {
        {knots_.size(), {"knot", "knots"}},
        {points_.size(), {"control point", "control points"}},
        {fitPoints_.size(), {"fit point", "fit points"}},
    };
    for (std::size_t index = 0; index < counts.size(); ++index) {
        // The position in `lists` stands for the group code, 72 to 74, so the order of the entries
        // matters. A count that the file does not give is no disagreement.
        const auto& [read, items] = lists[index];
        if (counts[index]) WarnOfCount(filer, kFirstCountCode + static_cast<int>(index), *counts[index], read, items);
    }
    // Weights that are all 1 do not change the shape, so dropping them goes without a warning.
    const bool isWeighted = std::ranges::any_of(weights_, [](double weight) { return weight != 1.0; });
    if ((flags & kRationalFlag) == 0 && isWeighted) {
        filer.addWarning(L"its weights (group 41) are not kept, since its flags (group 70) do not make it rational");
    }
}

Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbSpline");
    // With a tolerance of 0 the normal is left out only when it is exactly the Z axis; a slight
    // tilt is still written.
    if (!normal_.isEqualTo(AcGeVector3d::kZAxis, AcGeTol(0))) filer->writeVector3d(210, normal_);
    filer->writeInt(70, otherFlags_ | (closed_ ? kClosedFlag : 0) | (isRational() ? kRationalFlag : 0));
    filer->writeInt(71, degree_);
    filer->writeInt(kFirstCountCode, static_cast<std::int64_t>(knots_.size()));
    filer->writeInt(kFirstCountCode + 1, static_cast<std::int64_t>(points_.size()));
    filer->writeInt(kFirstCountCode + 2, static_cast<std::int64_t>(fitPoints_.size()));
    // The fit tolerance is written only along with fit points, unlike the tangents, which depend
    // on their own presence.
    if (!fitPoints_.empty()) filer->writeDouble(44, fitTolerance_);
    if (startTangent_) filer->writeVector3d(12, *startTangent_);
    if (endTangent_) filer->writeVector3d(13, *endTangent_);
    for (const double knot : knots_) filer->writeDouble(40, knot);
    for (const double weight : weights_) filer->writeDouble(41, weight);
    for (const AcGePoint3d& point : points_) filer->writePoint3d(10, point);
    for (const AcGePoint3d& point : fitPoints_) filer->writePoint3d(11, point);
    return filer->filerStatus();
}

// Strings quadratic Bézier pieces together, neighbours sharing an end point, so n pieces have 2n +
// 1 control points. The form is the one Rebuild looks for, which lets it find lines and arcs again
// instead of chords. Gives null for an unbounded segment or when no segment has a length.
std::unique_ptr<AcDbSpline> SplineThrough(const std::vector<GeSegment>& segments, bool closed) {
    std::vector<AcGePoint3d> points;
    std::vector<double> weights;
    const auto add = [&](const AcGePoint3d& control, const AcGePoint3d& end, double weight) {
        points.insert(points.end(), {control, end});
        weights.insert(weights.end(), {weight, 1.0});
    };
    for (const GeSegment& segment : segments) {
        if (!std::isfinite(segment.From()) || !std::isfinite(segment.To())) return nullptr;
        if (segment.IsPoint()) continue;
        // Each piece starts where the one before ended; a gap is bridged by a line.
        if (points.empty()) {
            points.push_back(segment.Start());
            weights.push_back(1.0);
        } else if (!points.back().isEqualTo(segment.Start())) {
            // A control point in the middle of its two ends, with weight 1, makes a straight piece
            // of even speed.
            add(points.back() + (segment.Start() - points.back()) / 2, segment.Start(), 1.0);
        }
        if (segment.IsStraight()) {
            add(segment.Start() + (segment.End() - segment.Start()) / 2, segment.End(), 1.0);
            continue;
        }
        const int whole = StepCount(segment.Span(), kHalfPi);
        // A rest beyond the whole quarters adds one piece, and the sweep is then shared out
        // evenly: a span of 2.0 radians makes two pieces of 1.0. A rest within the tolerance is
        // absorbed, and a very short arc still gets one piece.
        const int quarters = std::max(1, whole + (segment.Span() - whole * kHalfPi > kNegligibleLength ? 1 : 0));
        for (int k = 0; k < quarters; ++k) {
            const double from = segment.From() + segment.Span() * k / quarters;
            const QuarterPiece piece = PieceOf(segment, from, segment.From() + segment.Span() * (k + 1) / quarters);
            // The last piece takes the segment's own end, so that rounding in the divided sweep
            // does not open a gap before the next segment.
            add(piece.control, k + 1 == quarters ? segment.End() : piece.end, piece.weight);
        }
    }
    const int pieces = static_cast<int>(points.size() / 2);
    if (pieces == 0) return nullptr;
    std::vector<double> knots = {0, 0, 0};
    // Doubled inner knots give each piece its control points to itself. Two pieces have 5 points
    // and the knots 0 0 0 1 1 2 2 2, which are the 5 + 2 + 1 that IsSound asks for.
    for (int k = 1; k < pieces; ++k) knots.insert(knots.end(), {double(k), double(k)});
    knots.insert(knots.end(), {double(pieces), double(pieces), double(pieces)});
    // An exact comparison is enough, as straight pieces were given the literal 1.0. An empty list
    // then stands for a spline without weights.
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w == 1.0; })) weights.clear();
    return std::make_unique<AcDbSpline>(2, std::move(knots), std::move(points), std::move(weights), closed);
}
