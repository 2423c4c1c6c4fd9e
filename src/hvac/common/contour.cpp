/*
 * Turns a closed contour of straight and arc edges into drawable forms: curves for the plan, a
 * closed polyline, flat faces, and a body with two caps and walls. The curves and the polyline
 * keep arcs exact. Faces and body share `TessellateContour`, which breaks arcs into chords, and
 * the body splits arcs again with the same step for its walls, so that walls and caps meet at the
 * same points.
 */
#include "hvac/common/contour.h"

#include <algorithm>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "core/arcs.h"
#include "core/vectors.h"
#include "hvac/common/junction.h"

namespace {

/// The arc's inner points at equal steps of at most `step`, from `start`'s side. None for collinear points.
std::vector<AcGePoint3d> ArcInnerPoints(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end,
                                        double step) {
    const AcGeCircArc3d arc(start, through, end);
    if (!arc.isValid()) return {};
    const double sweep = arc.endAng() - arc.startAng();
    // The end points are left out because the edges supply them. A quarter circle in three parts
    // gives points at 30 and 60 degrees; one part gives none.
    const int count = std::max(1, StepCount(sweep, step));
    std::vector<AcGePoint3d> points;
    for (int k = 1; k < count; ++k) points.push_back(arc.evalPoint(arc.startAng() + sweep * k / count));
    return points;
}

/// Twice the signed area of the triangle, seen along `normal`.
double Turn(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGeVector3d& normal) {
    // Positive when a, b, c run counter-clockwise seen from the tip of `normal`: (0,0,0), (2,0,0),
    // (0,1,0) about the Z axis give 2.
    return (b - a).crossProduct(c - a).dotProduct(normal);
}

/// Inside or on the triangle's edges: a corner of the outline on the ear's new edge would let it overlap the rest.
bool Inside(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
            const AcGeVector3d& normal) {
    // Holds only for a triangle that runs counter-clockwise about `normal`, which `Triangulate`
    // checks before it asks.
    return Turn(a, b, p, normal) >= 0 && Turn(b, c, p, normal) >= 0 && Turn(c, a, p, normal) >= 0;
}

/// Ear clipping: a tee's outline is a simple polygon with a few reflex corners.
std::vector<Quad> Triangulate(std::vector<AcGePoint3d> polygon, AcGeVector3d normal) {
    // Clip points that repeat their neighbour; they would give ears of no area.
    polygon.erase(
        std::unique(polygon.begin(), polygon.end(), [](const auto& a, const auto& b) { return a.isEqualTo(b); }),
        polygon.end());
    while (polygon.size() > 1 && polygon.front().isEqualTo(polygon.back())) polygon.pop_back();
    double area = 0;
    // Summing a fan from the first corner works for reflex outlines too, since triangles that turn
    // the other way count as negative. A clockwise outline flips the normal and not the points, so
    // the faces keep the outline's own direction.
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k) area += Turn(polygon[0], polygon[k], polygon[k + 1], normal);
    if (area < 0) normal = -normal;

    std::vector<Quad> faces;
    // Each pass cuts off one corner, so a simple outline of six corners ends as four triangles.
    while (polygon.size() >= 3) {
        const std::size_t n = polygon.size();
        bool clipped = false;
        for (std::size_t k = 0; k < n && !clipped; ++k) {
            const AcGePoint3d& a = polygon[(k + n - 1) % n];
            const AcGePoint3d& b = polygon[k];
            const AcGePoint3d& c = polygon[(k + 1) % n];
            // A reflex or straight corner is no ear.
            if (Turn(a, b, c, normal) <= 0) continue;
            // Points that coincide with the ear's own corners are passed over, or an outline that
            // touches itself at a corner would block the ear there.
            const bool empty = std::none_of(polygon.begin(), polygon.end(), [&](const AcGePoint3d& p) {
                return !p.isEqualTo(a) && !p.isEqualTo(b) && !p.isEqualTo(c) && Inside(p, a, b, c, normal);
            });
            if (!empty) continue;
            // The triangle is made before the erase, which shifts the points that `a`, `b` and `c`
            // refer to.
            faces.push_back(Triangle(a, b, c));
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        // What is left folds over itself or has no area.
        if (!clipped) break;
    }
    return faces;
}

std::vector<AcGePoint3d> Raised(std::span<const ContourPoint> points, const AcGeVector3d& up, double sign) {
    std::vector<AcGePoint3d> raised;
    // The contour lies at mid-height: a height of 400 puts the point 200 above or below it.
    for (const ContourPoint& point : points) raised.push_back(point.at + up * (sign * point.height / 2));
    return raised;
}

}  // namespace

