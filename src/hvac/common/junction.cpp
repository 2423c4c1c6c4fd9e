/*
 * Builds the geometry that tees, crosses and the like derive from their ports, draws it as shells
 * and meshes, and manages the flanges joined there. Ports made about the junction's normal give
 * corners in a fixed A, B order, and the prism and the box rely on that order or on the sections
 * formed from it. The flange functions work from the partner ids in the fitting's map and leave
 * the moving of ducts to the joined-duct functions.
 */
#include "hvac/common/junction.h"

#include "cad/database/open.h"
#include "cad/geometry/line.h"
#include "core/vectors.h"
#include "entity/imp_base.h"
#include "entity/object_kind.h"
#include "hvac/common/joined_ducts.h"
#include "hvac/hvac_fitting.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

namespace {

// The two faces of a flange and what is joined to them, in its map.
constexpr keys::Key kFlangeStart = L"Pt0";
constexpr keys::Key kFlangeEnd = L"Pt2";

bool IsFlange(const TDbHvacFitting& fitting) {
    const TDbXDataMap* map = fitting.GetSpecialtyData();
    return map && map->Get(keys::kKind, 1) == TDb::kFlange;
}

AcDbObjectId PartnerAt(const TDbImpBase& fitting, int port) {
    return fitting.Map().Get(keys::kPartner[port], AcDbObjectId());
}

}  // namespace

Quad JunctionPort::Section(const AcGeVector3d& up) const {
    return RectangleAbout(at, side * (width / 2), up * (height / 2));
}

JunctionPort Junction::MakePort(const AcGePoint3d& at, const AcGeVector3d& direction, double width,
                                double height) const {
    // About a +z normal, a port facing +x gets the side +y, so a width of 400 puts corner A at y =
    // -200 and corner B at y = 200. A zero direction gives a zero side, and both corners then fall
    // on the port's point.
    const AcGeVector3d unit = direction.normal();
    return {at, unit, Rotated(unit, kHalfPi, normal).normal(), width, height};
}

// Both lists grow together, so top[k] always stands above bottom[k] along the normal, and the two
// can serve as the rows of a wall.
void PortPrism::Add(const JunctionPort& port, const AcGeVector3d& normal, double height) {
    const AcGeVector3d half = normal * (height / 2);
    for (const AcGePoint3d& corner : {port.CornerA(), port.CornerB()}) {
        top.push_back(corner + half);
        bottom.push_back(corner - half);
    }
}

std::optional<AcGePoint3d> MeetLines(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q,
                                     const AcGeVector3d& v) {
    // A zero direction defines no line, so it is turned away before the lines are built. Two
    // coinciding points passed to `MeetLinesThrough` end here too.
    if (u.isZeroLength() || v.isZeroLength()) return std::nullopt;
    AcGePoint3d meeting;
    if (!AcGeLine3d(p, u).intersectWith(AcGeLine3d(q, v), meeting)) return std::nullopt;
    return meeting;
}

std::optional<AcGePoint3d> MeetLinesThrough(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& q1,
                                            const AcGePoint3d& q2) {
    return MeetLines(p1, p2 - p1, q1, q2 - q1);
}

void GetJunctionBox(const Junction& junction, AcDbExtents& box) {
    std::vector<AcGePoint3d> corners;
    for (const JunctionPort& port : junction.ports) {
        const Quad section = port.Section(junction.normal);
        corners.insert(corners.end(), section.begin(), section.end());
    }
    GetPointsExtents(corners, box);
}

void DrawCap(QXGiExplodeDrawBase& stream, std::span<const AcGePoint3d> polygon) {
    if (polygon.size() < 3) return;
    // A shell's face list is a corner count followed by indices: four corners give 4, 0, 1, 2, 3.
    std::vector<int> faces = {static_cast<int>(polygon.size())};
    for (int k = 0; k < std::ssize(polygon); ++k) faces.push_back(k);
    stream.DrawShell(polygon, faces);
}

void DrawWall(QXGiExplodeDrawBase& stream, std::span<const AcGePoint3d> upper, std::span<const AcGePoint3d> lower) {
    if (upper.size() != lower.size() || upper.size() < 2) return;
    std::vector<AcGePoint3d> rows;
    for (std::size_t k = 0; k < upper.size(); ++k) {
        // The mesh takes its points row by row, so upper and lower points alternate; three pairs
        // make a mesh of 3 rows by 2 columns.
        rows.push_back(upper[k]);
        rows.push_back(lower[k]);
    }
    stream.DrawMesh(static_cast<int>(upper.size()), 2, rows);
}

void DrawQuad(QXGiExplodeDrawBase& stream, const Quad& corners) {
    // The corners run round the quad but a mesh wants them row by row, hence the swap of the last
    // two; unswapped, the face would cross itself.
    stream.DrawMesh(2, 2, {corners[0], corners[1], corners[3], corners[2]});
}

void FitFlangesLike(TDbImpBase& fitting, int modelPort, std::span<const int> ports) {
    const TAcDbObjectPtr<TDbHvacFitting> model(PartnerAt(fitting, modelPort));
    if (!model || !IsFlange(*model)) return;
    // The model stays open for read while it is copied. Ports without a duct are passed over by
    // the insertion itself.
    for (const int port : ports) InsertFlangeAtPort(fitting, port, *model);
}

void RemoveFlangesAt(TDbImpBase& fitting, std::span<const int> ports) {
    for (const int port : ports) {
        const TAcDbObjectPtr<TDbHvacFitting> flange(PartnerAt(fitting, port), AcDb::kForWrite);
        if (!flange || !IsFlange(*flange)) continue;
        const TDbXDataMap& map = *flange->GetSpecialtyData();
        const AcGePoint3d outer = map.Get(kFlangeStart, AcGePoint3d());
        const AcGePoint3d inner = map.Get(kFlangeEnd, AcGePoint3d());
        // The duct that met the flange's outer face closes the gap; else the one at its inner face.
        if (!MoveConnectedDuctEnd(outer, inner, map.Get(keys::kPartner[0], AcDbObjectId()))) {
            MoveConnectedDuctEnd(inner, outer, map.Get(keys::kPartner[1], AcDbObjectId()));
        }
        // Erased last, since the faces and partners used above come from its map.
        flange->erase();
    }
}

void RefitMainRunFlanges(TDbImpBase& fitting, bool inserted, int branch, std::span<const int> mainPorts) {
    if (inserted) {
        RemoveFlangesAt(fitting, mainPorts);
    } else {
        // Nothing is added when the branch itself has no flange to copy.
        FitFlangesLike(fitting, branch, mainPorts);
    }
}
