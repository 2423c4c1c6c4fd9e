/*
 * Captures what an entity draws as plain straight lines. DrawEntity has the entity draw itself
 * into this object, the geometry methods break circles, arcs, ellipses and polylines into pieces,
 * and these end in AddLine, which applies the transform and feeds the chain, the segments or both.
 * Curves whose normal does not suit are turned away rather than projected.
 */
#include "entity/equ_world_draw.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "core/polylines.h"
#include "core/vectors.h"
#include "kernel/document.h"

namespace {

constexpr int kCircleChords = 32;
constexpr int kArcChords = 16;
constexpr int kEllipseChords = 40;
/// The ends of an elliptical arc count as meeting within this angle.
constexpr double kFullTurnTolerance = 0.001;

std::vector<AcGePoint3d> ArcPoints(const AcGePoint3d& center, const AcGeVector3d& spoke, double sweep, int chords) {
    std::vector<AcGePoint3d> points;
    // Both ends are included, so 32 chords give 33 points, 11.25° apart on a full turn. The number
    // of chords does not depend on the sweep.
    for (int i = 0; i <= chords; ++i)
        points.push_back(center + Rotated(spoke, sweep * i / chords, AcGeVector3d::kZAxis));
    return points;
}

void AppendSteps(double from, double to, std::vector<double>& parameters) {
    for (int i = 0; i <= kEllipseChords; ++i) parameters.push_back(from + (to - from) * i / kEllipseChords);
}

/// Where the whole ellipse is cut: along the arc, and at its own start and end.
std::vector<double> EllipseCuts(double givenStart, double givenEnd) {
    double start = NormalizeAngle(givenStart);
    double end = NormalizeAngle(givenEnd);
    // A full turn such as 0 to 2π can normalize to two equal angles; the given values, which still
    // differ, tell it from an empty arc.
    if (std::abs(start - end) < kFullTurnTolerance && std::abs(givenStart - givenEnd) > kFullTurnTolerance) {
        start = 0;
        end = kTwoPi;
    }
    std::vector<double> cuts;
    // Here the arc runs through angle 0 and is taken in two parts: 350° to 10° gives 0° to 10°,
    // then 350° to 360°. That keeps the cuts ascending, as the removal of repeats below needs.
    if (start - end >= g_fZero) {
        AppendSteps(0, end, cuts);
        AppendSteps(start, kTwoPi, cuts);
    } else {
        AppendSteps(start, end, cuts);
        // The last cut is the start one turn on: an arc from 30° to 90° ends with 390°, and the
        // piece from 90° to 390° spans its gap.
        cuts.push_back(start + kTwoPi);
    }
    // After a full turn from 0 the cut at 2π is there twice, and an arc part without extent
    // repeats one angle; both shrink to a single cut.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < kNegligibleAngle; }),
               cuts.end());
    return cuts;
}

}  // namespace

void TDbEquWorldGeometry::AddPath(std::span<const AcGePoint3d> points) {
    for (std::size_t i = 1; i < points.size(); ++i) owner_.AddLine(points[i - 1], points[i]);
}

bool TDbEquWorldGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
    if (normal != AcGeVector3d::kZAxis) return false;
    std::vector<AcGePoint3d> points = ArcPoints(center, AcGeVector3d::kXAxis * radius, kTwoPi, kCircleChords);
    // Rounding can leave the last point slightly off the first; the copy closes the ring exactly.
    points.back() = points.front();
    AddPath(points);
    return true;
}

bool TDbEquWorldGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                      const AcGeVector3d& startVector, double sweep, AcGiArcType type) {
    if (normal != AcGeVector3d::kZAxis) return false;
    const std::vector<AcGePoint3d> points = ArcPoints(center, startVector.normal() * radius, sweep, kArcChords);
    AddPath(points);
    if (type == kAcGiArcSector) {
        owner_.AddLine(center, points.front());
        owner_.AddLine(center, points.back());
    } else if (type == kAcGiArcChord) {
        owner_.AddLine(points.front(), points.back());
    }
    return true;
}

