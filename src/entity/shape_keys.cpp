/*
 * Carries the keyed geometry of a parameter map through a transform, rewriting only keys that are
 * present. `TransformShape` places the shape first and then scales its sizes, so both entry points
 * treat points, directions and normals alike.
 */
#include "entity/shape_keys.h"

#include "kernel/xdata_map.h"

// Under a scale of 2, a direction of length 3 has an image of length 6, which is brought back to
// 3.
AcGeVector3d Turned(const AcGeVector3d& direction, const AcGeMatrix3d& transform) {
    const AcGeVector3d image = transform * direction;
    // Without a scale nothing needs correcting, and a plain move must leave the stored numbers exactly as they are.
    return transform.scale() == 1 ? image : image.normal() * direction.length();
}

void PlaceShape(const ShapeKeys& shape, const AcGeMatrix3d& transform, TDbXDataMap& map) {
    for (const keys::Key key : shape.points) {
        if (const auto point = map.Find<AcGePoint3d>(key)) map.SetAt(key, transform * *point);
    }
    for (const keys::Key key : shape.directions) {
        if (const auto direction = map.Find<AcGeVector3d>(key)) map.SetAt(key, Turned(*direction, transform));
    }
    // A mirror in the YZ plane leaves (0,0,1) unturned, so it is stored as (0,0,-1).
    const double hand = transform.det() < 0 ? -1 : 1;
    for (const keys::Key key : shape.handedness) {
        if (const auto normal = map.Find<AcGeVector3d>(key)) map.SetAt(key, Turned(*normal, transform) * hand);
    }
}

void TransformShape(const ShapeKeys& shape, const AcGeMatrix3d& transform, TDbXDataMap& map) {
    PlaceShape(shape, transform, map);
    const double scale = transform.scale();
    if (scale == 1) return;
    for (const keys::Key key : shape.sizes) {
        if (const auto size = map.Find<double>(key)) map.SetAt(key, *size * scale);
    }
}
