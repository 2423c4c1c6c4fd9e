/*
 * Reduces drawn entities to segments, faces and texts, and compares two such figures by mutual
 * coverage. The constructor sorts the entities into the three lists; FirstDifference then runs
 * Uncovered twice with the figures swapped, since one pass finds just what the second figure
 * lacks. Coverage is judged at sample points: each must lie near some primitive of the other
 * figure, and different points may be covered by different primitives. That is why splitting,
 * order, direction and duplicates make no difference.
 */
#include "module/catalogue/figure.h"

#include <algorithm>
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "support/matchers.h"
#include "system/utf8.h"

namespace {

using Face = Figure::Face;

// The greatest distance, in drawing units, at which two places still count as the same.
constexpr double kTolerance = 0.01;
/// A facet of 15° lies below its cylinder by a thirtieth of its width.
constexpr double kFacetSag = 0.04;

// Closes the ring by joining the last corner to the first. A single corner gives a segment from
// the point to itself, which is how points are kept among the curves; no corners add nothing.
void AppendRing(const AcGePoint3dArray& corners, std::vector<GeSegment>& curves) {
    for (int i = 0; i < corners.length(); ++i) {
        curves.push_back(GeSegment::Line(corners[i], corners[(i + 1) % corners.length()]));
    }
}

// One test of the sum is enough, because NaN and infinity carry through an addition and opposite
// infinities add up to NaN.
bool IsFinitePoint(const AcGePoint3d& point) {
    return std::isfinite(point.x + point.y + point.z);
}

/// Whether any item passes. The search starts at the last one that did, since neighbours tend to be drawn together.
template <class Item, class Test>
bool AnyNear(const std::vector<Item>& items, std::size_t& lastHit, Test passes) {
    for (std::size_t step = 0; step < items.size(); ++step) {
        const std::size_t reach = (step + 1) / 2;
        // Alternates outwards from the last hit and wraps round, reaching each index once: with 5
        // items and a last hit of 3, the order is 3, 4, 2, 0, 1. The size is added before reach is
        // subtracted, so the unsigned sum cannot drop below zero.
        const std::size_t i = (lastHit + (step % 2 ? reach : items.size() - reach)) % items.size();
        if (!passes(items[i])) continue;
        lastHit = i;
        return true;
    }
    return false;
}

// Describes the first curve with a sample point that no other curve comes near. The middle is
// tried first: two arcs between the same ends that bulge to opposite sides already differ there.
std::string UncoveredCurve(const std::vector<GeSegment>& curves, const std::vector<GeSegment>& others) {
    std::size_t lastHit = 0;
    for (const GeSegment& curve : curves) {
        for (const double fraction : {0.5, 0.0, 1.0, 0.25, 0.75}) {
            const AcGePoint3d point = curve.PointAt(curve.From() + curve.Span() * fraction);
            const auto holds = [&](const GeSegment& other) {
                return other.ClosestPoint(point).distanceTo(point) <= kTolerance;
            };
            if (AnyNear(others, lastHit, holds)) continue;
            return (curve.IsPoint()      ? "a point"
                    : curve.IsStraight() ? "a line"
                                         : "an arc") +
                   (" from " + PointText(curve.Start())) + " to " + PointText(curve.End()) + " through " +
                   PointText(point);
        }
    }
    return "";
}

// True within the tolerance of an edge, or over the inside and within the tolerance of the plane.
// Corners in one line give a normal of no length, so the plane test passes and just the edges can
// decide; triangles with a repeated corner rely on this.
bool IsNearTriangle(const AcGePoint3d& point, const std::array<AcGePoint3d, 3>& corners, double tolerance) {
    const AcGeVector3d normal = (corners[1] - corners[0]).crossProduct(corners[2] - corners[0]).normal();
    if (std::abs(normal.dotProduct(point - corners[0])) > tolerance) return false;
    bool inside = !normal.isZeroLength();
    for (int i = 0; i < 3; ++i) {
        const AcGePoint3d& from = corners[i];
        const AcGePoint3d& to = corners[(i + 1) % 3];
        if (GeSegment::Line(from, to).ClosestPoint(point).distanceTo(point) <= tolerance) return true;
        inside = inside && (to - from).crossProduct(point - from).dotProduct(normal) >= 0;
    }
    return inside;
}

// True when all four values lie on the same side of the value by more than the tolerance. Used per
// axis, it discards distant faces cheaply before the triangle tests.
bool IsBeyond(double value, double a, double b, double c, double d, double tolerance) {
    const double low = value - tolerance;
    const double high = value + tolerance;
    return (a < low && b < low && c < low && d < low) || (a > high && b > high && c > high && d > high);
}

/// A face need not be flat, so it counts as split along either diagonal.
bool IsNearFace(const AcGePoint3d& point, const Face& face, double tolerance) {
    const auto& [a, b, c, d] = face;
    if (IsBeyond(point.x, a.x, b.x, c.x, d.x, tolerance) || IsBeyond(point.y, a.y, b.y, c.y, d.y, tolerance) ||
        IsBeyond(point.z, a.z, b.z, c.z, d.z, tolerance)) {
        return false;
    }
    // The first two triangles split the face along a–c, the last two along b–d.
    return IsNearTriangle(point, {a, b, c}, tolerance) || IsNearTriangle(point, {a, c, d}, tolerance) ||
           IsNearTriangle(point, {a, b, d}, tolerance) || IsNearTriangle(point, {b, c, d}, tolerance);
}

// Ignores the order of the corners. Both directions are needed: the corners of a triangle a, b, c,
// c all occur in the face a, b, c, d, but not the other way round.
bool HaveSameCorners(const Face& a, const Face& b) {
    const auto within = [](const Face& some, const Face& all) {
        return std::all_of(some.begin(), some.end(), [&](const AcGePoint3d& corner) {
            return std::any_of(all.begin(), all.end(), [&](const AcGePoint3d& other) {
                return std::abs(corner.x - other.x) <= kTolerance && corner.distanceTo(other) <= kTolerance;
            });
        });
    };
    return within(a, b) && within(b, a);
}

// Edges within the tolerance are skipped, so a triangle stored with a repeated corner still yields
// a real length. Returns 0 when every edge has collapsed.
double ShortestEdge(const Face& face) {
    double shortest = 0;
    for (int i = 0; i < 4; ++i) {
        const double edge = face[i].distanceTo(face[(i + 1) % 4]);
        if (edge > kTolerance && (shortest == 0 || edge < shortest)) shortest = edge;
    }
    return shortest;
}

std::string UncoveredFace(const std::vector<Face>& faces, const std::vector<Face>& others, Likeness likeness) {
    std::size_t lastHit = 0;
    for (const Face& face : faces) {
        const auto& [a, b, c, d] = face;
        // For a turned cylinder of radius 200 in facets of 15°, the shortest edge is 52.2 wide,
        // which allows 0.01 + 0.04 × 52.2 = 2.1. A facet sags 200 × (1 − cos 7.5°) = 1.7, so new
        // facets pass while a radius larger by 5 does not.
        const double tolerance = kTolerance + (likeness == Likeness::kTurned ? kFacetSag * ShortestEdge(face) : 0);
        const AcGePoint3d inner = Interpolate(Midpoint(a, c), b, 1.0 / 3);
        // The two inner points lie on either side of the diagonal a–c. Without them a missing face
        // could go unseen, because its neighbours still cover its corners.
        for (const AcGePoint3d& point : {inner, Interpolate(Midpoint(a, c), d, 1.0 / 3), a, b, c, d}) {
            if (!AnyNear(others, lastHit, [&](const Face& other) { return IsNearFace(point, other, tolerance); })) {
                return "a face " + PointText(a) + PointText(b) + PointText(c) + PointText(d) + " at " +
                       PointText(point);
            }
            // AnyNear has just succeeded, so lastHit is the index of the face that was hit. If
            // that one has the same corners, the remaining points need no search.
            if (HaveSameCorners(face, others[lastHit])) break;
        }
    }
    return "";
}

// The wording must be equal in either likeness, but the place counts for kExact alone.
std::string UncoveredText(const Figure& figure, const Figure& other, Likeness likeness) {
    for (const Figure::Text& text : figure.texts) {
        const auto isIt = [&](const Figure::Text& candidate) {
            return candidate.text == text.text &&
                   (likeness == Likeness::kTurned || candidate.center.distanceTo(text.center) <= kTolerance);
        };
        if (std::any_of(other.texts.begin(), other.texts.end(), isIt)) continue;
        return "the text \"" + text.text + "\" at " + PointText(text.center);
    }
    return "";
}

// Looks in one direction: what the figure has and the other does not cover. Curves are held to
// kTolerance even for kTurned, since likeness is not passed on to them.
std::string Uncovered(const Figure& figure, const Figure& other, Likeness likeness) {
    if (std::string curve = UncoveredCurve(figure.curves, other.curves); !curve.empty()) return curve;
    if (std::string face = UncoveredFace(figure.faces, other.faces, likeness); !face.empty()) return face;
    return UncoveredText(figure, other, likeness);
}

}  // namespace

