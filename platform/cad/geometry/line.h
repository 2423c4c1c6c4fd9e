// Straight lines: unbounded (`AcGeLine3d`) and between two points (`AcGeLineSeg3d`).
//
// The parameter is the distance from the first point. A line without a direction is that one point: it meets nothing
// and is parallel to nothing. A query that answers false leaves its outputs untouched.
#pragma once

#include "cad/geometry/segment.h"

class AcGeLinearEnt3d {
public:
    AcGePoint3d pointOnLine() const { return segment_.Origin(); }
    /// A unit vector.
    AcGeVector3d direction() const { return segment_.U(); }
    const GeSegment& segment() const { return segment_; }

    AcGePoint3d evalPoint(double param) const { return segment_.PointAt(param); }
    double paramOf(const AcGePoint3d& point) const { return segment_.ClosestParam(point); }
    AcGePoint3d closestPointTo(const AcGePoint3d& point) const { return segment_.ClosestPoint(point); }
    double distanceTo(const AcGePoint3d& point) const { return closestPointTo(point).distanceTo(point); }

    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(double param, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    /// False for skew, parallel and coincident lines.
    bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    /// The point of each line at which they cross when seen along `direction`.
    bool projIntersectWith(const AcGeLinearEnt3d& other, const AcGeVector3d& direction, AcGePoint3d& onThis,
                           AcGePoint3d& onOther, const AcGeTol& tol = AcGeContext::gTol) const;

protected:
    explicit AcGeLinearEnt3d(const GeSegment& segment) : segment_(segment) {}

private:
    GeSegment segment_;
};

class AcGeLine3d : public AcGeLinearEnt3d {
public:
    /// The X axis.
    AcGeLine3d() : AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction)
        : AcGeLinearEnt3d(GeSegment::Ray(point, direction).Extended()) {}
    AcGeLine3d(const AcGePoint3d& first, const AcGePoint3d& second) : AcGeLine3d(first, second - first) {}

    AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& direction) { return *this = {point, direction}; }
    AcGeLine3d& set(const AcGePoint3d& first, const AcGePoint3d& second) { return *this = {first, second}; }
};

class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d() : AcGeLinearEnt3d(GeSegment()) {}
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(GeSegment::Line(start, end)) {}

    AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end) { return *this = {start, end}; }

    AcGePoint3d startPoint() const { return segment().Start(); }
    AcGePoint3d endPoint() const { return segment().End(); }
    AcGePoint3d midPoint() const { return Midpoint(startPoint(), endPoint()); }
    double length() const { return segment().Length(); }
};
