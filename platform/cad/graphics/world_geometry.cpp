#include "cad/graphics/world_geometry.h"

#include "cad/geometry/circular_arc.h"

bool AcGiWorldGeometry::circle(const AcGePoint3d&, double, const AcGeVector3d&) {
    return false;
}

bool AcGiWorldGeometry::circularArc(const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                                    AcGiArcType) {
    return false;
}

bool AcGiWorldGeometry::ellipticalArc(const AcGePoint3d&, const AcGeVector3d&, double, double, double, double, double,
                                      AcGiArcType) {
    return false;
}

bool AcGiWorldGeometry::polyline(int, const AcGePoint3d*, const AcGeVector3d*, int) {
    return false;
}

bool AcGiWorldGeometry::polygon(int, const AcGePoint3d*) {
    return false;
}

bool AcGiWorldGeometry::pline(const AcDbPolyline&, int, int) {
    return false;
}

bool AcGiWorldGeometry::mesh(int, int, const AcGePoint3d*) {
    return false;
}

bool AcGiWorldGeometry::shell(int, const AcGePoint3d*, int, const std::int32_t*) {
    return false;
}

bool AcGiWorldGeometry::text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                             const wchar_t*) {
    return false;
}

bool AcGiWorldGeometry::ray(const AcGePoint3d&, const AcGePoint3d&) {
    return false;
}

bool AcGiWorldGeometry::draw(const AcDbEntity*) {
    return false;
}

bool AcGiWorldGeometry::pushModelTransform(const AcGeMatrix3d&) {
    return false;
}

bool AcGiWorldGeometry::popModelTransform() {
    return false;
}

bool AcGiWorldGeometry::circle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third) {
    const AcGeCircArc3d arc(first, second, third);
    return arc.isValid() && circle(arc.center(), arc.radius(), arc.normal());
}

bool AcGiWorldGeometry::circularArc(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end,
                                    AcGiArcType type) {
    const AcGeCircArc3d arc(start, through, end);
    return arc.isValid() &&
           circularArc(arc.center(), arc.radius(), arc.normal(), start - arc.center(), arc.sweep(), type);
}