// Elements follow in the order walls, seams, openings, so an element's place in the chain is not
// the index of its edge. `end` styles the openings alone.
void AppendContourCurves(const Contour& contour, const ElementStyle& edge, const ElementStyle& end,
                         TComplexCurve& chain) {
    for (std::size_t k = 0; k < contour.edges.size(); ++k) {
        const ContourEdge& e = contour.edges[k];
        if (e.kind != EdgeKind::kWall) continue;
        chain.append(e.through ? ArcElement(e.from, *e.through, contour.EndOf(k), edge)
                               : LineElement(e.from, contour.EndOf(k), edge));
    }
    for (const Contour::Seam& seam : contour.seams) {
        chain.append(seam.through ? ArcElement(seam.from, *seam.through, seam.to, edge)
                                  : LineElement(seam.from, seam.to, edge));
    }
    for (std::size_t k = 0; k < contour.edges.size(); ++k) {
        if (contour.edges[k].kind == EdgeKind::kOpening) {
            chain.append(LineElement(contour.edges[k].from, contour.EndOf(k), end));
        }
    }
}

std::unique_ptr<AcDbPolyline> ContourPolyline(const Contour& contour, const PolylinePlane& plane) {
    if (contour.edges.empty()) return nullptr;
    std::vector<PolylineVertex> vertices;
    for (std::size_t k = 0; k < contour.edges.size(); ++k) {
        const ContourEdge& e = contour.edges[k];
        // The bulge is the tangent of a quarter of the arc's angle, about 0.414 for a quarter
        // circle, and its sign depends on the plane's normal.
        const double bulge = e.through ? GetArcBulge(e.from, *e.through, contour.EndOf(k), &plane.normal) : 0.0;
        vertices.emplace_back(e.from, bulge);
    }
    return MakePolyline(vertices, plane, Closure::kClosed);
}

std::vector<ContourPoint> TessellateContour(const Contour& contour, double step) {
    std::vector<ContourPoint> points;
    for (std::size_t k = 0; k < contour.edges.size(); ++k) {
        const ContourEdge& e = contour.edges[k];
        // Each edge adds its start only, since its end is the start of the next one. Four edges,
        // one of them an arc in three parts, give six points.
        points.push_back({e.from, e.height});
        if (!e.through) continue;
        for (const AcGePoint3d& inner : ArcInnerPoints(e.from, *e.through, contour.EndOf(k), step)) {
            points.push_back({inner, e.height});
        }
    }
    return points;
}

std::vector<Quad> ContourFaces(const Contour& contour, const AcGeVector3d& normal, double step) {
    std::vector<AcGePoint3d> polygon;
    // Openings count as edges here, so the polygon is closed; heights are dropped and the faces
    // lie in the contour's own plane.
    for (const ContourPoint& point : TessellateContour(contour, step)) polygon.push_back(point.at);
    return Triangulate(std::move(polygon), normal);
}

void DrawContourBody(const Contour& contour, const AcGeVector3d& up, double step, QXGiExplodeDrawBase& stream) {
    const std::vector<ContourPoint> points = TessellateContour(contour, step);
    if (points.size() < 3) return;
    DrawCap(stream, Raised(points, up, 1));
    DrawCap(stream, Raised(points, up, -1));

    // A run of walls starts after an opening. The body of a contour without openings is closed all round.
    const std::size_t count = contour.edges.size();
    // For the edges wall, opening, wall, `first` is 1 and the order becomes 2, 0, 1. The walls on
    // either side of the list's end then form one strip, and the opening comes last.
    std::size_t first = 0;
    while (first < count && contour.edges[first].kind == EdgeKind::kWall) ++first;
    const bool closed = first == count;
    std::vector<ContourPoint> run;
    const auto flush = [&] {
        if (run.size() >= 2) DrawWall(stream, Raised(run, up, 1), Raised(run, up, -1));
        run.clear();
    };
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t k = closed ? n : (first + 1 + n) % count;
        const ContourEdge& e = contour.edges[k];
        if (e.kind != EdgeKind::kWall) {
            flush();
            continue;
        }
        // Later walls of a run begin where the previous one ended, a point that is already there.
        if (run.empty()) run.push_back({e.from, e.height});
        if (e.through) {
            for (const AcGePoint3d& inner : ArcInnerPoints(e.from, *e.through, contour.EndOf(k), step)) {
                run.push_back({inner, e.height});
            }
        }
        // The end takes the height of the next edge, even if that is an opening. A straight wall
        // from 400 to 300 tapers over its whole length, while an arc keeps 400 up to its last
        // inner point.
        run.push_back({contour.EndOf(k), contour.edges[(k + 1) % count].height});
    }
    // A contour closed all round meets no opening, so its single run is drawn here. Otherwise the
    // last opening has already emptied the run.
    flush();
}
