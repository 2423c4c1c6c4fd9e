/*
 * Turns corner points into the meshes and shells that draw a tray's body, and computes the rail
 * edges and the box around its faces. `DrawRung` builds on `DrawExtrudedQuad`, which closes its
 * ends with `DrawQuad`. Meshes take their points row by row, so both edges of a quad must run the
 * same way, or the face is twisted.
 */
#include "electrical/common/solids.h"

#include <numeric>

#include "core/vectors.h"
#include "kernel/draw_stream.h"

namespace tray {

std::vector<AcGePoint3d> Shifted(std::span<const AcGePoint3d> points, const AcGeVector3d& offset) {
    std::vector<AcGePoint3d> shifted;
    for (const AcGePoint3d& point : points) shifted.push_back(point + offset);
    return shifted;
}

void DrawQuad(const Profile& corners, QXGiExplodeDrawBase& stream) {
    stream.DrawMesh(2, 2, corners);
}

void DrawPlate(std::span<const AcGePoint3d> ring, QXGiExplodeDrawBase& stream) {
    // The face list is the corner count followed by the indices: four corners give 4, 0, 1, 2, 3.
    std::vector<int> face(ring.size() + 1, static_cast<int>(ring.size()));
    std::iota(face.begin() + 1, face.end(), 0);
    stream.DrawShell(ring, face);
}

void DrawWall(std::span<const AcGePoint3d> path, const AcGeVector3d& rise, QXGiExplodeDrawBase& stream) {
    std::vector<AcGePoint3d> rows(path.begin(), path.end());
    for (const AcGePoint3d& point : path) rows.push_back(point + rise);
    // A path of three points makes a mesh of 2 by 3 points, which is two faces side by side.
    stream.DrawMesh(2, static_cast<int>(path.size()), rows);
}

void DrawExtrudedQuad(const Profile& profile, const AcGeVector3d& sweep, QXGiExplodeDrawBase& stream) {
    const Profile& base = profile;
    const Profile top = Translated(profile, sweep);
    // Five rows of two points go round the box: base 0-1, base 2-3, top 2-3, top 0-1, and base 0-1
    // again to close the fourth face. The sides through corners 1 and 3 and through 0 and 2 stay
    // open, and the two quads below fill them.
    stream.DrawMesh(5, 2, {base[0], base[1], base[2], base[3], top[2], top[3], top[0], top[1], base[0], base[1]});
    DrawQuad({base[1], base[3], top[1], top[3]}, stream);
    DrawQuad({base[0], base[2], top[0], top[2]}, stream);
}

void DrawRung(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& depth, const AcGeVector3d& up,
              QXGiExplodeDrawBase& stream) {
    DrawExtrudedQuad({from, to, from + depth, to + depth}, up * kRungThickness, stream);
}

std::vector<AcGePoint3d> RailEdge(std::span<const AcGePoint3d> path, const AcGeVector3d& normal) {
    // Two segments that fold back on each other have no mitre.
    constexpr double kLeastMitre = 1e-6;
    std::vector<AcGePoint3d> edge;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The side of a missing or empty segment is zero, which leaves the other one as it is.
        const AcGeVector3d before = i > 0 ? LeftOf(path[i] - path[i - 1], normal) : AcGeVector3d();
        const AcGeVector3d after = i + 1 < path.size() ? LeftOf(path[i + 1] - path[i], normal) : AcGeVector3d();
        // With unit side vectors, a straight joint has mitre 2 and (before + after) / 2 is the
        // side itself. A right-angled left turn with sides (0,1) and (-1,0) has mitre 1, so the
        // point moves by (-30,30) and lies 30 from both segments. At an end one side is zero,
        // which gives mitre 1 and a square end.
        const double mitre = 1 + before.dotProduct(after);
        edge.push_back(path[i] + (mitre > kLeastMitre ? (before + after) / mitre : before) * kRailWidth);
    }
    return edge;
}

int GetFacesBox(std::span<const Quad> faces, AcDbExtents& box) {
    std::vector<AcGePoint3d> corners;
    for (const Quad& face : faces) corners.insert(corners.end(), face.begin(), face.end());
    GetPointsExtents(corners, box);
    return !corners.empty();
}

}  // namespace tray
