/*
 * Works out centres and points of arcs, and takes chains of nodes apart into segments and points.
 * Arcs through three points are left to the geometry library, while bulge arcs are solved here
 * from chord and bulge. A chain's points come from its segments, each of which turns its start
 * about its centre.
 */
#include "kernel/shapes.h"

#include "cad/geometry/circular_arc.h"
#include "kernel/globals.h"

namespace {

/// The turn of each chord that stands for a piece of an arc.
constexpr double kChordAngle = Radians(7.5);

}  // namespace

bool QXGeCircle::Set(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third) {
    const AcGeCircArc3d arc(first, second, third);
    if (!arc.isValid()) return false;
    center_ = arc.center();
    radius_ = arc.radius();
    return true;
}

AcGePoint3d QXGeArc::Center() const {
    const AcGeCircArc3d arc(start, through, end);
    return arc.isValid() ? arc.center() : Midpoint(start, end);
}

AcGePoint3d QXGeArc::MidPoint() const {
    const AcGeCircArc3d arc(start, through, end);
    return arc.isValid() ? arc.midPoint() : Midpoint(start, end);
}

bool QXGeCurveSegment::IsArc() const {
    return std::abs(bulge_) > g_fZero;
}

AcGePoint3d QXGeCurveSegment::Center() const {
    const AcGePoint3d middle = Midpoint(start_, end_);
    if (!IsArc()) return middle;
    // As long as the chord and square to it, so the factor is a share of the chord. From (0,0) to
    // (2,0) with bulge 0.5 it is 0.75 / 2 = 0.375, and the centre is (1, 0.75). A negative bulge
    // puts it on the other side.
    const AcGeVector3d left = AcGeVector3d::kZAxis.crossProduct(end_ - start_);
    return middle + left * ((1 - bulge_ * bulge_) / (4 * bulge_));
}

AcGePoint3d QXGeCurveSegment::PointAt(double fraction) const {
    AcGePoint3d point = Interpolate(start_, end_, fraction);
    if (!IsArc() || fraction == 0 || fraction == 1) return point;
    const AcGePoint3d turned = AcGePoint3d(start_).rotateBy(Sweep() * fraction, AcGeVector3d::kZAxis, Center());
    // The turn keeps the start's height, so the interpolated z is put back for ends at different
    // heights.
    return point.set(turned.x, turned.y, point.z);
}

QXGePoly2D::QXGePoly2D(std::span<const AcGePoint3d> corners) : closed_(true) {
    nodes_.reserve(corners.size());
    for (const AcGePoint3d& corner : corners) AppendNode(corner);
}

std::vector<QXGeCurveSegment> QXGePoly2D::Segments() const {
    std::vector<QXGeCurveSegment> segments;
    if (nodes_.size() < 2) return segments;
    // The early return above keeps the unsigned size from wrapping below zero for an open chain
    // without nodes. The last node's bulge counts only when the chain is closed.
    for (std::size_t i = 0; i < nodes_.size() - (closed_ ? 0 : 1); ++i) {
        segments.emplace_back(nodes_[i].point, nodes_[(i + 1) % nodes_.size()].point, nodes_[i].bulge);
    }
    return segments;
}

std::vector<AcGePoint3d> QXGePoly2D::Points() const {
    std::vector<AcGePoint3d> points;
    for (const QXGeCurveSegment& segment : Segments()) {
        const int chords = std::max(1, StepCount(std::abs(segment.Sweep()), kChordAngle));
        for (int i = 0; i < chords; ++i) points.push_back(segment.PointAt(static_cast<double>(i) / chords));
    }
    // Each segment gave its start but not its end, so an open chain still lacks its last node. A
    // single node has no segments at all.
    if (nodes_.size() == 1 || (!closed_ && !nodes_.empty())) points.push_back(nodes_.back().point);
    return points;
}

AcGeVector3d AreaNormal(std::span<const AcGePoint3d> corners) {
    AcGeVector3d sum;
    // Triangles that turn the other way at a concave corner subtract themselves. A unit square
    // sums to length 2; fewer than three corners give zero.
    for (std::size_t i = 2; i < corners.size(); ++i) {
        sum += (corners[i - 1] - corners[0]).crossProduct(corners[i] - corners[0]);
    }
    return sum;
}
