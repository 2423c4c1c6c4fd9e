// The offset in 3D: a bent trough or tray, or a ladder of two rails and rungs, and the closed prism that stands for
// either.
#include "cad/geometry/angles.h"
#include "cad/geometry/line.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "electrical/common/outlines.h"
#include "electrical/common/partitions.h"
#include "electrical/common/solids.h"
#include "electrical/offset/offset.h"
#include "electrical/offset/offset_shape.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::offset::BoardPath;
using tray::offset::Frame;
using tray::offset::OffsetKind;
using tray::offset::OffsetShape;

namespace {

/// The ladder's rungs lie this far apart along the path.
constexpr double kRungPitch = 300;
constexpr Acad::ErrorStatus kPartitionsDiffer = Acad::ErrorStatus(22);

AcGePoint3d Raised(const AcGePoint3d& point, const OffsetShape& shape) {
    return point + shape.Rise();
}

bool IsLevel(const OffsetShape& shape) {
    return shape.kind != OffsetKind::kHighLow;
}

/// The bottom's two long edges, each from the end back to the start: the side that runs first on the mesh's left, then
/// the other.
std::array<std::array<AcGePoint3d, 4>, 2> FloorSides(const OffsetShape& s) {
    if (IsLevel(s)) return {{{s.b1, s.b4, s.a4, s.a1}, {s.b2, s.b3, s.a3, s.a2}}};
    return {{{s.a2, s.a3, s.b3, s.b2}, {s.a1, s.a4, s.b4, s.b1}}};
}

/// An upright strip from each point of the path to the next: rows (X, Y) and (X', Y').
void DrawUprightStrips(std::span<const AcGePoint3d> path, const OffsetShape& shape, QXGiExplodeDrawBase& stream) {
    for (std::size_t i = 1; i < path.size(); ++i) DrawWall(path.subspan(i - 1, 2), shape.Rise(), stream);
}

/// One upright board along the whole path: a row (P, P') for each of its points.
void DrawUprightBoard(std::span<const AcGePoint3d> path, const OffsetShape& shape, QXGiExplodeDrawBase& stream) {
    std::vector<AcGePoint3d> rows;
    for (const AcGePoint3d& point : path) {
        rows.push_back(point);
        rows.push_back(Raised(point, shape));
    }
    stream.DrawMesh(static_cast<int>(path.size()), 2, rows);
}

/// Answers whether the two lists of boards agree. A level offset's boards bend at its own mitres, an offset up or
/// down's where its slope begins and ends.
bool DrawPartitions(const TDbXDataMap& map, const OffsetShape& s, QXGiExplodeDrawBase& stream) {
    const auto boards = BoardPaths(map, s);
    if (!boards) return false;
    const double straight = (s.run - s.shift) / 2;
    for (const BoardPath& board : *boards) {
        if (IsLevel(s)) {
            DrawUprightStrips(board, s, stream);
        } else {
            const AcGePoint3d& atStart = board.front();
            const AcGePoint3d& atEnd = board.back();
            DrawUprightBoard(std::array{atStart, atStart + s.along * straight, atEnd - s.along * straight, atEnd}, s,
                             stream);
        }
    }
    return true;
}

Acad::ErrorStatus DrawTrough3d(const TDbXDataMap& map, const OffsetShape& s, QXGiExplodeDrawBase& stream) {
    const auto sides = FloorSides(s);
    std::vector<AcGePoint3d> rows;
    const auto add = [&](const std::array<AcGePoint3d, 4>& row, bool raised) {
        for (const AcGePoint3d& point : row) rows.push_back(raised ? Raised(point, s) : point);
    };
    // One wall, the floor, the other wall and, with a cover, the top back to the first wall.
    add(sides[0], true);
    add(sides[0], false);
    add(sides[1], false);
    add(sides[1], true);
    const bool covered = map.Get(kCover, 1) != 0;
    if (covered) add(sides[0], true);
    stream.DrawMesh(covered ? 5 : 4, 4, rows);

    // Only the offset that expects its end on the right shows its centre line in 3D.
    if (s.kind == OffsetKind::kZLeft && HasCenterLine(map)) {
        const auto bends = s.CentreBends();
        DrawUprightStrips(std::array{s.start, bends[0], bends[1], s.end}, s, stream);
    }
    return DrawPartitions(map, s, stream) ? Acad::eOk : kPartitionsDiffer;
}

/// Rungs at every pitch along the edge from `first` to `second` moved along `path`, each `kRungDepth` deep behind it.
void DrawRungsAlong(const AcGePoint3d& first, const AcGePoint3d& second, const AcGeVector3d& path, double length,
                    const OffsetShape& s, QXGiExplodeDrawBase& stream) {
    const int count = StepCount(length, kRungPitch);
    for (int k = 1; k <= count; ++k) {
        const AcGeVector3d at = path * (kRungPitch * k);
        DrawRung(first + at, second + at, -path * kRungDepth, s.up, stream);
    }
}

/// The three pieces of rail beside a side that runs from the start's corner over its two bends to the end's, outside
/// it seen from `normal`: mitred at the bends, square at the ports. Each piece's profile begins at the bend or port
/// that the side's straight parts run from, and the slant's at its end-side bend.
void DrawMitredRails(const std::array<AcGePoint3d, 4>& side, const AcGeVector3d& normal, const AcGeVector3d& rise,
                     QXGiExplodeDrawBase& stream) {
    // The mitres are where the parallels beside the straight parts meet the one beside the slant, which stands at 45
    // degrees to them. A slant of no length has no parallel, so the side has no mitres and gets no rail.
    if ((side[2] - side[1]).isZeroLength()) return;
    const std::vector<AcGePoint3d> out = RailEdge(side, normal);
    DrawExtrudedQuad({side[0], side[1], out[0], out[1]}, rise, stream);
    DrawExtrudedQuad({side[2], side[1], out[2], out[1]}, rise, stream);
    DrawExtrudedQuad({side[2], side[3], out[2], out[3]}, rise, stream);
}

Acad::ErrorStatus DrawLadder3d(const OffsetShape& s, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d rise = s.Rise();
    if (IsLevel(s)) {
        DrawMitredRails(std::array{s.a2, s.a3, s.b3, s.b2}, s.up, rise, stream);
        DrawMitredRails(std::array{s.a1, s.a4, s.b4, s.b1}, -s.up, rise, stream);
        DrawRungsAlong(s.a3, s.a4, Direction(s.a3, s.b3), s.a4.distanceTo(s.b4), s, stream);
    } else {
        // Straight in plan, so each piece of a rail lies beside its side.
        const AcGeVector3d out = s.left * kRailWidth;
        const auto piece = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& side) {
            DrawExtrudedQuad({a, b, a + side, b + side}, rise, stream);
        };
        piece(s.b1, s.b4, -out);
        piece(s.a4, s.b4, -out);
        piece(s.a4, s.a1, -out);
        piece(s.b2, s.b3, out);
        piece(s.a3, s.b3, out);
        piece(s.a3, s.a2, out);
        DrawRungsAlong(s.b4, s.b3, Direction(s.b4, s.a4), s.b3.distanceTo(s.a3), s, stream);
    }
    const double straight = s.ShortStraight();
    DrawRungsAlong(s.a2, s.a1, s.along, straight, s, stream);
    DrawRungsAlong(s.b2, s.b1, -s.along, straight, s, stream);
    return Acad::eOk;
}

