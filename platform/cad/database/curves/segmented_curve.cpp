/*
 * Answers the questions that can be put to a curve by working on the segments that `SegmentCount`
 * and `SegmentAt` supply. `Locate` and `Nearest` find a `Place`, which ties a segment to its index
 * and a parameter on it, and most queries read their answer from there. `CountsVertices` chooses
 * between two kinds of curve parameter, which `CurveParam` and `SegmentParam` translate to and
 * from a segment's own. New geometry becomes an entity in `MakeCurve`, and `HandOut` gives it this
 * curve's properties before passing it to the caller. Edits go back into the derived class through
 * `SetSegment`, which may refuse.
 */
#include "cad/database/curves/segmented_curve.h"

#include <algorithm>
#include <limits>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/ray.h"
#include "cad/database/curves/spline.h"
#include "cad/database/filer.h"
#include "cad/geometry/intersection.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/polar.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kThicknessCode = 39;
constexpr int kNormalCode = 210;

double PointTolerance() {
    return AcGeContext::gTol.equalPoint();
}

/// Appends `point` unless one from index `firstNew` on is already there.
void AppendOnce(const AcGePoint3d& point, int firstNew, AcGePoint3dArray& points) {
    if (std::find(points.begin() + firstNew, points.end(), point) == points.end()) points.append(point);
}

AcDb::Intersect Swapped(AcDb::Intersect type) {
    // For asking the other entity with the roles exchanged: what was "this" becomes the argument.
    // The remaining types mean the same from both sides.
    return type == AcDb::kExtendThis ? AcDb::kExtendArg : type == AcDb::kExtendArg ? AcDb::kExtendThis : type;
}

/// The snaps that a segment has wherever the cursor is.
AtMostFour<AcGePoint3d> FixedSnaps(const GeSegment& segment, AcDb::OsnapMode mode) {
    AtMostFour<AcGePoint3d> snaps;
    const bool round = !segment.IsStraight();
    if (mode == AcDb::kOsModeEnd && !segment.IsFullTurn()) {
        snaps.Add(segment.Start());
        snaps.Add(segment.End());
    } else if (mode == AcDb::kOsModeMid && !segment.IsFullTurn() && !segment.IsPoint() && segment.To() < kInfinity) {
        snaps.Add(segment.Middle());
    } else if (mode == AcDb::kOsModeCen && round) {
        snaps.Add(segment.Origin());
    } else if (mode == AcDb::kOsModeQuad && round) {
        // A circle's quadrants lie on the object axes, an ellipse's on its own.
        const ObjectAxes axes(segment.Normal());
        // Parameters of a round segment are measured from its own U axis. If U lies 30 degrees
        // from the object X axis, the first quadrant is at parameter -30 and the others at 60, 150
        // and 240. `Within` leaves out those that are not on the arc.
        const double first = segment.IsCircular() ? -axes.AngleOf(segment.U()) : 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
            if (const auto param = segment.Within(first + quarter * kHalfPi, 0)) snaps.Add(segment.PointAt(*param));
        }
    }
    return snaps;
}

/// The line that a round segment covers when it is seen edge-on.
GeSegment EdgeOnLine(const GeSegment& arc, const AcGeVector3d& axis) {
    AcGePoint3d low = arc.Start();
    AcGePoint3d high = low;
    // Seen edge-on, an arc may turn back between its ends, so the extremes count as well as the
    // end. From 90 to 270 degrees along U, both ends project to 0 but the extreme at 180 reaches
    // -1, and the line runs from -1 to 0. The start is covered by the initial `low` and `high`.
    AtMostFour<double> params = arc.ExtremesAlong(axis);
    params.Add(arc.To());
    for (const double param : params) {
        const AcGePoint3d point = arc.PointAt(param);
        if ((point - low).dotProduct(axis) < 0) low = point;
        if ((point - high).dotProduct(axis) > 0) high = point;
    }
    return GeSegment::Line(low, high);
}

}  // namespace

