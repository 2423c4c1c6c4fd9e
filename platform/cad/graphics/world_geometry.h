// The primitives that entities draw themselves with.
//
// A receiver overrides the ones it cares for. The others answer false and draw nothing, except those marked as
// reducing to another primitive. Entities ignore the answers.
#pragma once

#include <cstdint>

#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"

class AcDbEntity;
class AcDbPolyline;

enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector, kAcGiArcChord };

class AcGiWorldGeometry {
public:
    virtual ~AcGiWorldGeometry() = default;

    virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal);

    /// Runs counter-clockwise about the normal, from the start vector.
    virtual bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweep, AcGiArcType type = kAcGiArcSimple);

    /// The lengths are the half axes, start and end are the ellipse's parameters, and the tilt is the major axis's
    /// angle in the object coordinates of the normal.
    virtual bool ellipticalArc(const AcGePoint3d& center, const AcGeVector3d& normal, double majorLength,
                               double minorLength, double start, double end, double tilt,
                               AcGiArcType type = kAcGiArcSimple);

    /// An open chain. A single point is a dot.
    virtual bool polyline(int count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr, int marker = -1);

    /// A closed chain, filled when the traits say so.
    virtual bool polygon(int count, const AcGePoint3d* points);

    /// A polyline entity with its bulges and widths. A segment count of 0 means all of them.
    virtual bool pline(const AcDbPolyline& polyline, int fromIndex = 0, int segmentCount = 0);

    /// A grid of quadrilaterals, its vertices row by row.
    virtual bool mesh(int rows, int columns, const AcGePoint3d* vertices);

    /// The face list holds, for each face, a vertex count and that many indices. A negative count makes the face a
    /// hole in the one before it.
    virtual bool shell(int vertexCount, const AcGePoint3d* vertices, int faceListSize, const std::int32_t* faceList);

    /// One line of text that starts at the position, on its base line.
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double widthFactor, double oblique, const wchar_t* message);

    virtual bool ray(const AcGePoint3d& base, const AcGePoint3d& through);

    /// A nested entity, to be drawn with its own traits.
    virtual bool draw(const AcDbEntity* entity);

    /// Transforms what is drawn until the matching pop, before any transform pushed earlier.
    virtual bool pushModelTransform(const AcGeMatrix3d& transform);
    virtual bool popModelTransform();

    /// These two reduce to the forms with a centre, and answer false for collinear points.
    bool circle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third);
    bool circularArc(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end,
                     AcGiArcType type = kAcGiArcSimple);
};
