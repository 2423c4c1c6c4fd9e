/*
 * Draws the body of an elbow and lists the polygons that a section cuts. `DrawElbowBody` checks
 * the keys, sets the colour and branches on the style and then on the family: the solid styles
 * send plates and meshes straight to the stream, while a ladder is as a rule first collected as
 * prisms and then drawn. The walls of the right-angled upright elbows come from `ProfileOf`, and
 * the side elbows from the corners of `EnvelopeOf`. Drawing and `SectionPolygons` both address
 * these points by fixed index, so a change in their order must be carried into every index list
 * here.
 */
#include "electrical/elbow/elbow_body.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "cad/database/curves/line.h"
#include "cad/database/curves/ray.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/vectors.h"
#include "electrical/common/partitions.h"
#include "electrical/common/solids.h"
#include "electrical/elbow/elbow_plan.h"
#include "electrical/elbow/elbow_shell.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace elbow {
namespace {

/// A rail or a rung: the profile swept along `sweep`.
struct Prism {
    // The corners come as two rows of two: corner 0 adjoins 1 and 2, and 3 lies diagonally across
    // from it.
    Profile profile;
    // This carries both the extent and the side: reversing it puts the rail on the other side of
    // its profile.
    AcGeVector3d sweep;
};

using Prisms = std::vector<Prism>;

constexpr double kRungLength = 50;
constexpr double kHalfRung = kRungLength / 2;
/// The rungs of the elbow that turns down and outwards are shorter.
constexpr double kShortRung = 30;

// Each line is given as point then direction, whereas `IntersectLines` wants both points first.
// Where the lines have no meeting point, as when they are parallel, the first point stands in, so
// the caller always gets a corner.
AcGePoint3d Meet(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q, const AcGeVector3d& v) {
    return IntersectLines(p, q, u, v).value_or(p);
}

/// The one point where a ray from `from` along `direction` crosses the segment, if it does once.
std::optional<AcGePoint3d> RayHits(const AcGePoint3d& from, const AcGeVector3d& direction, const AcGePoint3d& start,
                                   const AcGePoint3d& end) {
    const auto hit = IntersectLines(from, start, direction, end - start);
    if (!hit || (*hit - from).dotProduct(direction) < 0) return std::nullopt;
    // `along` is the hit's distance from the start times the segment's length, which saves a
    // division. On a segment of 10, a hit 4 from the start gives 40, within 0 to 100, and is kept;
    // one at 12 gives 120 and is refused. Both ends count as hits.
    const double along = (*hit - start).dotProduct(end - start);
    if (along < 0 || along > (end - start).lengthSqrd()) return std::nullopt;
    return hit;
}

void DrawRing(std::initializer_list<AcGePoint3d> ring, QXGiExplodeDrawBase& stream) {
    // A plate's corners run round its edge, unlike those of `DrawQuad`, which come as two rows.
    DrawPlate(std::vector<AcGePoint3d>(ring), stream);
}

void DrawPrisms(const Prisms& prisms, QXGiExplodeDrawBase& stream) {
    for (const Prism& prism : prisms) DrawExtrudedQuad(prism.profile, prism.sweep, stream);
}

/// Offsets across the tray, from its middle, of the boards listed under the key.
std::vector<double> BoardOffsets(const TDbXDataMap& map, Key data, double width) {
    return PartitionOffsets(map, data, width);
}

// Sheet-metal bodies.

/// A flat prism over the outline's first corners, for the shapes whose floor is the outline itself.
void DrawOutlinePrism(const ElbowShape& s, const Outline& outline, QXGiExplodeDrawBase& stream) {
    const int count = outline.edges;
    // Any other count, or a curve with fewer segments than edges, draws nothing; `DrawFlat90` sets
    // 0 edges to get just that.
    if ((count != 4 && count != 6) || outline.curve.length() < count) return;
    std::vector<AcGePoint3d> floor;
    for (int i = 0; i < count; ++i) floor.push_back(outline.curve[i].start);
    const AcGeVector3d rise = s.n * s.height;
    DrawPlate(floor, stream);
    // Of four edges, 2 and 3 stay without a wall; of six, 2 and 5. As the last edge gets none, `i
    // + 1` stays inside `floor` without wrapping round.
    const std::vector<int> walls = count == 4 ? std::vector{0, 1} : std::vector{0, 1, 3, 4};
    for (const int i : walls) DrawQuad({floor[i], floor[i + 1], floor[i] + rise, floor[i + 1] + rise}, stream);
    if (s.covered) DrawPlate(Shifted(floor, rise), stream);
}

void DrawFlat90(const ElbowShape& s, TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    if (s.corner == static_cast<int>(Corner::kSquare)) {
        Outline outline = FlatOutline(s, map);
        // Drawing a square corner thus writes to the map, for which the map must come in
        // non-const.
        StoreOutlinePoints(outline, map);
        // The prism takes the first six segments as its floor; with fewer, 0 edges makes it draw
        // nothing.
        outline.edges = outline.curve.length() >= 6 ? 6 : 0;
        DrawOutlinePrism(s, outline, stream);
        return;
    }
    // The angle is in radians, so the limit is 1, about 57°. Legs at right angles give 1.57, which
    // truncates to 1 and goes on to the bevelled bend, while 45° gives 0.79, truncates to 0 and
    // takes the sharp outline.
    if (std::trunc(s.a.angleTo(-s.b)) < 1) {
        DrawOutlinePrism(s, SharpOutline(s, map), stream);
        return;
    }
    const double B = s.width, L = s.length;
    // A reducing elbow is `branchWidth` wide at the first port and keeps B at the second.
    const double wa = s.reducing ? s.branchWidth : B;
    const auto [pa, pb] = PortPoints(s);
    const AcGeVector3d rm = s.SideOfA(), rn = s.SideOfB();
    // Points 0 to 2 run along the outside of the bend and 3 to 6 back along the inside; 7 repeats
    // 0 to close the ring.
    std::vector<AcGePoint3d> b(8);
    b[0] = pa + rm * (wa / 2);
    b[6] = b[0] - rm * wa;
    b[2] = pb + rn * (B / 2);
    b[3] = pb - rn * (B / 2);
    b[1] = Meet(b[0], s.a, b[2], -s.b);
    // The inside of each leg runs (L − B)/2 from its port, 100 for L 400 and B 200, and the edge
    // from b[4] to b[5] cuts the corner between them.
    b[4] = b[3] - s.b * ((L - B) / 2);
    b[5] = b[6] + s.a * ((L - B) / 2);
    b[7] = b[0];
    const AcGeVector3d rise = s.n * s.height;
    DrawPlate(b, stream);
    // Edges 2 and 6 lie across the ports and get no wall, so the elbow stays open at both ends.
    for (const int i : {0, 1, 3, 4, 5}) DrawQuad({b[i], b[i + 1], b[i] + rise, b[i + 1] + rise}, stream);
    if (s.covered) DrawPlate(Shifted(b, rise), stream);

    // Each board turns the corner where its two guide lines meet.
    const auto mainDirection = map.Find<AcGeVector3d>(kPartitionDirection);
    const auto branchDirection = map.Find<AcGeVector3d>(kPartitionDirection2);
    if (!ShowsPartitions(map) || !mainDirection || !branchDirection) return;
    const double ha = s.reducing ? s.branchWidth / 2 : B / 2, hb = s.reducing ? s.mainWidth / 2 : B / 2;
    const std::vector<double> along1 = GetRealsFromXDataString(map, kPartitionData);
    const std::vector<double> along2 = GetRealsFromXDataString(map, kPartitionData2);
    // Boards are paired by index, one offset for each leg; lists of unequal length cannot be
    // paired and draw none.
    if (along1.empty() || along1.size() != along2.size()) return;
    for (std::size_t i = 0; i < along1.size(); ++i) {
        // Stored offsets count from one side, while the port lies in the middle. With a half width
        // of 100, an offset of 30 becomes −70, so the board stands 70 from the middle against the
        // stored direction.
        const AcGePoint3d qa = pa + mainDirection->normal() * (along1[i] - ha);
        const AcGePoint3d qb = pb + branchDirection->normal() * (along2[i] - hb);
        const auto corner = IntersectLines(qa, qb, s.a, s.b);
        // Only this board is left out; the others are still drawn.
        if (!corner) continue;
        // The three rows stand at the first port, the turn and the second port, each with its foot
        // and its top.
        stream.DrawMesh(3, 2, {qa, qa + rise, *corner, *corner + rise, qb, qb + rise});
    }
}

void DrawFlat135(const ElbowShape& s, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    // Both legs' vectors run from "Mid" to their ports here, whereas in the flat 90° ladder the
    // first one runs towards "Mid". The part added to L makes up for the mitre, so that the inner
    // side of an unreduced elbow's leg is L long from port to corner.
    const double B = s.width, L = s.length, e = L + kTan22 * B / 2;
    const AcGePoint3d pa = s.mid + s.a * e, pb = s.mid + s.b * e;
    const AcGeVector3d rm = s.SideOfA(), rn = s.SideOfB(), bisector = (s.a + s.b).normal();
    // The mitre line crosses the tray at half of the 45° turn, hence the division by the cosine of
    // 22.5°: about 216 for B 200, half of it on each side of "Mid".
    const double mitre = B / std::cos(kPi / 8), wb = s.reducing ? s.branchWidth : B;
    AcGePoint3d innerMitre = s.mid + bisector * (mitre / 2);
    // Where `branchWidth` exceeds `mainWidth`, the inner corner moves out along the first leg by
    // L/2 and the mitre's share; an elbow that reduces the other way keeps its corner on the mitre
    // line.
    if (s.reducing && s.branchWidth > s.mainWidth) innerMitre += s.a * (L / 2 + kTan22 * B / 2);
    const AcGePoint3d inner[] = {pa - rm * (B / 2), innerMitre, pb + rn * (wb / 2)};
    const AcGePoint3d outer[] = {pa + rm * (B / 2), s.mid - bisector * (mitre / 2), pb - rn * (wb / 2)};
    const AcGeVector3d rise = s.n * s.height;
    // One mesh of four rows makes the whole channel: top and foot of the inner wall, then foot and
    // top of the outer one. The strip between the second and third rows is the floor, and the ends
    // stay open.
    stream.DrawMesh(4, 3,
                    {inner[0] + rise, inner[1] + rise, inner[2] + rise, inner[0], inner[1], inner[2], outer[0],
                     outer[1], outer[2], outer[0] + rise, outer[1] + rise, outer[2] + rise});
    if (s.covered) {
        // The cover turns at the mitre, so each leg has a quad of its own.
        DrawQuad({inner[0] + rise, inner[1] + rise, outer[0] + rise, outer[1] + rise}, stream);
        DrawQuad({inner[1] + rise, inner[2] + rise, outer[1] + rise, outer[2] + rise}, stream);
    }
    if (!ShowsPartitions(map)) return;
    const AcGeVector3d mainDirection = UnitVector(map, kPartitionDirection);
    const AcGeVector3d branchDirection = UnitVector(map, kPartitionDirection2);
    const std::vector<double> along1 = GetRealsFromXDataString(map, kPartitionData);
    const std::vector<double> along2 = GetRealsFromXDataString(map, kPartitionData2);
    if (along1.size() != along2.size()) return;
    for (std::size_t i = 0; i < along1.size(); ++i) {
        // Both legs measure from half of B, in a reducing elbow too.
        const AcGePoint3d qa = pa + mainDirection * (along1[i] - B / 2);
        const AcGePoint3d qb = pb + branchDirection * (along2[i] - B / 2);
        const auto corner = IntersectLines(qa, qb, s.a, s.b);
        if (!corner) continue;
        stream.DrawMesh(3, 2, {qa, qa + rise, *corner, *corner + rise, qb, qb + rise});
    }
}

/// The profile of an upright elbow's side wall, in the legs' plane through their axes.
struct SideProfile {
    // The corners run round the edge in every profile here; `SectionPolygons` relies on that when
    // it takes a whole wall as one polygon.
    std::vector<AcGePoint3d> points;
    /// Those along the floor, then those along the open side, by index.
    std::vector<int> floor, rim;
    /// The shell's face list of the profile, when it is not one ring.
    std::vector<int> faceList;
};

std::vector<AcGePoint3d> At(const SideProfile& profile, std::span<const int> indices, const AcGeVector3d& shift) {
    std::vector<AcGePoint3d> points;
    for (const int i : indices) points.push_back(profile.points[i] + shift);
    return points;
}

void DrawProfile(const SideProfile& profile, const AcGeVector3d& shift, QXGiExplodeDrawBase& stream) {
    const std::vector<AcGePoint3d> points = Shifted(profile.points, shift);
    if (profile.faceList.empty()) {
        DrawPlate(points, stream);
    } else {
        stream.DrawShell(points, profile.faceList);
    }
}

/// Where the floor between the two walls is drawn: after them, or before them.
enum class FloorFirst : bool { kNo, kYes };

/// Two walls of the profile across the width, the first at `toFirst`, joined along the floor and, when covered, along
/// the rim; each band's first row lies on the first wall.
void DrawExtrudedProfile(const SideProfile& profile, const AcGeVector3d& toFirst, bool covered, FloorFirst floorFirst,
                         QXGiExplodeDrawBase& stream) {
    // The same indices on both walls give two rows of equal length, and so a strip with one quad
    // for each step. A profile without indices gets no strip here; the one that turns down and
    // outwards has its strips drawn by `DrawUpright`.
    const auto band = [&](const std::vector<int>& indices) {
        if (indices.empty()) return;
        std::vector<AcGePoint3d> rows = At(profile, indices, toFirst);
        const std::vector<AcGePoint3d> other = At(profile, indices, -toFirst);
        rows.insert(rows.end(), other.begin(), other.end());
        stream.DrawMesh(2, static_cast<int>(indices.size()), rows);
    };
    if (floorFirst == FloorFirst::kYes) band(profile.floor);
    DrawProfile(profile, toFirst, stream);
    DrawProfile(profile, -toFirst, stream);
    if (floorFirst == FloorFirst::kNo) band(profile.floor);
    if (covered) band(profile.rim);
}

/// The profile of the code at the middle of the tray; nothing for the families that are not one profile.
std::optional<SideProfile> ProfileOf(const ElbowShape& s) {
    const double H = s.height, L = s.length;
    const auto [pa, pb] = PortPoints(s);
    switch (s.family) {
        case Family::kUp90:
            // The floor, 6-5-4-3, cuts the turn with a bevel whose ends lie L/2 from the ports,
            // while the open side, 0-1-2, turns at one sharp corner.
            return SideProfile{
                {pa + s.n * H, pa + s.n * H + s.a * L, pb + s.m * H, pb, pb - s.b * (L / 2), pa + s.a * (L / 2), pa},
                {6, 5, 4, 3},
                {0, 1, 2},
                {}};
        case Family::kDown90:
            // This is the reverse of the rising elbow: the floor turns sharply at "Mid", and the
            // bevel, 4-5, lies on the open side.
            return SideProfile{
                {pb, s.mid, pa, pa + s.n * H, pa + s.n * H - s.a * (L / 2), pb + s.m * H - s.b * (L / 2), pb + s.m * H},
                {0, 1, 2},
                {3, 4, 5, 6},
                {}};
        case Family::kDownOutward: {
            const AcGePoint3d f4 = pa + s.a * (L / 2);
            // In the face list each count is followed by that many indices: the quads 0-1-2-8 and
            // 4-5-6-7 for the legs, and the five-sided 2-3-4-7-8 that joins them along the edges
            // 2-8 and 4-7.
            return SideProfile{{pb, pb + s.m * H, pb + s.m * H - s.b * (L / 2), pa + s.a * L, f4, pa, pa + s.n * H,
                                f4 + s.n * H, pb - s.b * (L / 2)},
                               {},
                               {},
                               {4, 0, 1, 2, 8, 4, 4, 5, 6, 7, 5, 2, 3, 4, 7, 8}};
        }
        default: return std::nullopt;
    }
}

void DrawUpright(const ElbowShape& s, QXGiExplodeDrawBase& stream) {
    const auto profile = ProfileOf(s);
    if (!profile) return;
    // The cross product is normalised, so that the walls stand B/2 from the middle whatever the
    // angle between the legs.
    const AcGeVector3d half = s.a.crossProduct(s.b).normal() * (s.width / 2);
    // The rising elbow starts from its wall at −B/2 across the legs' normal, the others from the one at +B/2; the one
    // that turns down inwards lays its floor first.
    const bool rising = s.family == Family::kUp90;
    DrawExtrudedProfile(*profile, rising ? -half : half, s.covered && s.family != Family::kDownOutward,
                        s.family == Family::kDown90 ? FloorFirst::kYes : FloorFirst::kNo, stream);
    if (s.family != Family::kDownOutward) return;
    // Down and outwards: the floor of the first leg and the two faces at the turn, and the rim in three pieces.
    const auto quad = [&](int i, int j) {
        // The strip spans the full width between profile points i and j, from one wall to the
        // other.
        const AcGePoint3d& p = profile->points[i];
        const AcGePoint3d& q = profile->points[j];
        DrawQuad({p + half, p - half, q + half, q - half}, stream);
    };
    quad(5, 3);
    quad(0, 8);
    quad(2, 3);
    if (!s.covered) return;
    quad(7, 8);
    quad(6, 7);
    quad(1, 2);
}

void DrawSloped(const ElbowShape& s, QXGiExplodeDrawBase& stream) {
    const double B = s.width, H = s.height, L = s.length, t = kTan22;
    const AcGeVector3d N = s.LegNormal() * (B / 2);
    if (s.family == Family::kUp135) {
        // The legs open out above the floor: their upper edges meet t·H beyond "Mid", so these are
        // L + t·H long while the floor is only L.
        const double e = L + t * H;
        // Each leg: side wall, floor, side wall, in rows across its width; then the covers of both legs.
        const auto leg = [&](const AcGePoint3d& port, const AcGeVector3d& in, const AcGeVector3d& up) {
            const AcGePoint3d low = port - N, high = port + N;
            stream.DrawMesh(4, 2,
                            {low + up * H, low + up * H + in * e, low, low + in * L, high, high + in * L, high + up * H,
                             high + up * H + in * e});
        };
        const auto cover = [&](const AcGePoint3d& port, const AcGeVector3d& in, const AcGeVector3d& up) {
            const AcGePoint3d low = port - N + up * H, high = port + N + up * H;
            DrawQuad({low, low + in * e, high, high + in * e}, stream);
        };
        leg(s.mid - s.a * L, s.a, s.n);
        // `in` runs from the port to "Mid", hence −b for the second leg; its own normal s.m takes
        // the place of s.n.
        leg(s.mid + s.b * L, -s.b, s.m);
        if (s.covered) {
            cover(s.mid - s.a * L, s.a, s.n);
            cover(s.mid + s.b * L, -s.b, s.m);
        }
        return;
    }
    // Here the legs close in above the floor, so the two lengths change places: the floor runs the
    // full e to "Mid" and the upper edges only L.
    const double e = L + t * H;
    const AcGePoint3d pa = s.mid + s.a * e, pb = s.mid + s.b * e;
    const AcGePoint3d p3 = pb + N, p6 = pb - N, p0 = p3 + s.m * H, p9 = p6 + s.m * H;
    const AcGePoint3d p5 = pa + N, p8 = pa - N;
    const AcGePoint3d row0[] = {p0, p0 - s.b * L, p5 + s.n * H};
    const AcGePoint3d row3[] = {p9, p9 - s.b * L, p8 + s.n * H};
    // Each row runs from the second port over the turn to the first: top and foot at +N, then foot
    // and top at −N. That makes wall, floor and wall in one mesh.
    stream.DrawMesh(4, 3,
                    {row0[0], row0[1], row0[2], p3, p3 - s.b * e, p5, p6, p6 - s.b * e, p8, row3[0], row3[1], row3[2]});
    if (s.covered) stream.DrawMesh(2, 3, {row0[0], row0[1], row0[2], row3[0], row3[1], row3[2]});
}

/// The boards of an upright elbow stand like its walls, at their offsets across the first leg.
void DrawUprightBoards(const ElbowShape& s, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto direction = map.Find<AcGeVector3d>(kPartitionDirection);
    if (!ShowsPartitions(map) || !direction) return;
    const double H = s.height, L = s.length;
    const auto [pa, pb] = PortPoints(s);
    for (const double offset : BoardOffsets(map, kPartitionData, s.width)) {
        const AcGeVector3d shift = direction->normal() * offset;
        // Where the wall is one profile, a board is that same wall at another offset. The sloped
        // families have no profile and get the mesh below.
        if (const auto profile = ProfileOf(s)) {
            DrawProfile(*profile, shift, stream);
            continue;
        }
        const AcGePoint3d qa = pa + shift, qb = pb + shift, qm = s.mid + shift;
        // This is the length of the walls' upper edges, L + t·H for kUp135 and L for kDown135, so
        // that the top of the board turns where theirs does.
        const double back = s.family == Family::kUp135 ? L + kTan22 * H : L;
        stream.DrawMesh(3, 2, {qa, qa + s.n * H, qm, qb + s.m * H - s.b * back, qb, qb + s.m * H});
    }
}

// The side elbows' bodies are drawn over the corners of their envelope, which they share.

void DrawSideDown(const ElbowShape& s, QXGiExplodeDrawBase& stream) {
    // `EnvelopeOf` must answer for this family with at least 18 corners, as the indices below run
    // up to 17.
    const std::vector<AcGePoint3d> p = EnvelopeOf(s)->corners;
    for (const auto& q : {std::array{0, 1, 2, 3},
                          {2, 3, 4, 5},
                          {4, 5, 6, 7},
                          {1, 7, 3, 5},
                          {7, 8, 10, 9},
                          {11, 12, 13, 14},
                          {13, 14, 15, 16},
                          {6, 17, 15, 16}}) {
        // The four indices are two rows, not a ring: 0, 1, 2, 3 here is the face that
        // `SectionPolygons` writes as 1, 0, 2, 3.
        DrawQuad({p[q[0]], p[q[1]], p[q[2]], p[q[3]]}, stream);
    }
    DrawRing({p[7], p[10], p[11], p[13], p[15]}, stream);
    if (!s.covered) return;
    DrawRing({p[9], p[12], p[14], p[16], p[8]}, stream);
    DrawQuad({p[0], p[1], p[17], p[8]}, stream);
}

void DrawSideUp(const ElbowShape& s, QXGiExplodeDrawBase& stream) {
    // The first leg is the envelope's first ten corners; its floor's hole reuses two of them.
    const std::vector<AcGePoint3d> corners = EnvelopeOf(s)->corners;
    std::vector<AcGePoint3d> p(corners.begin(), corners.begin() + 10);
    p.push_back(p[3]);
    p.push_back(p[5]);
    // The floor of the first leg has the mouth of the second as its hole.
    static const int kFaces[] = {4, 0, 1, 3, 2, 4, 1, 7, 5, 3, 4, 6, 7, 5, 4, 4, 2, 3, 5, 4, -4, 8, 10, 11, 9};
    // A negative count makes the ring that follows it a hole in the face before: 8-10-11-9 is cut
    // out of 2-3-5-4.
    stream.DrawShell(p, kFaces);
    if (s.covered) DrawQuad({p[0], p[1], p[6], p[7]}, stream);
    // The second leg and the piece that turns into it, its first row again at the end to close the mesh.
    std::vector<AcGePoint3d> m(corners.begin() + 10, corners.end());
    m.insert(m.end(), corners.begin() + 10, corners.begin() + 13);
    // Five rows of three take 15 points: the twelve corners from index 10 on, and the first three
    // of them repeated. The envelope must therefore have 22 corners.
    stream.DrawMesh(5, 3, m);
}

// Ladders.

Prisms Flat90Ladder(const ElbowShape& s) {
    const double B = s.width, L = s.length, H = s.height;
    // The ladder is as wide as "B" and stands back from "Mid" by L − B/2 on both legs, a reducing elbow's too.
    const AcGePoint3d pa = s.mid - s.a * (L - B / 2), pb = s.mid + s.b * (L - B / 2);
    const AcGeVector3d rm = -s.SideOfA(), rn = -s.SideOfB();
    const AcGePoint3d oa = pa - rm * (B / 2), ob = pb - rn * (B / 2), oc = Meet(oa, s.a, ob, -s.b);
    const AcGePoint3d ia = pa + rm * (B / 2), ib = pb + rn * (B / 2);
    // These are the ends of the bevel, at the same (L − B)/2 from the ports as in `DrawFlat90`.
    const AcGePoint3d ca = ia + s.a * ((L - B) / 2), cb = ib - s.b * ((L - B) / 2);
    const AcGeVector3d rise = s.n * H, rung = s.n * kRungThickness;
    // The rails' sides: rm and rn here point to the inside of the bend.
    const AcGePoint3d middle = MidPoint(ca, cb);
    const AcGeVector3d u = Direction(cb, ca), d = Direction(middle, oc);
    Prisms prisms;
    // The corner rung starts on the bevel, 25 to each side of its middle, and runs along d to the
    // outer side of the first leg. Only one of its far corners is searched for; the other is set
    // off from it by the rung's 50. Without a hit there is no corner rung.
    if (const auto x = RayHits(middle + u * kHalfRung, d, oa, oc)) {
        prisms.push_back({{*x, middle + u * kHalfRung, *x - u * kRungLength, middle - u * kHalfRung}, rung});
    }
    const double w = kRailWidth;
    // The rails take their thickness outside the width B. Their far faces are parallels at
    // distance w, and neighbours share the point where these meet, so the rails join in a mitre
    // without gap or overlap.
    const auto ixb = IntersectLines(ib + rn * w, cb - d * w, s.b, ca - cb);
    const auto ixa = IntersectLines(cb - d * w, ia + rm * w, ca - cb, s.a);
    // The middle rail needs both joints, so when either is missing none of the three inner rails
    // is drawn.
    if (ixb && ixa) {
        prisms.push_back({{ib, cb, ib + rn * w, *ixb}, rise});
        prisms.push_back({{cb, ca, *ixb, *ixa}, rise});
        prisms.push_back({{ca, ia, *ixa, ia + rm * w}, rise});
    }
    if (const auto ox = IntersectLines(oa - rm * w, ob - rn * w, s.a, s.b)) {
        prisms.push_back({{ob, oc, ob - rn * w, *ox}, rise});
        prisms.push_back({{oc, oa, *ox, oa - rm * w}, rise});
    }
    // This rung reaches from the end of the bevel 50 back towards the first port, and across the
    // whole of B to the outer side; the next one does the same on the second leg.
    prisms.push_back({{ca, ca - s.a * kRungLength, ca - rm * B, ca - rm * B - s.a * kRungLength}, rung});
    prisms.push_back({{cb, cb - rn * B, cb + s.b * kRungLength, cb - rn * B + s.b * kRungLength}, rung});
    return prisms;
}

Prisms Flat135Ladder(const ElbowShape& s) {
    const double B = s.width, L = s.length, H = s.height, e = L + kTan22 * B / 2, w = kRailWidth;
    const AcGePoint3d pa = s.mid + s.a * e, pb = s.mid + s.b * e;
    const AcGeVector3d rm = s.SideOfA(), rn = s.SideOfB(), bisector = (s.a + s.b).normal();
    const double mitre = B / std::cos(kPi / 8);
    const AcGePoint3d ia = pa - rm * (B / 2), ic = s.mid + bisector * (mitre / 2), ib = pb + rn * (B / 2);
    const AcGePoint3d oa = pa + rm * (B / 2), oc = s.mid - bisector * (mitre / 2), ob = pb - rn * (B / 2);
    const AcGeVector3d rise = s.n * H, rung = s.n * kRungThickness;
    Prisms prisms;
    const AcGeVector3d g = Direction(ic, oc), k = Rotated(g, kHalfPi, s.n);
    const AcGePoint3d e1 = ic + k * kHalfRung, e2 = ic - k * kHalfRung;
    // The sense of s.n decides whether e1 lies towards the first leg or the second, so both
    // pairings are tried. Both rays of a pair must hit, otherwise the corner rung is left out.
    if (const auto x1 = RayHits(e1, g, oa, oc), x2 = RayHits(e2, g, ob, oc); x1 && x2) {
        prisms.push_back({{*x1, *x2, e1, e2}, rung});
    } else if (const auto y1 = RayHits(e2, g, oa, oc), y2 = RayHits(e1, g, ob, oc); y1 && y2) {
        prisms.push_back({{*y1, *y2, e2, e1}, rung});
    }
    // The rails lie outside B and share a mitred joint as in the 90° ladder; the two rails of a
    // side are drawn together or not at all.
    if (const auto ox = IntersectLines(oa + rm * w, ob - rn * w, oc - oa, oc - ob)) {
        prisms.push_back({{oa, oc, oa + rm * w, *ox}, rise});
        prisms.push_back({{oc, ob, *ox, ob - rn * w}, rise});
    }
    if (const auto ix = IntersectLines(ia - rm * w, ib + rn * w, ic - ia, ic - ib)) {
        prisms.push_back({{ia, ic, ia - rm * w, *ix}, rise});
        prisms.push_back({{ic, ib, *ix, ib + rn * w}, rise});
    }
    // The inner side of the leg begins at the mitre's share, t·B/2 from "Mid", and is L long, so
    // this is its middle.
    const double at = L / 2 + kTan22 * B / 2;
    const auto legRung = [&](const AcGeVector3d& along, const AcGeVector3d& side) {
        const AcGePoint3d far = s.mid + along * (at + kHalfRung), near = s.mid + along * (at - kHalfRung);
        prisms.push_back({{far - side, far + side, near - side, near + side}, rung});
    };
    legRung(s.a, rm * (B / 2));
    // With the minus, the rung's corners begin on the inside of the bend, as they do for the first
    // leg.
    legRung(s.b, -rn * (B / 2));
    return prisms;
}

Prisms UprightLadder(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length, t = kTan22, w = kRailWidth;
    // The plain cross product has length 1 only for unit legs at right angles, which these two
    // families need: any other length of N would change both the width and the rails' thickness.
    const AcGeVector3d N =
        s.family == Family::kDown90 || s.family == Family::kDownOutward ? s.a.crossProduct(s.b) : s.LegNormal();
    const AcGeVector3d half = N * (B / 2);
    const AcGePoint3d& M = s.mid;
    Prisms prisms;
    const auto across = [&](const AcGePoint3d& p, const AcGePoint3d& q, const AcGeVector3d& sweep) {
        prisms.push_back({{p - half, p + half, q - half, q + half}, sweep});
    };
    switch (s.family) {
        case Family::kUp90: {
            const AcGePoint3d pa = M - s.a * (L - H), pb = M + s.b * (L - H);
            const AcGePoint3d k = M + s.a * H + s.n * H, j = k - s.m * H;
            for (const double side : {-1.0, 1.0}) {
                // The sweep takes the sign of the side, so each rail grows away from the tray:
                // with B 200 one starts at −100 and the other at 100, and both leave the width
                // between them free.
                const AcGeVector3d shift = half * side, sweep = N * (side * w);
                // The second leg's rail holds the corner: it begins at k and j, above the first
                // leg's rail, which ends at "Mid" with its top at j.
                prisms.push_back({{k + shift, j + shift, pb + s.m * H + shift, pb + shift}, sweep});
                prisms.push_back({{j + shift, pa + s.n * H + shift, M + shift, pa + shift}, sweep});
            }
            prisms.push_back({{M - half, M - half - s.a * kRungLength, M + half, M + half - s.a * kRungLength},
                              s.n * kRungThickness});
            break;
        }
        case Family::kUp135: {
            const AcGePoint3d pa = M - s.a * L, pb = M + s.b * L, top = M + s.a * (t * H) + s.n * H;
            const AcGeVector3d outward = N * w;
            prisms.push_back({{pa + half, M + half, pa + s.n * H + half, top + half}, outward});
            prisms.push_back({{pa - half, M - half, pa + s.n * H - half, top - half}, -outward});
            prisms.push_back({{pb - half, M - half, pb + s.m * H - half, top - half}, -outward});
            prisms.push_back({{pb + half, M + half, pb + s.m * H + half, top + half}, outward});
            // Each rung is centred on its leg: for L 400 it reaches from 175 to 225 from "Mid".
            across(M + s.b * (L / 2 + kHalfRung), M + s.b * (L / 2 - kHalfRung), s.m * kRungThickness);
            across(M - s.a * (L / 2 + kHalfRung), M - s.a * (L / 2 - kHalfRung), s.n * kRungThickness);
            break;
        }
        case Family::kDown90: {
            const AcGePoint3d pa = M + s.a * L, pb = M + s.b * L;
            prisms.push_back({{M + half, M - half, M + s.a * kRungLength + half, M + s.a * kRungLength - half},
                              s.b * kRungThickness});
            // Here the first leg's rail holds the corner, up to H along the second leg, and the
            // second leg's rail begins at that height.
            const AcGePoint3d corner = M + s.b * H;
            for (const double side : {1.0, -1.0}) {
                const AcGeVector3d shift = half * side, sweep = N * (side * w);
                prisms.push_back({{pb + s.m * H + shift, pb + shift, corner + s.m * H + shift, corner + shift}, sweep});
                prisms.push_back({{M + shift, pa + shift, corner + shift, pa + s.n * H + shift}, sweep});
            }
            break;
        }
        case Family::kDown135: {
            const double e = L + t * H;
            const AcGePoint3d pa = M + s.a * e, pb = M + s.b * e, top = M + s.b * (t * H) + s.m * H;
            prisms.push_back({{pb + s.m * H + half, top + half, pb + half, M + half}, N * w});
            prisms.push_back({{top + half, pa + s.n * H + half, M + half, pa + half}, N * w});
            prisms.push_back({{pb - half, M - half, pb + s.m * H - half, top - half}, -N * w});
            prisms.push_back({{M - half, pa - half, top - half, pa + s.n * H - half}, -N * w});
            // The rungs sit at half of e and not of L, because the floor of this family is e long.
            const double at = e / 2;
            const auto legRung = [&](const AcGeVector3d& along, const AcGeVector3d& up) {
                const AcGePoint3d far = M + along * (at + kHalfRung), near = M + along * (at - kHalfRung);
                prisms.push_back({{far + half, far - half, near + half, near - half}, up * kRungThickness});
            };
            legRung(s.a, s.n);
            legRung(s.b, s.m);
            break;
        }
        case Family::kDownOutward: {
            const AcGePoint3d pa = M - s.a * (L - H), pb = M + s.b * L;
            // t0 lies L/2 from the first port, at the same point as f4 in `ProfileOf`: with L 300
            // and H 100 the port is at −200 along a, and t0 at −50.
            const AcGePoint3d k = M + s.b * H + s.m * H, t0 = M + s.a * (H - L / 2);
            for (const double side : {1.0, -1.0}) {
                const AcGeVector3d shift = half * side, sweep = N * (side * w);
                prisms.push_back({{pb + s.m * H + shift, pb + shift, k + shift, M + s.b * H + shift}, sweep});
                prisms.push_back({{k + shift, pa + s.n * H + shift, M + s.a * H + shift, pa + shift}, sweep});
            }
            const double shortRung = kShortRung;
            const AcGePoint3d low = M + s.b * (L / 2), high = M + s.b * (L / 2 + shortRung);
            prisms.push_back({{low + half, low - half, high + half, high - half}, s.m * kRungThickness});
            prisms.push_back({{t0 + half, t0 - half, t0 - s.m * shortRung + half, t0 - s.m * shortRung - half},
                              s.b * kRungThickness});
            break;
        }
        // The flat and side families do not come here, as `DrawLadder` sends them to their own
        // functions.
        default: break;
    }
    return prisms;
}

Prisms SideLadder(const ElbowShape& s) {
    const double B = s.width, H = s.height, L2 = s.length2, w = kRailWidth;
    const AcGePoint3d& M = s.mid;
    // The first leg is `length1` long and passes "Mid" by B/2: with 400 and B 200 it runs from
    // −100 to 300 along a.
    const AcGePoint3d a0 = M - s.a * (B / 2), pa = M + s.a * (s.length1 - B / 2), g = M + s.a * (B / 2);
    const AcGeVector3d side = s.m * (B / 2), rung = s.n * kRungThickness;
    const AcGeVector3d wide = s.m * (B / 2 + w), up = s.n * H;
    const Profile cornerRung = {g - side, g + side, g + s.a * kRungLength - side, g + s.a * kRungLength + side};
    const auto mainRail = [&](double sense) {
        const AcGeVector3d at = side * sense;
        return Prism{{a0 + up + at, pa + up + at, a0 + at, pa + at}, s.m * (sense * w)};
    };
    Prisms prisms;
    if (s.family == Family::kSideDown) {
        const AcGePoint3d a1 = M + s.a * (B / 2) + s.b * L2;
        // The rung starts half-way between the top of the first leg, at H, and the end of the
        // second, at L2: at 200 for H 100 and L2 300.
        const AcGePoint3d r = M + s.a * (B / 2) + s.b * ((H + L2) / 2) - side;
        // Along s.m the second leg measures H and not B, counted from the side at −B/2: with B 200
        // and H 100 it spans −100 to 0.
        const AcGeVector3d lip = s.m * (H - B / 2), low = s.m * (B / 2);
        // The rows write the same rise once with s.n and once with s.b, so this profile and the
        // next are flat and true only while the two vectors coincide.
        prisms.push_back({{a0 + s.n * L2 + lip, a0 + s.b * L2 - low, a0 + up + lip, a0 + up - low}, -s.a * w});
        prisms.push_back({{a1 - low, a1 + lip, a1 + s.n * (H - L2) - low, a1 + s.n * (H - L2) + lip}, s.a * w});
        prisms.push_back(
            {{r, r + s.n * kRungLength, r + s.m * kRungThickness, r + s.n * kRungLength + s.m * kRungThickness},
             -s.a * B});
        prisms.push_back(mainRail(1));
        prisms.push_back(mainRail(-1));
        // The end piece reaches over the ends of both main rails, hence the extra w on each side.
        prisms.push_back({{a0 + up + wide, a0 + up - wide, a0 + wide, a0 - wide}, -s.a * w});
        prisms.push_back({cornerRung, rung});
        prisms.push_back({Profile{cornerRung[0] + up, cornerRung[1] + up, cornerRung[2] + up, cornerRung[3] + up},
                          -s.b * kRungThickness});
        return prisms;
    }
    const AcGePoint3d r = M + s.b * ((L2 - H) / 2) - side;
    // `length2` includes the height of the first leg, so only L2 − H is left beyond its floor: 200
    // for L2 300 and H 100.
    const AcGeVector3d lip = s.m * (H - B / 2), low = s.m * (B / 2), drop = -s.n * (L2 - H);
    prisms.push_back(mainRail(-1));
    prisms.push_back({{a0 - low, a0 + lip, a0 - s.a * w - low, a0 - s.a * w + lip}, drop});
    prisms.push_back(mainRail(1));
    prisms.push_back({{g - low, g + lip, g + s.a * w - low, g + s.a * w + lip}, drop});
    prisms.push_back({cornerRung, rung});
    prisms.push_back({{a0 + up - wide, a0 + up + wide, a0 - wide, a0 + wide}, -s.a * w});
    prisms.push_back({{r - s.a * (B / 2), r + s.a * (B / 2), r - s.a * (B / 2) + s.b * kRungLength,
                       r + s.a * (B / 2) + s.b * kRungLength},
                      s.m * kRungThickness});
    return prisms;
}

void DrawSolid(const ElbowShape& s, TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    switch (s.family) {
        case Family::kFlat90: DrawFlat90(s, map, stream); break;
        case Family::kFlat135: DrawFlat135(s, map, stream); break;
        case Family::kUp90:
        case Family::kDown90:
        case Family::kDownOutward:
            DrawUpright(s, stream);
            // The flat bodies draw their own boards and the side elbows draw none, so only the
            // upright and sloped families need this call.
            DrawUprightBoards(s, map, stream);
            break;
        case Family::kUp135:
        case Family::kDown135:
            DrawSloped(s, stream);
            DrawUprightBoards(s, map, stream);
            break;
        case Family::kSideDown: DrawSideDown(s, stream); break;
        case Family::kSideUp: DrawSideUp(s, stream); break;
        case Family::kNone: break;
    }
}

void DrawLadder(const ElbowShape& s, TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    switch (s.family) {
        case Family::kFlat90:
            // The square corner and the sharp bend look as in the solid styles.
            if (s.corner == static_cast<int>(Corner::kSquare) || std::trunc(s.a.angleTo(-s.b)) < 1) {
                // The condition repeats the two early branches of `DrawFlat90` and must change
                // with them; otherwise a ladder could end up with the bevelled sheet-metal bend.
                DrawFlat90(s, map, stream);
            } else {
                DrawPrisms(Flat90Ladder(s), stream);
            }
            break;
        case Family::kFlat135: DrawPrisms(Flat135Ladder(s), stream); break;
        case Family::kSideDown:
        case Family::kSideUp: DrawPrisms(SideLadder(s), stream); break;
        default: DrawPrisms(UprightLadder(s), stream); break;
    }
}

/// The keys that every body needs; "Cover" is among them for the sheet-metal ones, though only its presence counts.
bool HasBodyKeys(const ElbowShape& s, const TDbXDataMap& map) {
    using keys::kMainBranch;
    using keys::kMid;
    const bool side = s.family == Family::kSideDown || s.family == Family::kSideUp;
    const bool flat = s.family == Family::kFlat90 || s.family == Family::kFlat135;
    if (!HasKeys(map, {kMainBranch, kMinorBranch, kMid, kMainOpening, kWidth, kHeight})) return false;
    // The side elbows store a length for each leg in place of the common one.
    if (side ? !HasKeys(map, {kLength1, kLength2, kMinorOpening}) : !map.Has(kLength)) return false;
    // The upright and sloped families need the second opening as well; the flat ones do without
    // it.
    if (!flat && !side && !map.Has(kMinorOpening)) return false;
    return s.style == Style::kLadder || map.Has(kCover);
}

/// The polygons of the indices into `points`.
std::vector<Polygon> Pick(const std::vector<AcGePoint3d>& points, std::initializer_list<std::vector<int>> faces) {
    std::vector<Polygon> polygons;
    for (const std::vector<int>& face : faces) {
        Polygon& polygon = polygons.emplace_back();
        // Indices are used unchecked, so each must lie within `points`.
        for (const int i : face) polygon.push_back(points[i]);
    }
    return polygons;
}

/// Both walls of the profile, this side's points first and then the other's, offset by the index count.
std::vector<AcGePoint3d> BothWalls(const SideProfile& profile, const AcGeVector3d& toFirst) {
    // Point i of the first wall has its partner at i plus the number of profile points: 6 pairs
    // with 13 where there are seven, and 5 with 14 where there are nine.
    std::vector<AcGePoint3d> points = Shifted(profile.points, toFirst);
    const std::vector<AcGePoint3d> other = Shifted(profile.points, -toFirst);
    points.insert(points.end(), other.begin(), other.end());
    return points;
}

}  // namespace