// Picks the simplest entity that holds the segment: a ray or line if it is straight, a line again
// if it is round but flattened, then an ellipse, a circle or an arc. The caller owns the result.
std::unique_ptr<AcDbCurve> MakeCurve(const GeSegment& segment) {
    if (segment.IsStraight()) {
        if (segment.To() == kInfinity) return std::make_unique<AcDbRay>(segment.Start(), segment.U());
        return std::make_unique<AcDbLine>(segment.Start(), segment.End());
    }
    const GeSegment round = segment.OnPrincipalAxes();
    // `EdgeOnLine` returns a straight segment, so this call goes no deeper than once.
    if (round.V().length() <= kNegligibleLength) return MakeCurve(EdgeOnLine(round, round.U()));
    const AcGeVector3d normal = round.Normal();
    if (!round.IsCircular()) {
        return std::make_unique<AcDbEllipse>(round.Origin(), normal, round.U(), round.V().length() / round.Radius(),
                                             round.From(), round.To());
    }
    if (round.IsFullTurn()) return std::make_unique<AcDbCircle>(round.Origin(), normal, round.Radius());
    // An arc entity measures its angles from the object axes, whereas the segment measures from U.
    // With U at 90 degrees, a segment from 0 to 45 becomes an arc from 90 to 135.
    const double start = ObjectAxes(normal).AngleOf(round.U()) + round.From();
    return std::make_unique<AcDbArc>(round.Origin(), normal, round.Radius(), start, start + round.Span());
}

AcGeVector3d SegmentedCurve::UnitOrZ(const AcGeVector3d& normal) {
    // The usual normal, which dividing by its length leaves as it is, the signs of its zeros included.
    if (normal.x == 0 && normal.y == 0 && normal.z == 1) return normal;
    // A vector of next to no length has no direction to keep, so Z stands in for it. `setNormal`
    // refuses such a vector instead.
    return normal.length() > kNegligibleLength ? normal.normal() : AcGeVector3d::kZAxis;
}

Acad::ErrorStatus SegmentedCurve::setNormal(const AcGeVector3d& normal) {
    if (normal.length() <= kNegligibleLength) return Acad::eInvalidInput;
    assertWriteEnabled();
    normal_ = normal.normal();
    return Acad::eOk;
}

// Parameters

double SegmentedCurve::CurveParam(const Place& place) const {
    if (!CountsVertices()) return place.param;
    const GeSegment& segment = place.segment;
    // With counted vertices, the parameter is the index plus the fraction of the segment covered:
    // parameter 1 on segment 2, which runs from 0 to 4, gives 2.25. A segment without length has
    // no span to divide by and answers its index.
    return place.index + (segment.IsPoint() ? 0 : (place.param - segment.From()) / segment.Span());
}

double SegmentedCurve::SegmentParam(int index, const GeSegment& segment, double param) const {
    // The inverse of `CurveParam`: 2.25 on a segment 2 that runs from 0 to 4 gives 1. The value is
    // not clamped, and `extend` uses that to reach past the ends.
    return CountsVertices() ? segment.From() + (param - index) * segment.Span() : param;
}

std::optional<SegmentedCurve::Place> SegmentedCurve::Locate(double param) const {
    if (!CountsVertices()) {
        const GeSegment segment = SegmentAt(0);
        const auto within = segment.Within(param, PointTolerance());
        return within ? std::optional(Place{0, segment, *within}) : std::nullopt;
    }
    constexpr double kSlack = 1e-9;
    double end = 0;
    // Put as a negated "within range" so that a NaN, which fails every comparison, is refused too.
    // A parameter just outside, by rounding, is let in and then clamped.
    if (getEndParam(end) != Acad::eOk || !(param >= -kSlack && param <= end + kSlack)) return std::nullopt;
    param = std::clamp(param, 0.0, end);
    // A whole number belongs to the segment that starts there, but the end parameter has none:
    // with 3 segments, 3.0 becomes the end of segment 2.
    const int index = std::min(static_cast<int>(param), SegmentCount() - 1);
    const GeSegment segment = SegmentAt(index);
    return Place{index, segment, SegmentParam(index, segment, param)};
}

Acad::ErrorStatus SegmentedCurve::Refusal() const {
    // Tells a curve that has no geometry at all from a bad argument to one that has.
    return SegmentCount() == 0 ? Acad::eDegenerateGeometry : Acad::eInvalidInput;
}

bool SegmentedCurve::isClosed() const {
    return SegmentAt(0).IsFullTurn();
}

