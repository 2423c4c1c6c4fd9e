// The kernel's geometric values: lines, arcs, circles, and chains of segments.
//
// Points are in space. A bulge is the tangent of a quarter of the sweep, positive when the arc runs counter-clockwise
// seen from the world's Z axis.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "cad/geometry/point.h"

using TADSGePoint3d = AcGePoint3d;

struct QXGeLine {
    AcGePoint3d start;
    AcGePoint3d end;
};

class QXGeCircle {
public:
    /// The circle through three points. False, and nothing changes, when they are collinear.
    bool Set(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third);

    const AcGePoint3d& Center() const { return center_; }
    double Radius() const { return radius_; }

private:
    AcGePoint3d center_;
    double radius_ = 0;
};

/// The arc from a start through a second point to an end. Collinear points stand for the chord.
struct QXGeArc {
    AcGePoint3d start;
    AcGePoint3d through;
    AcGePoint3d end;

    AcGePoint3d Center() const;
    /// Halfway along the arc.
    AcGePoint3d MidPoint() const;
};

/// A line, or an arc in a horizontal plane.
class QXGeCurveSegment {
public:
    QXGeCurveSegment() = default;
    QXGeCurveSegment(const AcGePoint3d& start, const AcGePoint3d& end, double bulge = 0)
        : start_(start), end_(end), bulge_(bulge) {}

    void SetLine(const AcGePoint3d& start, const AcGePoint3d& end) { *this = {start, end}; }
    void SetArc(const AcGePoint3d& start, const AcGePoint3d& end, double sweep) {
        *this = {start, end, std::tan(sweep / 4)};
    }

    const AcGePoint3d& StartPoint() const { return start_; }
    const AcGePoint3d& EndPoint() const { return end_; }
    double Bulge() const { return bulge_; }
    /// Signed like the bulge.
    double Sweep() const { return 4 * std::atan(bulge_); }
    bool IsArc() const;
    /// Of an arc.
    AcGePoint3d Center() const;
    /// The start at 0 and the end at 1.
    AcGePoint3d PointAt(double fraction) const;
    AcGePoint3d MidPoint() const { return PointAt(0.5); }

private:
    AcGePoint3d start_;
    AcGePoint3d end_;
    double bulge_ = 0;
};

/// A plane chain of nodes, each with the bulge of the segment that leaves it.
class QXGePoly2D {
public:
    struct Node {
        AcGePoint3d point;
        double bulge = 0;
    };

    QXGePoly2D() = default;
    /// The closed polygon with these corners.
    explicit QXGePoly2D(std::span<const AcGePoint3d> corners);
    QXGePoly2D(std::initializer_list<AcGePoint3d> corners) : QXGePoly2D(std::span(corners.begin(), corners.size())) {}

    void AppendNode(const AcGePoint3d& point, double bulge = 0) { nodes_.push_back({point, bulge}); }
    void SetClosed(bool closed = true) { closed_ = closed; }

    bool IsClosed() const { return closed_; }
    int Length() const { return static_cast<int>(nodes_.size()); }
    /// True for a chain without nodes.
    bool operator!() const { return nodes_.empty(); }
    const Node& operator[](int index) const { return nodes_.at(static_cast<std::size_t>(index)); }
    const std::vector<Node>& Nodes() const { return nodes_; }

    /// The closing segment included.
    std::vector<QXGeCurveSegment> Segments() const;
    /// The nodes, and between them points along each arc.
    std::vector<AcGePoint3d> Points() const;

private:
    std::vector<Node> nodes_;
    bool closed_ = false;
};

/// The normal of a polygon whose corners run counter-clockwise about it, as long as twice its area.
AcGeVector3d AreaNormal(std::span<const AcGePoint3d> corners);