// Gives fixed lists of rings for the families whose corners are known by index. The flat and
// sloped elbows have none and yield nullopt, on which `GetSection` turns to the base class. The
// cover's polygons come last, and only for a covered elbow.
std::optional<std::vector<Polygon>> SectionPolygons(const ElbowShape& s) {
    const AcGeVector3d half = s.a.crossProduct(s.b).normal() * (s.width / 2);
    std::vector<Polygon> polygons;
    const auto append = [&](std::vector<Polygon> more) { polygons.insert(polygons.end(), more.begin(), more.end()); };
    switch (s.family) {
        case Family::kUp90: {
            // a0 to a6 on the wall at −B/2, then a'0 to a'6 at 7 to 13.
            const std::vector<AcGePoint3d> p = BothWalls(*ProfileOf(s), -half);
            append(Pick(
                p, {{0, 1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12, 13}, {6, 5, 12, 13}, {5, 4, 11, 12}, {4, 3, 10, 11}}));
            if (s.covered) append(Pick(p, {{0, 1, 8, 7}, {1, 2, 9, 8}}));
            return polygons;
        }
        case Family::kDown90: {
            // The wall at +B/2 comes first, as in `DrawUpright`.
            const std::vector<AcGePoint3d> p = BothWalls(*ProfileOf(s), half);
            // Both legs' floor in one polygon, which passes their common edge twice.
            append(Pick(p, {{0, 1, 8, 9, 2, 1, 8, 7}, {0, 1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12, 13}}));
            if (s.covered) append(Pick(p, {{6, 5, 12, 13}, {5, 4, 11, 12}, {4, 3, 10, 11}}));
            return polygons;
        }
        case Family::kDownOutward: {
            const std::vector<AcGePoint3d> p = BothWalls(*ProfileOf(s), half);
            append(Pick(p, {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                            {9, 10, 11, 12, 13, 14, 15, 16, 17},
                            {3, 5, 14, 12},
                            {0, 8, 17, 9},
                            {2, 3, 12, 11}}));
            if (s.covered) append(Pick(p, {{7, 8, 17, 16}, {6, 7, 16, 15}, {1, 2, 11, 10}}));
            return polygons;
        }
        case Family::kSideDown: {
            const std::vector<AcGePoint3d> p = EnvelopeOf(s)->corners;
            append(Pick(p, {{2, 3, 5, 4},
                            {8, 9, 10, 5, 3, 1},
                            {1, 0, 2, 3},
                            {4, 6, 15, 13, 11, 10, 5},
                            {11, 12, 14, 13},
                            {13, 14, 16, 15},
                            {6, 15, 16, 17}}));
            if (s.covered) append(Pick(p, {{1, 8, 17, 0}, {8, 9, 12, 14, 16}}));
            return polygons;
        }
        case Family::kSideUp: {
            // The first leg's corners, then the second's from 10.
            const std::vector<AcGePoint3d> p = EnvelopeOf(s)->corners;
            const int m = 10;
            // A face that runs on from one leg into the other is a single ring across both groups
            // of corners: 1, 7 and 5 of the first leg go on as 7, 8 and 11 of the second.
            append(Pick(p, {{1, 7, 5, m + 7, m + 8, m + 11},
                            {1, m + 11, m + 2, m + 1, 8, 2, 0},
                            {4, 5, 7, 6},
                            {5, 9, m + 4, m + 7},
                            {m + 5, m + 8, m + 7, m + 4},
                            {9, 8, 2, 4},
                            {8, 9, m + 4, m + 1},
                            {m + 2, m + 5, m + 4, m + 1}}));
            if (s.covered) append(Pick(p, {{1, 0, 6, 7}}));
            return polygons;
        }
        default: return std::nullopt;
    }
}

void DrawElbowBody(const ElbowShape& s, TDbXDataMap& map, int color, QXGiExplodeDrawBase& stream) {
    // This is tested before anything reaches the stream, so an elbow that lacks a key does not
    // change its colour either.
    if (s.family == Family::kNone || !HasBodyKeys(s, map)) return;
    stream.SetColor(color);
    // A style that is neither solid nor a ladder passes both tests by and draws nothing.
    if (IsSolid(s.style)) {
        DrawSolid(s, map, stream);
    } else if (s.style == Style::kLadder) {
        DrawLadder(s, map, stream);
    }
}

}  // namespace elbow
