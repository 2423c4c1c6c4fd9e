// Circles and circular arcs. An arc runs counter-clockwise about its normal; its angles are measured from `refVec`.
#pragma once

#include "cad/geometry/angles.h"
#include "cad/geometry/segment.h"

class AcGeLinearEnt3d;

class AcGeCircArc3d {
public:
    /// The unit circle in the XY plane.
    AcGeCircArc3d() : AcGeCircArc3d(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1) {}
    /// A full circle that starts at `normal.perpVector()`.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : AcGeCircArc3d(center, normal, normal.perpVector(), radius) {}
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                  double startAngle = 0, double endAngle = kTwoPi);
    /// Starts at angle 0 and ends at its sweep. Collinear points give an invalid arc: the point `start`, with no
    /// radius, sweep or normal.
    AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end);

    AcGeCircArc3d& set(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end) {
        return *this = {start, through, end};
    }

    bool isValid() const { return !segment_.IsPoint(); }
    AcGePoint3d center() const { return segment_.Origin(); }
    double radius() const { return segment_.Radius(); }
    AcGeVector3d normal() const { return segment_.Normal(); }
    AcGeVector3d refVec() const { return segment_.U().normal(); }
    double startAng() const { return segment_.From(); }
    double endAng() const { return segment_.To(); }
    /// The end angle less the start angle.
    double sweep() const { return segment_.Span(); }
    double length() const { return segment_.Length(); }
    AcGePoint3d startPoint() const { return segment_.Start(); }
    AcGePoint3d endPoint() const { return segment_.End(); }
    AcGePoint3d midPoint() const { return segment_.Middle(); }
    const GeSegment& segment() const { return segment_; }

    AcGePoint3d evalPoint(double angle) const { return segment_.PointAt(angle); }
    double paramOf(const AcGePoint3d& point) const { return segment_.ClosestParam(point); }
    AcGePoint3d closestPointTo(const AcGePoint3d& point) const { return segment_.ClosestPoint(point); }
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

    /// Replaces `points` by `count` evenly spaced points, both ends among them.
    void getSamplePoints(int count, AcGePoint3dArray& points) const;

    /// Sets `count` and that many of the two points, in the order of the line. False when there is none.
    bool intersectWith(const AcGeLinearEnt3d& line, int& count, AcGePoint3d& first, AcGePoint3d& second,
                       const AcGeTol& tol = AcGeContext::gTol) const;

private:
    GeSegment segment_;
};

/// An arc through three points of the plane, of which only the sense is asked.
class AcGeCircArc2d {
public:
    AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& through, const AcGePoint2d& end);

    /// False for collinear points.
    bool isClockWise() const { return clockwise_; }

private:
    bool clockwise_;
};
