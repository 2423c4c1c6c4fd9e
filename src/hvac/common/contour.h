// The plan outline of a fitting as one closed contour, from which its outline curves, cover polyline, cover faces and
// the caps and walls of its body all follow, so that they cannot disagree.
//
// Each edge runs from its own start to the next edge's start (the last back to the first), straight or as the arc
// through `through`, and says what it is: a wall, a port's opening that carries an end line, or an opening that is not
// drawn because the duct passes through it. A contour may be empty: then nothing is drawn.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/curve_chain.h"
#include "core/polylines.h"
#include "core/quad.h"

class QXGiExplodeDrawBase;

enum class EdgeKind { kWall, kOpening, kPassage };

struct ContourEdge {
    AcGePoint3d from;
    std::optional<AcGePoint3d> through;
    EdgeKind kind = EdgeKind::kWall;
    /// The duct's height at `from`, and along the arc.
    double height = 0;
};

/// An edge that runs straight on to the next one's `from`.
inline ContourEdge Edge(const AcGePoint3d& from, EdgeKind kind, double height) {
    return {from, std::nullopt, kind, height};
}

struct Contour {
    std::vector<ContourEdge> edges;
    /// Lines and arcs that the outline draws across the inside.
    struct Seam {
        AcGePoint3d from;
        std::optional<AcGePoint3d> through;
        AcGePoint3d to;
    };
    std::vector<Seam> seams;

    const AcGePoint3d& EndOf(std::size_t edge) const { return edges[(edge + 1) % edges.size()].from; }
};

/// The walls and seams in the edge style, then the openings in the end style.
void AppendContourCurves(const Contour& contour, const ElementStyle& edge, const ElementStyle& end,
                         TComplexCurve& chain);

/// Closed, with a bulge for each arc seen from the plane's normal. Null for an empty contour.
std::unique_ptr<AcDbPolyline> ContourPolyline(const Contour& contour, const PolylinePlane& plane);

/// A point of the contour with arcs made straight pieces of at most `step`, and the duct's height there.
struct ContourPoint {
    AcGePoint3d at;
    double height = 0;
};
/// Each edge's start, then its arc's inner points; `step` is an angle.
std::vector<ContourPoint> TessellateContour(const Contour& contour, double step);

/// Triangles that fill the contour, seen along `normal`; a contour that folds over itself fills what it can.
std::vector<Quad> ContourFaces(const Contour& contour, const AcGeVector3d& normal, double step);

/// The body: the contour raised and lowered by half its height along `up` gives two caps, and each run of walls
/// between two openings gives a strip of walls. The openings stay open.
void DrawContourBody(const Contour& contour, const AcGeVector3d& up, double step, QXGiExplodeDrawBase& stream);