Figure::Figure(const cadhost::Entities& entities) {
    for (const auto& owned : entities) {
        const AcDbEntity* entity = owned.get();
        if (const auto* face = AcDbFace::cast(entity)) {
            faces.push_back(face->vertices());
        } else if (const auto* curve = dynamic_cast<const SegmentedCurve*>(entity)) {
            for (int i = 0; i < curve->SegmentCount(); ++i) curves.push_back(curve->SegmentAt(i));
        } else if (const auto* point = AcDbPoint::cast(entity)) {
            AppendRing({point->position()}, curves);
        } else if (const auto* solid = AcDbSolid::cast(entity)) {
            // The points of a solid are stored crosswise, so the last two change places to follow
            // the outline instead of crossing it.
            AppendRing({solid->points()[0], solid->points()[1], solid->points()[3], solid->points()[2]}, curves);
        } else if (const auto* hatch = AcDbHatch::cast(entity)) {
            // The first loop stands for the whole hatch.
            AppendRing(hatch->loopPoints(0), curves);
        } else if (const auto* text = AcDbText::cast(entity)) {
            texts.push_back({ToUtf8(text->textString()), Midpoint(text->corners()[0], text->corners()[2])});
        }
    }
}

bool Figure::IsFinite() const {
    for (const GeSegment& curve : curves) {
        // The middle is tested too, since sound ends do not prove that an arc between them is
        // sound.
        if (!IsFinitePoint(curve.Start()) || !IsFinitePoint(curve.End()) || !IsFinitePoint(curve.Middle()))
            return false;
    }
    for (const auto& [a, b, c, d] : faces) {
        if (!IsFinitePoint(a) || !IsFinitePoint(b) || !IsFinitePoint(c) || !IsFinitePoint(d)) return false;
    }
    return std::all_of(texts.begin(), texts.end(), [](const Text& text) { return IsFinitePoint(text.center); });
}

// Works on a copy and leaves this figure as it was. Of a text, just the center moves.
Figure Figure::Transformed(const AcGeMatrix3d& matrix) const {
    Figure image = *this;
    for (GeSegment& curve : image.curves) curve = curve.Transformed(matrix);
    for (Face& face : image.faces) {
        for (AcGePoint3d& corner : face) corner = matrix * corner;
    }
    for (Text& text : image.texts) text.center = matrix * text.center;
    return image;
}

// The order of the arguments matters: the actual figure alone is tested for finite numbers, and
// the wording is from its side. A line from 0 to 99 where 0 to 100 is expected gives "lacks" and
// no "besides", since the shorter line is covered in full.
std::string FirstDifference(const Figure& actual, const Figure& expected, Likeness likeness) {
    if (!actual.IsFinite()) return "has a number that is not finite";
    const std::string lacking = Uncovered(expected, actual, likeness);
    const std::string extra = Uncovered(actual, expected, likeness);
    return (lacking.empty() ? "" : "\n  lacks " + lacking) +
           (extra.empty() ? "" : "\n  has instead or besides " + extra);
}
