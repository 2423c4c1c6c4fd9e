/*
 * Checks the search for the outer boundary of loose curves, and the conversion between QXGePoly2D
 * and AcDbPolyline. Cases are put together from Box, Circle and single segments; Boundary runs the
 * search, and Area measures the result through a polyline, so arcs count with their true area. The
 * cases run both at the origin and far away, turned and raised, and must give the same area and
 * node count.
 */
#include <gmock/gmock.h>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "kernel/vyx_export.h"

namespace {

using P = AcGePoint3d;
using Curves = std::vector<QXGeCurveSegment>;

Curves Box(double x0, double y0, double x1, double y1) {
    return QXGePoly2D{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}.Segments();
}

Curves Circle(double x, double y, double radius) {
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle,
    // counter-clockwise; two of them close the circle.
    return {{{x - radius, y, 0}, {x + radius, y, 0}, 1}, {{x + radius, y, 0}, {x - radius, y, 0}, 1}};
}

Curves operator+(Curves a, const Curves& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QXGePoly2D Boundary(const Curves& curves, const AcGeMatrix3d& placement = {}) {
    TDPtrList<QXGeCurveSegment> list;
    for (const auto& curve : curves) {
        list.Emplace(placement * curve.StartPoint(), placement * curve.EndPoint(), curve.Bulge());
    }
    QXGePoly2D boundary;
    const bool found = VyxExport2::GetExternalBoundaryFromCurves(list, boundary);
    // The returned flag and the polygon must agree, so the tests can judge success by the polygon
    // alone.
    EXPECT_EQ(found, boundary.IsClosed());
    return boundary;
}

double Area(const QXGePoly2D& polygon) {
    AcDbPolyline polyline;
    VyxExport2::PolyConvert(polygon, polyline);
    double area = 0;
    polyline.getArea(area);
    return area;
}

TEST(ExternalBoundary, IsTheOutlineOfWhatTheCurvesEncloseWhereverTheyLie) {
    const struct {
        const char* name;
        Curves curves;
        double area;
        // Points where two arcs of a circle join count as nodes. The circle on a corner leaves
        // three box corners, the crossings (60, 100) and (100, 60), and the join at (140, 100),
        // which makes 6.
        int nodes;
    } cases[] = {
        {"overlapping boxes", Box(0, 0, 100, 100) + Box(50, 50, 150, 150), 17500, 8},
        {"a loose end and an island", Box(0, 0, 100, 100) + Box(20, 20, 30, 30) + Curves{{{50, 50, 0}, {300, 50, 0}}},
         10000, 4},
        {"two separate areas", Box(0, 0, 10, 10) + Box(100, 0, 130, 30), 900, 4},
        {"a circle on a corner", Box(0, 0, 100, 100) + Circle(100, 100, 40), 10000 + 0.75 * kPi * 1600, 6},
        {"two circles and their tangents",
         Circle(0, 0, 50) + Circle(200, 0, 50) + Curves{{{0, 50, 0}, {200, 50, 0}}, {{0, -50, 0}, {200, -50, 0}}},
         20000 + kPi * 2500, 6},
        {"a circle drawn twice", Circle(0, 0, 50) + Circle(0, 0, 50), kPi * 2500, 2},
        // The walls end on the true circle, outside its chords.
        {"a branch that ends on a circle",
         Circle(0, 0, 50) +
             Curves{{{-30, 40, 0}, {-30, 90, 0}}, {{-30, 90, 0}, {30, 90, 0}}, {{30, 90, 0}, {30, 40, 0}}},
         kPi * 2500 + 60 * 50 - (2500 * std::asin(0.6) - 30 * 40), 6},
        {"a corner that just misses",
         {{{0, 0, 0}, {100, 0, 0}}, {{100, 0.0004, 0}, {0, 100, 0}}, {{0, 100, 0}, {0, 0, 0}}},
         5000,
         3},
    };
    const AcGeMatrix3d faraway = AcGeMatrix3d::translation({3e6, -7e5, 2800}) * AcGeMatrix3d::rotation(0.7, {0, 0, 1});
    for (const auto& [name, curves, area, nodes] : cases) {
        for (const AcGeMatrix3d& placement : {AcGeMatrix3d(), faraway}) {
            SCOPED_TRACE(name);
            const QXGePoly2D boundary = Boundary(curves, placement);
            ASSERT_EQ(boundary.Length(), nodes);
            EXPECT_NEAR(Area(boundary), area, 0.01);
            // Box runs clockwise, yet the outline must come out counter-clockwise, with its area
            // normal pointing up.
            EXPECT_GT(AreaNormal(boundary.Points()).z, 0);
            EXPECT_EQ(boundary[0].point.z, placement.translation().z);
        }
    }
}

TEST(ExternalBoundary, FailsWhenNothingIsEnclosed) {
    EXPECT_TRUE(!Boundary({}));
    EXPECT_TRUE(!Boundary({{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}));
    // A coordinate that is not a number must end in the same plain failure as curves that enclose
    // nothing.
    EXPECT_TRUE(!Boundary(Box(0, 0, NAN, 10)));
}

TEST(PolyConvert, KeepsTheShapeOfAPolylineThatFacesDown) {
    AcDbPolyline polyline;
    polyline.setNormal({0, 0, -1});
    polyline.setElevation(-5);
    polyline.addVertexAt(0, {0, 0}, 1);
    polyline.addVertexAt(1, {20, 0});
    QXGePoly2D polygon;
    VyxExport2::PolyConvert(polyline, polygon);
    // With the normal down, the polyline's own x axis points to world -x and elevation -5 lies at
    // z = 5. The half circle from (0, 0) to (20, 0) has its middle at (10, -10) in those axes,
    // which is (-10, -10, 5) in the world.
    EXPECT_EQ(polygon.Segments().at(0).MidPoint(), P(-10, -10, 5));

    VyxExport2::PolyConvert(polygon, polyline);
    P middle;
    polyline.getPointAtParam(0.5, middle);
    // Converting back into the same polyline replaces its two vertices instead of adding to them.
    EXPECT_EQ(polyline.numVerts(), 2);
    EXPECT_EQ(middle, P(-10, -10, 5));
}

}  // namespace
