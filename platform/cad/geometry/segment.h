// One piece of curve, straight or round, as a plain value. All the host's curve mathematics is written once, for this
// type; the lines and arcs of the geometry library and the curve entities are thin layers over it.
//
// A straight segment's parameter is the distance from its origin, and its range may be infinite. A round one is
// centre + u·cos t + v·sin t, which is a circular arc when u and v are perpendicular and equally long and an elliptical
// one otherwise, so that any affine image of a segment, a projection included, is again a segment.
#pragma once

#include <array>
#include <optional>

#include "cad/geometry/point.h"

/// The few answers that a question about segments has, held without allocating.
template <class T>
class AtMostFour {
public:
    void Add(const T& value) {
        if (size_ < 4) values_[size_++] = value;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](int i) const { return values_[i]; }
    const T* begin() const { return values_.data(); }
    const T* end() const { return values_.data() + size_; }

private:
    std::array<T, 4> values_{};
    int size_ = 0;
};

class GeSegment {
public:
    /// A straight segment of no length, at the origin.
    GeSegment() = default;

    static GeSegment Line(const AcGePoint3d& start, const AcGePoint3d& end);
    /// `Line(start, end).Transformed(matrix).Flattened(AcGeVector3d::kZAxis)`, to the bit but for the sign of a NaN,
    /// worked out without the segments in between: a crossing selection sees every line that it is drawn this way.
    static GeSegment FlatLine(const AcGePoint3d& start, const AcGePoint3d& end, const AcGeMatrix3d& matrix);
    static GeSegment Ray(const AcGePoint3d& start, const AcGeVector3d& direction);
    /// Runs from u towards v; `from` is no greater than `to`.
    static GeSegment Arc(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v, double from,
                         double to);
    /// A polyline's segment. The bulge is tan(sweep / 4), positive when counter-clockwise about `normal`.
    static GeSegment Bulged(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGeVector3d& normal);
    /// The circular arc from `start` by `through` to `end`, its parameter running from 0. None for collinear points.
    static std::optional<GeSegment> Through(const AcGePoint3d& start, const AcGePoint3d& through,
                                            const AcGePoint3d& end);

    bool IsStraight() const { return kind_ == Kind::kStraight; }
    bool IsCircular() const { return kind_ == Kind::kCircular; }
    /// No extent at all, to within rounding.
    bool IsPoint() const;
    bool IsFullTurn() const;

    double From() const { return from_; }
    double To() const { return to_; }
    double Span() const { return to_ - from_; }
    /// For an infinite range, the origin stands in for the missing end.
    const AcGePoint3d& Start() const { return start_; }
    const AcGePoint3d& End() const { return end_; }
    AcGePoint3d Middle() const { return PointAt((from_ + to_) / 2); }

    /// The point at parameter 0 of a straight segment, the centre of a round one.
    const AcGePoint3d& Origin() const { return origin_; }
    /// A straight segment's unit direction; a round one's radius at parameter 0.
    const AcGeVector3d& U() const { return u_; }
    /// A round segment's radius at parameter π/2.
    const AcGeVector3d& V() const { return v_; }
    double Radius() const { return u_.length(); }
    /// The unit axis about which a round segment runs counter-clockwise; zero for a straight one.
    AcGeVector3d Normal() const { return u_.normal().crossProduct(v_.normal()).normal(); }
    /// The bulge with which a polyline of this normal holds the segment.
    double Bulge(const AcGeVector3d& normal) const;

    /// These five take parameters beyond the range too.
    AcGePoint3d PointAt(double param) const;
    AcGeVector3d Derivative(double param) const;
    AcGeVector3d SecondDerivative(double param) const;
    double LengthTo(double param) const;
    double ParamAtLength(double length) const;
    double Length() const { return LengthTo(to_); }

    /// Between the segment and its chord, as a vector along `Normal`.
    AcGeVector3d AreaOverChord() const;
    /// The parameters, beside the two ends, at which the segment reaches furthest along `axis` or against it.
    AtMostFour<double> ExtremesAlong(const AcGeVector3d& axis) const;

    /// The parameter within the range that `param` stands for, whole turns aside and allowing `slack` of length past
    /// either end. None when it lies further out.
    std::optional<double> Within(double param, double slack) const;
    /// The parameter of the segment's nearest point.
    double ClosestParam(const AcGePoint3d& point) const;
    /// The same, as seen along `direction`.
    double ClosestParam(const AcGePoint3d& point, const AcGeVector3d& direction) const;
    AcGePoint3d ClosestPoint(const AcGePoint3d& point) const { return PointAt(ClosestParam(point)); }
    /// None when the point is further than `tolerance` from the segment.
    std::optional<double> ParamOf(const AcGePoint3d& point, double tolerance) const;
    /// Where a line from `point` meets the segment at a right angle, and where one touches it.
    AtMostFour<double> PerpendicularsFrom(const AcGePoint3d& point) const;
    AtMostFour<double> TangentsFrom(const AcGePoint3d& point) const;

    /// The same line or ellipse over another range.
    GeSegment Between(double from, double to) const;
    /// The whole line, or the whole turn from the same start.
    GeSegment Extended() const;
    /// A round segment keeps its parameters; a straight one's are scaled with its length.
    GeSegment Transformed(const AcGeMatrix3d& matrix) const;
    /// Projected along `direction` onto the plane through the world's origin; the parameters follow as above.
    GeSegment Flattened(const AcGeVector3d& direction) const;
    /// The same round segment with u its major and v its minor half axis; the parameters shift to suit.
    GeSegment OnPrincipalAxes() const;
    /// Moved to the right of travel seen from `normal`. None for an ellipse, a point, a line along the normal, or an
    /// arc that would shrink to its centre.
    std::optional<GeSegment> Offset(double distance, const AcGeVector3d& normal) const;

private:
    enum class Kind { kStraight, kCircular, kElliptical };

    AcGePoint3d Evaluate(double param) const;
    template <class PointMap, class VectorMap>
    GeSegment Mapped(PointMap mapPoint, VectorMap mapVector) const;

    AcGePoint3d origin_;
    AcGeVector3d u_;
    AcGeVector3d v_;
    double from_ = 0;
    double to_ = 0;
    // Kept as given, so that the ends of neighbouring segments stay identical.
    AcGePoint3d start_;
    AcGePoint3d end_;
    Kind kind_ = Kind::kStraight;
};
