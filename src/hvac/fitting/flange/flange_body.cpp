/*
 * Turns a FlangeShape into solid geometry for the 3D drawing and into flat polygons for a section.
 * DrawBody picks plates or a ring by the section kind and sends meshes straight to the stream,
 * while SectionPolygons returns its outlines to the caller. Both work from the shape's two face
 * centres, its unit vectors and its outer half sizes, and keep no state between calls.
 */
#include "hvac/fitting/flange/flange_body.h"

#include <algorithm>

#include "core/mesh.h"
#include "core/settings.h"
#include "kernel/draw_stream.h"

namespace flange {
namespace {

/// The box at `corner` with these three edges: its four long faces, then its two ends.
void DrawPlate(const AcGePoint3d& corner, const AcGeVector3d& along, const AcGeVector3d& across,
               const AcGeVector3d& through, QXGiExplodeDrawBase& stream) {
    // The first corner is repeated in each row so that the strip of five columns closes round the
    // plate. The end pieces list corners 0, 3, 1, 2 because a mesh wants rows, not a walk round
    // the edge.
    const Quad near = {corner + through, corner + across + through, corner + across, corner};
    const Quad far = Translated(near, along);
    stream.DrawMesh(2, 5, {near[0], near[1], near[2], near[3], near[0], far[0], far[1], far[2], far[3], far[0]});
    for (const Quad& end : {near, far}) stream.DrawMesh(2, 2, {end[0], end[3], end[1], end[2]});
}

void DrawRectangularBody(const FlangeShape& flange, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d along = flange.end - flange.start;
    const AcGeVector3d outerWidth = flange.left * (2 * flange.OuterHalfWidth());
    const AcGeVector3d sideWidth = flange.left * flange.skirt;
    const AcGeVector3d height = flange.up * flange.height;
    // The corner lies at the top of the duct but at the outer edge of the skirt. With width 400,
    // height 200 and skirt 30, the upper and lower plates are 460 by 30 and the side plates 30 by
    // 200, so they meet without overlapping.
    const AcGePoint3d topRight = flange.start + height / 2 - outerWidth / 2;

    DrawPlate(topRight, along, outerWidth, flange.up * flange.skirt, stream);
    DrawPlate(topRight - height, along, outerWidth, -flange.up * flange.skirt, stream);
    DrawPlate(topRight, along, sideWidth, -height, stream);
    DrawPlate(topRight + outerWidth - sideWidth, along, sideWidth, -height, stream);
}

void DrawRoundBody(const FlangeShape& flange, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d back = flange.Backward();
    const auto tube = [&](double radius) {
        // The rim is laid on the end face and extruded back to the start. Both tubes use the same
        // step count, so equal indices in their vertex lists face each other across the ring.
        const auto rim = ClosedCircle(flange.Middle() - back / 2, -flange.up * radius, back, FlangeShape::RoundSteps());
        return Mesh::Extruded(rim, back);
    };
    const Mesh outer = tube(flange.OuterHalfWidth());
    const Mesh inner = tube(flange.width / 2);
    outer.Draw(stream);
    inner.Draw(stream);
    // The vertices alternate between the two faces, and so do the pieces of the rings that close them.
    for (std::size_t k = 0; k + 2 < outer.vertices.size(); ++k) {
        stream.DrawMesh(2, 2, {outer.vertices[k], outer.vertices[k + 2], inner.vertices[k], inner.vertices[k + 2]});
    }
}

std::vector<QXGePoly2D> RectangularPolygons(const FlangeShape& flange) {
    const auto [topLeft, bottomLeft, bottomRight, topRight] = flange.Rim(flange.start);
    const auto side = [along = flange.end - flange.start](const AcGePoint3d& a, const AcGePoint3d& b) {
        return QXGePoly2D{a, b, b + along, a + along};
    };
    return {side(topLeft, topRight), side(bottomLeft, bottomRight), side(topRight, bottomRight),
            side(topLeft, bottomLeft)};
}

std::vector<QXGePoly2D> RoundPolygons(const FlangeShape& flange, const AcGeVector3d& normal, const AcGeVector3d& view) {
    int steps = std::max(4, StepCount(2 * kPi, GetMinDiffAng()));
    // An even count puts the two parting points exactly opposite each other: 6 steps part at 4 and
    // 1, three steps apart either way.
    steps += steps % 2;
    // The shells part a quarter turn from the first point, which has to face the eye for them to span the silhouette.
    const bool facesEye = flange.axis.isParallelTo(view) || normal.isParallelTo(view);
    const AcGeVector3d toFirst = facesEye ? normal.normal() : LeftOf(normal, flange.axis);
    auto rim = ClosedCircle(flange.start, toFirst * flange.OuterHalfWidth(), flange.axis, steps);
    // The closing point repeats the first and would upset the wrap-around by modulo below.
    rim.pop_back();
    const AcGeVector3d along = flange.end - flange.start;

    const auto halfShell = [&](int direction) {
        std::vector<AcGePoint3d> points;
        // With 8 steps, one shell takes points 6, 7, 0, 1, 2 and the other 6, 5, 4, 3, 2. Each
        // then returns along the other face in reverse.
        for (int k = 3 * steps / 4; k != steps / 4; k = (k + direction + steps) % steps) points.push_back(rim[k]);
        points.push_back(rim[steps / 4]);
        for (std::size_t k = points.size(); k-- > 0;) points.push_back(points[k] + along);
        return QXGePoly2D(points);
    };
    // The shells come first because halfShell reads rim by reference, and the loop below shifts it
    // to the end face.
    std::vector<QXGePoly2D> polygons = {halfShell(1), halfShell(-1), QXGePoly2D(rim)};
    for (AcGePoint3d& point : rim) point += along;
    polygons.emplace_back(rim);
    return polygons;
}

}  // namespace

void DrawBody(const FlangeShape& flange, QXGiExplodeDrawBase& stream) {
    if (flange.IsRectangular()) DrawRectangularBody(flange, stream);
    if (flange.IsRound()) DrawRoundBody(flange, stream);
}

std::vector<QXGePoly2D> SectionPolygons(const FlangeShape& flange, const AcGeVector3d& normal,
                                        const AcGeVector3d& view) {
    if (flange.IsRound()) return RoundPolygons(flange, normal, view);
    return flange.CountsAsRectangular() ? RectangularPolygons(flange) : std::vector<QXGePoly2D>();
}

}  // namespace flange