bool TDbEquWorldGeometry::ellipticalArc(const AcGePoint3d& center, const AcGeVector3d& normal, double majorLength,
                                        double minorLength, double start, double end, double tilt, AcGiArcType type) {
    const AcGeVector3d& up = AcGeVector3d::kZAxis;
    if (normal != up && normal != -up) return false;
    if (std::abs(majorLength - minorLength) < g_fZero) {
        return circularArc(center, majorLength, up, Rotated(AcGeVector3d::kXAxis, start + tilt, up), end - start, type);
    }

    const AcGeVector3d major = Rotated(normal.perpVector(), tilt, normal);
    const auto pointAt = [&](double t) {
        return center + major * majorLength * std::cos(t) + normal.crossProduct(major) * minorLength * std::sin(t);
    };
    // The piece across the arc's gap is told from the others by its length, so a short arc comes out closed.
    const std::vector<double> cuts = EllipseCuts(start, end);
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        const AcGePoint3d from = pointAt(cuts[i - 1]);
        const AcGePoint3d to = pointAt(cuts[i]);
        // With 40 steps to a turn a regular piece is at most about 0.157 of the major length, well
        // within the half allowed here, provided that the major axis is the longer one.
        if (from != to && from.distanceTo(to) < majorLength / 2 + g_fZero) owner_.AddLine(from, to);
    }
    return true;
}

bool TDbEquWorldGeometry::polyline(int count, const AcGePoint3d* points, const AcGeVector3d*, int) {
    if (count > 1) AddPath({points, static_cast<std::size_t>(count)});
    return true;
}

bool TDbEquWorldGeometry::polygon(int count, const AcGePoint3d* points) {
    for (int i = 0; i < count; ++i) owner_.AddLine(points[i], points[(i + 1) % count]);
    return true;
}

bool TDbEquWorldGeometry::pline(const AcDbPolyline& polyline, int, int) {
    const int last = static_cast<int>(polyline.numVerts()) - 1;
    // Without vertices last is -1; such a polyline, or one with another normal, adds nothing and
    // still answers true.
    if (polyline.normal() != AcGeVector3d::kZAxis || last < 0) return true;
    const auto add = [&](int from, int to) {
        double startWidth = 0;
        double endWidth = 0;
        polyline.getWidthsAt(to, startWidth, endWidth);
        owner_.AddLine(VertexOf(polyline, from), VertexOf(polyline, to), startWidth);
    };
    for (int i = 1; i <= last; ++i) add(i - 1, i);
    if (polyline.isClosed()) add(0, last);
    return true;
}

TDbEquWorldDraw::TDbEquWorldDraw() : printScale_(DocGetPScale()) {
    // AddLine divides widths by the scale, so one near zero is replaced by 1.
    if (std::abs(printScale_) <= g_fZero) printScale_ = 1;
}

void TDbEquWorldDraw::DrawEntity(AcDbEntity* entity) {
    if (!entity) return;
    for (const AcRxClass* skipped : {AcDbBlockReference::desc(), AcDbAttributeDefinition::desc(), AcDbFace::desc(),
                                     AcDbSolid::desc(), AcDbPoint::desc(), AcDbText::desc(), AcDbHatch::desc()}) {
        // The test also matches derived classes, so an attribute is skipped as a text.
        if (entity->isKindOf(skipped)) return;
    }
    entity->worldDraw(this);
}

void TDbEquWorldDraw::AddLine(const AcGePoint3d& from, const AcGePoint3d& to, double width) {
    const AcGePoint3d start = transform_ * from;
    const AcGePoint3d end = transform_ * to;
    // Exclusion is judged on the transformed ends and holds for the chain alone; the segments
    // receive the line all the same. A width of 50 at a print scale of 100 enters the chain as
    // 0.5.
    if (chain_ && !IsExcluded(start, end)) chain_->append(LineElement(start, end, {.width = width / printScale_}));
    if (segments_) segments_->Emplace(start, end);
}

bool TDbEquWorldDraw::IsExcluded(const AcGePoint3d& start, const AcGePoint3d& end) const {
    return std::any_of(excluded_.begin(), excluded_.end(), [&](const TDb::TCurveElement& line) {
        // Either direction matches, since the same line may be drawn from its other end.
        return (line.start == start && line.second == end) || (line.start == end && line.second == start);
    });
}
