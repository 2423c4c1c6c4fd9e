// Four-cornered faces as plain values, and their conversion to the entities that exported signatures hand over.
#pragma once

#include <array>
#include <span>

#include "cad/geometry/point.h"
#include "system/arrays.h"

class AcDbFace;

/// The corners of a face in order around it. A triangle repeats its last corner.
using Quad = std::array<AcGePoint3d, 4>;

inline Quad Triangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    return {a, b, c, c};
}

/// The rectangle whose corners lie at centre ± halfWidth ± halfHeight, in the order (+, +), (+, −), (−, −), (−, +).
inline Quad RectangleAbout(const AcGePoint3d& center, const AcGeVector3d& halfWidth, const AcGeVector3d& halfHeight) {
    return {center + halfWidth + halfHeight, center + halfWidth - halfHeight, center - halfWidth - halfHeight,
            center - halfWidth + halfHeight};
}

inline Quad Translated(const Quad& quad, const AcGeVector3d& offset) {
    return {quad[0] + offset, quad[1] + offset, quad[2] + offset, quad[3] + offset};
}

/// A new face with all its edges visible. The caller owns it.
AcDbFace* NewFace(const Quad& corners);
Quad CornersOf(const AcDbFace& face);

/// Appends a new face for each quad. The caller owns them.
void AppendFaces(std::span<const Quad> quads, AcArray<void*>& faces);