Acad::ErrorStatus SegmentedCurve::getStartParam(double& param) const {
    if (SegmentCount() == 0) return Refusal();
    param = SegmentAt(0).From();
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getEndParam(double& param) const {
    const double end = SegmentAt(0).To();
    if (end == kInfinity) return Acad::eNotApplicable;
    param = end;
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getPointAtParam(double param, AcGePoint3d& point) const {
    const auto place = Locate(param);
    if (!place) return Refusal();
    point = place->Point();
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const auto place = Nearest(point, AcGeVector3d::kIdentity, false);
    // `Nearest` finds a place for points off the curve as well, so the place has to be compared
    // with the point before its parameter is given out.
    if (!place || place->Point() != point) return Refusal();
    param = CurveParam(*place);
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getDistAtParam(double param, double& distance) const {
    const auto place = Locate(param);
    if (!place) return Refusal();
    distance = 0;
    for (int i = 0; i < place->index; ++i) distance += SegmentAt(i).Length();
    distance += place->segment.LengthTo(place->param);
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getParamAtDist(double distance, double& param) const {
    if (distance < -PointTolerance()) return Refusal();
    for (int i = 0, count = SegmentCount(); i < count; ++i) {
        const GeSegment segment = SegmentAt(i);
        const double length = segment.Length();
        // The distance left over is carried from segment to segment: with lengths 2 and 3, a
        // distance of 3.5 leaves 1.5 along the second. The tolerance applies to the last segment
        // alone, where there is no next one to go on to.
        if (distance <= length + (i + 1 == count ? PointTolerance() : 0)) {
            // At the full length the end parameter is taken as it is, which spares it the rounding
            // of working back from a length. A distance slightly below 0 counts as 0.
            const double along = distance >= length ? segment.To() : segment.ParamAtLength(std::max(distance, 0.0));
            param = CurveParam({i, segment, along});
            return Acad::eOk;
        }
        distance -= length;
    }
    return Refusal();
}

Acad::ErrorStatus SegmentedCurve::getFirstDeriv(double param, AcGeVector3d& derivative) const {
    auto place = Locate(param);
    if (!place) return Refusal();
    // A repeated vertex has the direction in which the curve goes on, or else that in which it arrived.
    const int last = EndIndex(false);
    // Steps onwards while a segment with a length still lies ahead, else goes back to the end of
    // the last one. If no segment has a length, `EndIndex` answers 0 and the loop stops there.
    while (place->segment.IsPoint() && place->index != last) {
        const bool onwards = place->index < last;
        place->index = onwards ? place->index + 1 : last;
        place->segment = SegmentAt(place->index);
        place->param = onwards ? place->segment.From() : place->segment.To();
    }
    // A polyline's parameter crosses a whole segment in one unit, so the segment's own derivative
    // is multiplied by its span.
    derivative = place->segment.Derivative(place->param) * (CountsVertices() ? place->segment.Span() : 1);
    return Acad::eOk;
}

// Nearest points and snaps

int SegmentedCurve::EndIndex(bool atStart) const {
    // Finds the outermost segment that has a length, counting from the chosen end, since repeated
    // vertices have no direction to extend. The loop stops one short: the segment left over is the
    // answer whether it has a length or not. The curve has to have at least one segment.
    const int count = SegmentCount();
    for (int i = 0; i < count - 1; ++i) {
        const int index = atStart ? i : count - 1 - i;
        if (!SegmentAt(index).IsPoint()) return index;
    }
    return atStart ? count - 1 : 0;
}

GeSegment SegmentedCurve::Reach(int index, bool extend) const {
    const GeSegment segment = SegmentAt(index);
    // A closed curve has no ends to extend, and a point has no direction.
    if (!extend || isClosed() || segment.IsPoint()) return segment;
    const bool first = index == EndIndex(true);
    const bool last = index == EndIndex(false);
    if (!segment.IsStraight()) return first || last ? segment.Extended() : segment;
    // Only the outer ends are opened: the first segment of three runs on backwards, the last runs
    // on forwards and the middle one stays as it is. A lone line is opened at both ends.
    return segment.Between(first ? -kInfinity : segment.From(), last ? kInfinity : segment.To());
}

std::optional<SegmentedCurve::Place> SegmentedCurve::Nearest(const AcGePoint3d& point, const AcGeVector3d& direction,
                                                             bool extend) const {
    // A zero direction asks for the nearest point in space; any other measures distances as seen
    // along that direction.
    const bool inSpace = direction.lengthSqrd() == 0;
    std::optional<Place> best;
    double least = kInfinity;
    for (int i = 0, count = SegmentCount(); i < count; ++i) {
        Place place{i, Reach(i, extend)};
        place.param = inSpace ? place.segment.ClosestParam(point) : place.segment.ClosestParam(point, direction);
        // Of places equally near, to within rounding, the earliest wins: a closed curve's start is not its end.
        const double distance = (place.Point() - point).orthoProject(direction).length();
        if (distance < least - kNegligibleLength) {
            least = distance;
            best = place;
        }
    }
    return best;
}

Acad::ErrorStatus SegmentedCurve::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const {
    return getClosestPointTo(given, AcGeVector3d::kIdentity, closest, extend);
}

Acad::ErrorStatus SegmentedCurve::getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction,
                                                    AcGePoint3d& closest, bool extend) const {
    const auto place = Nearest(given, direction, extend);
    if (!place) return Refusal();
    closest = place->Point();
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                                    const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                                                    AcGePoint3dArray& points, AcDbIntArray&) const {
    // Snaps that the caller already holds are not compared, but a corner shared by two segments is
    // added once.
    const int firstNew = points.length();
    if (mode != AcDb::kOsModeNear && mode != AcDb::kOsModePerp && mode != AcDb::kOsModeTan) {
        for (int i = 0, count = SegmentCount(); i < count; ++i) {
            for (const AcGePoint3d& snap : FixedSnaps(SegmentAt(i), mode)) AppendOnce(snap, firstNew, points);
        }
        return Acad::eOk;
    }

    // The third row of the view transform is the view's own Z axis in world coordinates, which is
    // the line of sight.
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    const auto picked = Nearest(pickPoint, view, false);
    if (!picked) return Acad::eOk;
    const GeSegment& segment = picked->segment;
    if (mode == AcDb::kOsModeNear) {
        points.append(picked->Point());
    } else if (mode == AcDb::kOsModePerp && segment.IsStraight()) {
        // The foot of the perpendicular is sought on the whole line, so it may lie beyond the ends
        // of the segment.
        points.append(segment.Extended().ClosestPoint(lastPoint));
    } else {
        const bool tangent = mode == AcDb::kOsModeTan;
        for (const double param : tangent ? segment.TangentsFrom(lastPoint) : segment.PerpendicularsFrom(lastPoint)) {
            points.append(segment.PointAt(param));
        }
    }
    return Acad::eOk;
}

// Measures

Acad::ErrorStatus SegmentedCurve::getArea(double& area) const {
    if (SegmentCount() == 0) return Refusal();
    // Adds up triangles from the first point to each chord, plus the area between each arc and its
    // chord. For the unit square from (0, 0) the triangles give 0, 1/2, 1/2 and 0, in all 1. An
    // open curve is measured as though a straight line closed it.
    const AcGePoint3d hub = SegmentAt(0).Start();
    AcGeVector3d sum;
    for (int i = 0, count = SegmentCount(); i < count; ++i) {
        const GeSegment segment = SegmentAt(i);
        sum += (segment.Start() - hub).crossProduct(segment.End() - hub) / 2 + segment.AreaOverChord();
    }
    // The sum is a vector, so parts that turn opposite ways cancel, and its length is the same for
    // either direction of travel.
    area = sum.length();
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    if (SegmentCount() == 0) return Refusal();
    const GeSegment first = SegmentAt(0);
    // A lone straight segment lies in many planes and is reported as linear. A polyline reports
    // its own plane even when its segments are straight.
    const bool linear = first.IsStraight() && !CountsVertices();
    planarity = linear ? AcDb::kLinear : AcDb::kPlanar;
    // For a line, the normal is first made square to the line. If the line runs along the normal
    // nothing is left of it, and the next step falls back on some perpendicular of the line.
    plane.set(first.Start(), linear ? normal_.orthoProject(first.U()) : normal_);
    if (!plane.isValid()) plane.set(first.Start(), first.U().perpVector());
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents box;
    for (int i = 0, count = SegmentCount(); i < count; ++i) {
        if (!Widen(box, SegmentAt(i))) return Acad::eInvalidExtents;
    }
    return AnswerExtents(box, extents);
}

bool SegmentedCurve::Widen(AcDbExtents& box, const GeSegment& segment) {
    if (segment.To() == kInfinity) return false;
    box.addPoint(segment.Start());
    box.addPoint(segment.End());
    // A straight segment reaches furthest along any axis at its ends.
    if (segment.IsStraight()) return true;
    for (const AcGeVector3d& axis : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis}) {
        // The furthest points of an arc may lie between its ends, so the extremes along the three
        // world axes are added as well.
        for (const double param : segment.ExtremesAlong(axis)) box.addPoint(segment.PointAt(param));
    }
    return true;
}

Acad::ErrorStatus SegmentedCurve::AnswerExtents(const AcDbExtents& box, AcDbExtents& extents) {
    // A box that took in no point is not valid, which is the case for a curve without segments.
    // `extents` is then left as it was.
    if (!box.isValid()) return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

// New curves

void SegmentedCurve::HandOut(std::unique_ptr<AcDbCurve> curve, AcDbVoidPtrArray& curves) const {
    curve->setPropertiesFrom(this);
    // `MakeCurve` hands a line just its two ends, so the normal has to be given to it here. Round
    // curves got theirs from the segment.
    if (AcDbLine* line = AcDbLine::cast(curve.get())) line->setNormal(normal_);
    // The array holds untyped pointers, so the curve is stored as an `AcDbEntity*`, and a reader
    // has to cast back to that same type. The caller owns the curve from here on.
    curves.append(static_cast<AcDbEntity*>(curve.release()));
}

Acad::ErrorStatus SegmentedCurve::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
    return getOffsetCurvesGivenPlaneNormal(normal_, distance, curves);
}

Acad::ErrorStatus SegmentedCurve::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                                  AcDbVoidPtrArray& curves) const {
    const auto offset = SegmentAt(0).Offset(distance, normal);
    if (!offset) return Acad::eInvalidInput;
    HandOut(MakeCurve(*offset), curves);
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getSpline(AcDbSpline*& spline) const {
    std::vector<GeSegment> segments;
    for (int i = 0; i < SegmentCount(); ++i) segments.push_back(SegmentAt(i));
    if (segments.empty()) return Acad::eDegenerateGeometry;
    // `made` owns the spline until the release below, so the refusal leaks nothing and leaves
    // `spline` untouched.
    std::unique_ptr<AcDbSpline> made = SplineThrough(segments, isClosed());
    if (!made) return Acad::eNotApplicable;
    made->setPropertiesFrom(this);
    made->setNormal(normal_);
    spline = made.release();
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                                    AcDbCurve*& projected) const {
    // A direction that runs along the plane never meets it, so there is nothing to project onto.
    if (std::abs(plane.normal().dotProduct(direction.normal())) <= kNegligibleAngle) return Acad::eInvalidInput;
    AcDbEntity* copy = nullptr;
    const Acad::ErrorStatus status = getTransformedCopy(AcGeMatrix3d::projection(plane, direction), copy);
    if (status == Acad::eOk) projected = AcDbCurve::cast(copy);
    return status;
}

std::unique_ptr<AcDbCurve> SegmentedCurve::Piece(double from, double to) const {
    return MakeCurve(SegmentAt(0).Between(from, to));
}

Acad::ErrorStatus SegmentedCurve::getSplitCurves(const AcArray<double>& params, AcDbVoidPtrArray& pieces) const {
    struct Cut {
        double param = 0;
        double distance = 0;
    };
    Cut start;
    // A curve without an end parameter, such as a ray, keeps these infinite values, and its last
    // piece runs on without end.
    Cut end{kInfinity, kInfinity};
    if (params.isEmpty() || getStartParam(start.param) != Acad::eOk) return Refusal();
    if (getEndParam(end.param) == Acad::eOk) getDistAtParam(end.param, end.distance);
    if (end.distance <= PointTolerance()) return Acad::eDegenerateGeometry;

    const bool closed = isClosed();
    std::vector<Cut> cuts;
    // An open curve has its start as the first boundary. A closed one has no such boundary, and
    // its pieces run from cut to cut.
    if (!closed) cuts.push_back(start);
    for (const double param : params) {
        const auto place = Locate(param);
        if (!place) return Refusal();
        Cut cut{CurveParam(*place)};
        getDistAtParam(cut.param, cut.distance);
        const bool atAnEnd = cut.distance <= PointTolerance() || cut.distance >= end.distance - PointTolerance();
        // A cut at either end becomes a cut at the start. On an open curve it then merges with the
        // boundary there; on a closed one both sides of the seam become one cut.
        cuts.push_back(atAnEnd ? start : cut);
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.param < b.param; });
    // Compared by distance along the curve, since a small step in the parameter may be a long way
    // on a long segment. `std::unique` looks at neighbours only, so the cuts have to be sorted
    // first.
    const auto coincide = [](const Cut& a, const Cut& b) { return b.distance - a.distance <= PointTolerance(); };
    cuts.erase(std::unique(cuts.begin(), cuts.end(), coincide), cuts.end());
    // One cut opens a polyline, but leaves a circle a circle.
    if (closed && cuts.size() == 1 && !CountsVertices()) return Acad::eInvalidInput;

    // On a closed curve the last piece runs over the seam back to the first cut. A closed polyline
    // of 4 vertices cut at 1 and 3 gives the pieces 1 to 3 and 3 to 5, and `Piece` wraps the
    // indices.
    cuts.push_back(closed ? Cut{cuts.front().param + (end.param - start.param)} : end);
    for (std::size_t i = 1; i < cuts.size(); ++i) HandOut(Piece(cuts[i - 1].param, cuts[i].param), pieces);
    return Acad::eOk;
}

// Edits

Acad::ErrorStatus SegmentedCurve::Lengthen(bool atStart, double segmentParam) {
    const int index = EndIndex(atStart);
    const GeSegment segment = SegmentAt(index);
    const GeSegment longer =
        atStart ? segment.Between(segmentParam, segment.To()) : segment.Between(segment.From(), segmentParam);
    const bool grows = atStart ? segmentParam < segment.From() : segmentParam > segment.To();
    // Everything is checked before `SetSegment`, so a refusal changes nothing. An arc may not grow
    // into a full turn, which would leave it without ends.
    if (!grows || !std::isfinite(segmentParam) || segment.IsPoint() || longer.IsFullTurn()) return Acad::eInvalidInput;
    return SetSegment(index, longer) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus SegmentedCurve::extend(double newParam) {
    double start = 0;
    if (getStartParam(start) != Acad::eOk || isClosed()) return Refusal();
    // A parameter before the start extends the start; any other is meant for the end, and
    // `Lengthen` refuses it unless it lies beyond. `Locate` would not do here, as it turns away
    // parameters outside the curve.
    const bool atStart = newParam < start;
    const int index = EndIndex(atStart);
    return Lengthen(atStart, SegmentParam(index, SegmentAt(index), newParam));
}

Acad::ErrorStatus SegmentedCurve::extend(bool extendStart, const AcGePoint3d& toPoint) {
    if (SegmentCount() == 0 || isClosed()) return Refusal();
    const GeSegment segment = SegmentAt(EndIndex(extendStart));
    const double param = segment.Extended().ClosestParam(toPoint);
    // To grow backwards an arc needs a parameter below its start, which is the same point one turn
    // earlier. For an arc from 0 to 90 degrees, a point at 300 is reached at -60.
    return Lengthen(extendStart, extendStart && !segment.IsStraight() ? param - kTwoPi : param);
}

GeSegment SegmentedCurve::Image(const AcGeMatrix3d& matrix) const {
    const GeSegment image = SegmentAt(0).Transformed(matrix);
    if (image.IsStraight() || matrix.isSingular() || matrix.det() > 0) return image;
    // A mirrored arc is run backwards rather than turned over, so that what lay in plan still faces up.
    return GeSegment::Arc(image.Origin(), image.U(), -image.V(), -image.To(), -image.From());
}

Acad::ErrorStatus SegmentedCurve::subTransformBy(const AcGeMatrix3d& matrix) {
    const GeSegment image = Image(matrix);
    if (!SetSegment(0, image)) return Acad::eCannotScaleNonUniformly;
    // A straight segment says nothing about the normal, so it is transformed separately. `UnitOrZ`
    // also covers a projection that flattens it to nothing.
    if (image.IsStraight()) normal_ = UnitOrZ(matrix * normal_);
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const {
    // The copy may be of another class than this curve, since `MakeCurve` goes by the shape of the
    // image: a circle scaled unevenly comes back as an ellipse. `subTransformBy` has to keep the
    // class and may refuse instead.
    std::unique_ptr<AcDbCurve> curve = MakeCurve(Image(matrix));
    curve->setPropertiesFrom(this);
    if (AcDbLine* line = AcDbLine::cast(curve.get())) line->setNormal(matrix * normal_);
    copy = curve.release();
    return Acad::eOk;
}

// Intersections

void SegmentedCurve::AppendCrossings(const SegmentedCurve& other, AcDb::Intersect type, const AcGeVector3d* direction,
                                     AcGePoint3dArray& points) const {
    const bool extendThis = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
    const bool extendOther = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
    const int firstNew = points.length();
    for (int i = 0, count = SegmentCount(); i < count; ++i) {
        const GeSegment mine = Reach(i, extendThis);
        for (int j = 0, otherCount = other.SegmentCount(); j < otherCount; ++j) {
            const GeSegment theirs = other.Reach(j, extendOther);
            const Crossings crossings =
                direction ? IntersectSeenAlong(mine, theirs, *direction) : Intersect(mine, theirs);
            // The point is taken from this curve's segment, which matters when the two merely
            // appear to cross along `direction`. A crossing at a shared vertex is found on both
            // segments but added once.
            for (const Crossing& crossing : crossings) AppendOnce(mine.PointAt(crossing.onFirst), firstNew, points);
        }
    }
}

Acad::ErrorStatus SegmentedCurve::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                   AcGePoint3dArray& points, int thisMarker, int otherMarker) const {
    if (!other) return Acad::eNullObjectPointer;
    const auto* curve = dynamic_cast<const SegmentedCurve*>(other);
    // An entity that is not made of segments does the work itself, with the extension type and the
    // markers exchanged to suit.
    if (!curve) return other->intersectWith(this, Swapped(type), points, otherMarker, thisMarker);
    AppendCrossings(*curve, type, nullptr, points);
    return Acad::eOk;
}

Acad::ErrorStatus SegmentedCurve::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                   const AcGePlane& projection, AcGePoint3dArray& points,
                                                   int thisMarker, int otherMarker) const {
    if (!other) return Acad::eNullObjectPointer;
    if (!projection.isValid()) return Acad::eInvalidInput;
    const AcGeVector3d direction = projection.normal();
    if (const auto* curve = dynamic_cast<const SegmentedCurve*>(other)) {
        AppendCrossings(*curve, type, &direction, points);
        return Acad::eOk;
    }
    AcGePoint3dArray onOther;
    const auto status = other->intersectWith(this, Swapped(type), projection, onOther, otherMarker, thisMarker);
    for (const AcGePoint3d& point : onOther) {
        // The other entity answers with points of its own, so each is carried along the direction
        // onto this curve. The curve is extended here so that crossings beyond its ends find their
        // place as well.
        if (const auto place = Nearest(point, direction, true)) points.append(place->Point());
    }
    return status;
}

// Filing

Acad::ErrorStatus SegmentedCurve::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readVector3d(&normal_);
    // A sound normal is left bit for bit as it was written.
    if (std::abs(normal_.length() - 1) > kNegligibleLength) normal_ = UnitOrZ(normal_);
    return filer->readDouble(&thickness_);
}

Acad::ErrorStatus SegmentedCurve::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbCurve::dwgOutFields(filer);
    filer->writeVector3d(normal_);
    return filer->writeDouble(thickness_);
}

void SegmentedCurve::ReadExtrusion(AcDbDxfFiler* filer, const AcDbDxfItem& item) {
    if (item.code == kThicknessCode) {
        thickness_ = item.real;
    } else if (item.code == kNormalCode) {
        normal_ = UnitOrZ(item.vector());
    } else {
        // Derived readers pass on the codes they do not handle themselves, so what is unknown here
        // too ends up with the filer.
        filer->passOverItem();
    }
}

void SegmentedCurve::WriteExtrusion(AcDbDxfFiler* filer) const {
    if (thickness_ != 0) filer->writeDouble(kThicknessCode, thickness_);
    // A zero thickness and a Z normal are left out. The zero tolerance demands an exact match, so
    // a normal that is tilted ever so slightly is still written.
    if (!normal_.isEqualTo(AcGeVector3d::kZAxis, AcGeTol(0))) filer->writeVector3d(kNormalCode, normal_);
}
