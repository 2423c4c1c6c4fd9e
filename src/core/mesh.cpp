/*
 * Builds grids of points by sweeping a profile along a vector or turning it about an axis, then
 * gives them out as four-cornered faces or to a draw stream. The vertices lie row by row in one
 * array, so an index means something only together with the column count.
 */
#include "core/mesh.h"

#include "core/vectors.h"
#include "kernel/draw_stream.h"

AcGePoint3d Revolution::After(int step, const AcGePoint3d& point) const {
    // Each station is turned from the original point, not from the one before, so rounding does
    // not build up. Step 0 also avoids a division by zero steps.
    return step == 0 ? point : Rotated(point, angle * step / steps, axis, center);
}

std::vector<AcGePoint3d> Revolution::Stations(const AcGePoint3d& point) const {
    std::vector<AcGePoint3d> stations;
    for (int step = 0; step <= steps; ++step) stations.push_back(After(step, point));
    return stations;
}

std::vector<AcGePoint3d> ClosedCircle(const AcGePoint3d& center, const AcGeVector3d& toFirst, const AcGeVector3d& axis,
                                      int steps) {
    // With no steps there is still one station, which front and back need.
    std::vector<AcGePoint3d> points = Revolution{center, axis, kTwoPi, std::max(steps, 0)}.Stations(center + toFirst);
    // A full turn may miss its start by rounding; copying the first point closes the circle
    // exactly.
    points.back() = points.front();
    return points;
}

std::vector<AcGePoint3d> ClosedProfile(const Quad& corners) {
    return {corners[0], corners[1], corners[2], corners[3], corners[0]};
}

Mesh Mesh::Extruded(std::span<const AcGePoint3d> profile, const AcGeVector3d& sweep) {
    // A closed rectangle of 5 points makes 5 rows of 2, hence 4 faces.
    Mesh mesh{.columns = 2};
    for (const AcGePoint3d& point : profile) mesh.vertices.insert(mesh.vertices.end(), {point, point + sweep});
    return mesh;
}

Mesh Mesh::Revolved(std::span<const AcGePoint3d> profile, const Revolution& revolution) {
    Mesh mesh{.columns = static_cast<int>(profile.size())};
    for (int step = 0; step <= revolution.steps; ++step) {
        for (const AcGePoint3d& point : profile) mesh.vertices.push_back(revolution.After(step, point));
    }
    return mesh;
}

std::vector<Quad> Mesh::Cells() const {
    const auto at = [this](int row, int column) { return vertices[row * columns + column]; };
    std::vector<Quad> cells;
    for (int r = 0; r + 1 < Rows(); ++r) {
        for (int c = 0; c + 1 < columns; ++c) cells.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)});
    }
    return cells;
}

void Mesh::Draw(QXGiExplodeDrawBase& stream) const {
    if (!vertices.empty()) stream.DrawMesh(Rows(), columns, vertices);
}