/// The prism over the ring: the floor and top in three pieces each, then the eight sides.
std::vector<Quad> Prism(const OffsetShape& s) {
    const std::array q = IsLevel(s) ? std::array{s.a1, s.a4, s.b4, s.b1, s.b2, s.b3, s.a3, s.a2}
                                    : std::array{s.a2, s.a3, s.b3, s.b2, s.b1, s.b4, s.a4, s.a1};
    std::array<AcGePoint3d, 8> t;
    for (std::size_t k = 0; k < q.size(); ++k) t[k] = Raised(q[k], s);
    std::vector<Quad> faces;
    const auto cover = [&](const std::array<AcGePoint3d, 8>& r) {
        faces.push_back({r[0], r[1], r[6], r[7]});
        faces.push_back({r[2], r[3], r[4], r[5]});
        faces.push_back({r[1], r[2], r[5], r[6]});
    };
    cover(q);
    cover(t);
    for (const int k : {3, 4, 5, 6, 7, 0, 1, 2}) {
        const int next = (k + 1) % 8;
        faces.push_back({q[k], q[next], t[next], t[k]});
    }
    return faces;
}

}  // namespace

Acad::ErrorStatus TEImpCabOffset::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const Style style = StyleOf(Map());
    if (!IsSolid(style) && style != Style::kLadder) return Acad::eOk;
    const auto shape = OffsetShape::Read(Map(), Frame::kBody);
    if (!shape) return Acad::eNotImplementedYet;
    stream.SetColor(Owner().colorIndex());
    return IsSolid(style) ? DrawTrough3d(Map(), *shape, stream) : DrawLadder3d(*shape, stream);
}

int TEImpCabOffset::GetXBaseShell(TXShell& shell) const {
    // The answer is 0 with or without faces: an offset's callers count the faces.
    if (const auto shape = OffsetShape::Read(Map(), Frame::kBody)) {
        for (const Quad& face : Prism(*shape)) shell.AppendFace(face);
    }
    return 0;
}

int TEImpCabOffset::GetBodyBox(AcDbExtents& box) const {
    const auto shape = OffsetShape::Read(Map(), Frame::kBody);
    return shape && GetFacesBox(Prism(*shape), box);
}

std::vector<Quad> TEImpCabOffset::SectionFaces() const {
    return BodyFaces(*this);
}

Acad::ErrorStatus TEImpCabOffset::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    AcGePoint3d start = Map().Get(keys::kStart, AcGePoint3d());
    AcGePoint3d end = Map().Get(keys::kEnd, AcGePoint3d());
    if (start.z > end.z) std::swap(start, end);
    low = start;
    high = end + AcGeVector3d::kZAxis * Map().Get(kHeight, 0.0);
    return Acad::eOk;
}
