// Moving, turning, mirroring and scaling a shape that is stored as keys of a parameter map.
//
// A family lists the keys of its shape once, and every transform, its own or one passed on by a neighbour, goes
// through here. So no direction is left behind by a turn, and a key that is absent stays absent.
#pragma once

#include <initializer_list>
#include <vector>

#include "cad/geometry/matrix.h"
#include "core/keys.h"

class TDbXDataMap;

struct ShapeKeys {
    std::vector<keys::Key> points;
    /// Turned, and left as long as they were.
    std::vector<keys::Key> directions;
    /// Multiplied by the transform's scale.
    std::vector<keys::Key> sizes;
    /// Turned like directions, and reversed by a mirror: normals about which a shape is drawn to one hand, so that
    /// the mirror image is drawn to the other.
    std::vector<keys::Key> handedness;
};

void TransformShape(const ShapeKeys& shape, const AcGeMatrix3d& transform, TDbXDataMap& map);

/// Transforms the points and directions and leaves the sizes.
void PlaceShape(const ShapeKeys& shape, const AcGeMatrix3d& transform, TDbXDataMap& map);

/// The direction after the transform, as long as it was.
AcGeVector3d Turned(const AcGeVector3d& direction, const AcGeMatrix3d& transform);
