// The cross in 3D: sheet-metal bodies for troughs and trays, rails and rungs for ladders, one solid body upright, and
// the closed shell that other modules measure.
#include "cad/geometry/line.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "electrical/common/outlines.h"
#include "electrical/common/solids.h"
#include "electrical/cross/cross.h"
#include "electrical/cross/cross_shape.h"
#include "kernel/draw_stream.h"

using namespace tray;

namespace {

using Ring = std::vector<AcGePoint3d>;

/// Below this a cross has no slant.
constexpr double kLeastSine = 1e-6;

/// The floor of a level cross: its plan outline with cut corners, sixteen points, or twelve at a slant. The body never
/// shows rounded corners.
Ring FloorRing(TDbXDataMap& map) {
    TComplexCurve outline;
    const int count = cross::MakePlanOutline(map, Corner::kChamfered, outline);
    return StartPoints(outline, count);
}

AcGeVector3d Rise(const TDbXDataMap& map) {
    return map.Get(keys::kNormal, AcGeVector3d()) * map.Get(kHeight, 0.0);
}

/// A trough or tray: floor, walls and perhaps a cover, on sixteen corners or, at a slant, twelve.
void DrawHorizontalTrough3d(const Ring& v, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d rise = Rise(map);
    DrawPlate(v, stream);
    // The walls between the port ends, which stay open.
    if (v.size() == 16) {
        for (const auto& wall : {std::array{1, 2, 3, 4}, {13, 14, 15, 0}, {9, 10, 11, 12}, {5, 6, 7, 8}}) {
            DrawWall(std::array{v[wall[0]], v[wall[1]], v[wall[2]], v[wall[3]]}, rise, stream);
        }
    } else {
        for (const auto& wall : {std::array{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 0}}) {
            DrawWall(std::array{v[wall[0]], v[wall[1]], v[wall[2]]}, rise, stream);
        }
    }
    if (map.Get(kCover, -1) == 1) DrawPlate(Shifted(v, rise), stream);
}

/// The far edge of a rung laid against the edge from `a` to `b`, `depth` away from `mid`, between two lines.
Profile RungAgainst(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& mid, const AcGeLine3d& atA,
                    const AcGeLine3d& atB) {
    const AcGePoint3d foot = AcGeLine3d(a, b).closestPointTo(mid);
    const AcGeVector3d away = Direction(mid, foot) * kRungDepth;
    const AcGeLine3d far(a + away, b - a);
    AcGePoint3d farA = a + away, farB = b + away;
    if (AcGePoint3d hit; far.intersectWith(atA, hit)) farA = hit;
    if (AcGePoint3d hit; far.intersectWith(atB, hit)) farB = hit;
    return {a, b, farA, farB};
}

/// The unit vector square to the side from `a` to `b` that points away from `mid`. A side through `mid` takes its left,
/// seen from `normal`.
AcGeVector3d AwayFrom(const AcGePoint3d& mid, const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& normal) {
    const AcGeVector3d away = Direction(mid, AcGeLine3d(a, b).closestPointTo(mid));
    return away.isZeroLength() ? LeftOf(b - a, normal) : away;
}

AcGePoint3d FootOn(const AcGePoint3d& point, const AcGePoint3d& a, const AcGePoint3d& b) {
    return AcGeLine3d(a, b).closestPointTo(point);
}

/// The rails of a slanted ladder in the order they are drawn, each as (inside corner, port end).
constexpr std::array<std::array<std::size_t, 2>, 8> kInclinedRails = {
    {{5, 6}, {5, 4}, {2, 1}, {2, 3}, {8, 9}, {8, 7}, {11, 10}, {11, 0}}};

/// The ladder whose minor arms run at a slant. The ring's inside corners are 2, 5, 8 and 11; ports 1 to 4 end at 0-1,
/// 6-7, 3-4 and 9-10.
void DrawInclinedLadder3d(const Ring& v, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d normal = map.Get(keys::kNormal, AcGeVector3d());
    const AcGeVector3d up = normal.normal();
    const AcGePoint3d mid = map.Get(keys::kMid, AcGePoint3d());
    // From port 1 to port 2, and from port 4 to port 3.
    const AcGeVector3d main = Direction(MidPoint(v[0], v[1]), MidPoint(v[6], v[7]));
    const AcGeVector3d minor = Direction(MidPoint(v[9], v[10]), MidPoint(v[3], v[4]));
    const double sine = main.crossProduct(minor).length();
    // A rung along a minor side is this deep along the main axis, to be as deep as the others square to it.
    const AcGeVector3d slantDepth = main * (kRungDepth / (sine > kLeastSine ? sine : 1));
    const AcGeVector3d thickness = up * kRungThickness;

    // The rungs come first: along the two minor sides of the middle, ...
    DrawExtrudedQuad({v[8], v[5], v[8] + slantDepth, v[5] + slantDepth}, thickness, stream);
    DrawExtrudedQuad({v[11], v[2], v[11] - slantDepth, v[2] - slantDepth}, thickness, stream);
    // ... across the minor arms a quarter of the length apart, ...
    const double branchWidth = map.Get(kReducing, 0) != 0 ? map.Get(kBranchWidth, 0.0) : map.Get(kWidth, 0.0);
    const AcGeVector3d across = LeftOf(minor, normal) * (branchWidth / 2);
    const double quarter = map.Get(kLength, 0.0) / 4;
    for (const double at : {-quarter, 0.0, quarter}) {
        const AcGePoint3d center = mid + minor * at;
        DrawRung(center + across, center - across, minor * kRungDepth, up, stream);
    }
    // ... and across each main arm, as far from its end as the arm towards port 2 allows: halfway along its shorter
    // side, or where the rung along the middle leaves that side, whichever lies farther out.
    const bool upperIsShorter = v[5].distanceTo(v[6]) < v[8].distanceTo(v[7]);
    const AcGePoint3d& corner = upperIsShorter ? v[5] : v[8];
    const AcGePoint3d& end = upperIsShorter ? v[6] : v[7];
    AcGePoint3d reach = MidPoint(corner, end);
    const AcGeLine3d middleRungBack(v[8] + slantDepth, v[5] + slantDepth);
    if (AcGePoint3d hit; middleRungBack.intersectWith(AcGeLine3d(corner, end), hit) &&
                         hit.distanceTo(corner) > reach.distanceTo(corner)) {
        reach = hit;
    }
    const AcGePoint3d opposite = upperIsShorter ? FootOn(reach, v[8], v[7]) : FootOn(reach, v[5], v[6]);
    const AcGePoint3d onUpper = upperIsShorter ? reach : opposite;
    const AcGePoint3d onLower = upperIsShorter ? opposite : reach;
    DrawRung(onLower, onUpper, main * kRungDepth, up, stream);
    const AcGeVector3d fromEnd = main * v[6].distanceTo(onUpper);
    DrawRung(v[0] + fromEnd, v[1] + fromEnd, main * kRungDepth, up, stream);

    // Then the rails, each side from its inside corner out to its port's end: mitred at the corner, square at the end.
    const AcGeVector3d rise = Rise(map);
    for (const auto& [corner, end] : kInclinedRails) {
        const std::size_t other =
            end == (corner + 1) % v.size() ? (corner + v.size() - 1) % v.size() : (corner + 1) % v.size();
        const AcGeVector3d away = AwayFrom(mid, v[corner], v[end], normal) * kRailWidth;
        const AcGeVector3d otherAway = AwayFrom(mid, v[corner], v[other], normal) * kRailWidth;
        AcGePoint3d mitre = v[corner] + away;
        if (AcGePoint3d hit; AcGeLine3d(v[corner] + away, v[end] - v[corner])
                                 .intersectWith(AcGeLine3d(v[corner] + otherAway, v[other] - v[corner]), hit)) {
            mitre = hit;
        }
        DrawExtrudedQuad({v[corner], v[end], mitre, v[end] + away}, rise, stream);
    }
}

void DrawHorizontalLadder3d(const Ring& v, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d normal = map.Get(keys::kNormal, AcGeVector3d());
    const AcGeVector3d up = normal.normal();
    const AcGePoint3d mid = map.Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d rise = Rise(map);
    // The rails of one wall, a piece for each segment: beside it, away from the middle, mitred where two pieces meet
    // and square at the ports.
    const auto rail = [&](std::array<int, 4> path) {
        const auto away = [&](int i) { return AwayFrom(mid, v[path[i - 1]], v[path[i]], normal) * kRailWidth; };
        // Where the parallel beside segment `i` meets the one beside segment `j`, which shares its point `at`.
        const auto mitre = [&](int i, int j, int at) {
            const AcGePoint3d moved = v[path[at]] + away(i);
            const AcGeLine3d beside(moved, v[path[i]] - v[path[i - 1]]);
            AcGePoint3d hit;
            return beside.intersectWith(AcGeLine3d(v[path[at]] + away(j), v[path[j]] - v[path[j - 1]]), hit) ? hit
                                                                                                             : moved;
        };
        for (int i = 1; i < 4; ++i) {
            const AcGePoint3d from = i > 1 ? mitre(i, i - 1, i - 1) : v[path[0]] + away(i);
            const AcGePoint3d to = i < 3 ? mitre(i, i + 1, i) : v[path[3]] + away(i);
            DrawExtrudedQuad({v[path[i - 1]], v[path[i]], from, to}, rise, stream);
        }
    };
    if (v.size() == 12) {
        DrawInclinedLadder3d(v, map, stream);
        return;
    }
    rail({1, 2, 3, 4});
    rail({5, 6, 7, 8});
    rail({9, 10, 11, 12});
    rail({13, 14, 15, 0});

    const auto along = [&](int from, int to) { return Direction(v[from], v[to]) * kRungDepth; };
    // Across each arm where it leaves the middle, ...
    DrawRung(v[15], v[2], along(2, 1), up, stream);
    DrawRung(v[10], v[7], along(7, 8), up, stream);
    DrawRung(v[3], v[6], along(3, 4), up, stream);
    DrawRung(v[11], v[14], along(11, 12), up, stream);
    // ... along the middle's two sides, between the chamfers, ...
    const Profile left = RungAgainst(v[15], v[10], mid, AcGeLine3d(v[14], v[15]), AcGeLine3d(v[10], v[11]));
    const Profile right = RungAgainst(v[2], v[7], mid, AcGeLine3d(v[2], v[3]), AcGeLine3d(v[6], v[7]));
    DrawExtrudedQuad(left, up * kRungThickness, stream);
    DrawExtrudedQuad(right, up * kRungThickness, stream);
    // ... and one across the middle.
    const AcGeVector3d toMiddle = Direction(v[2], v[1]) * ((map.Get(kLength, 0.0) - kRungDepth) / 2);
    DrawRung(v[8] + toMiddle, v[9] + toMiddle, along(2, 1), up, stream);
}

/// The profile of an upright cross in its own plane: sixteen points, clockwise from the end of the arm along +m.
struct UprightProfile {
    std::array<AcGePoint3d, 16> plus;
    std::array<AcGePoint3d, 16> minus;
};

UprightProfile ReadUprightProfile(const TDbXDataMap& map) {
    const AcGePoint3d mid = map.Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d m = UnitVector(map, kMinorOpening);
    const AcGeVector3d n = UnitVector(map, kMainOpening);
    const AcGeVector3d w = m.isZeroLength() ? AcGeVector3d() : LeftOf(n, m);
    const double l = map.Get(kLength, 0.0) / 2, h = map.Get(kHeight, 0.0) / 2;
    const double e = l - (l - h) / 2;
    const AcGeVector3d half = w * (map.Get(kWidth, 0.0) / 2);
    // Along m and n: the arm ends at l, the chamfers from e, the arms' sides at h.
    const auto at = [&](double alongM, double alongN) { return mid + m * alongM + n * alongN; };
    const std::array<AcGePoint3d, 16> ring = {at(l, -h),  at(l, h),  at(e, h),  at(h, e),   at(h, l),   at(-h, l),
                                              at(-h, e),  at(-e, h), at(-l, h), at(-l, -h), at(-e, -h), at(-h, -e),
                                              at(-h, -l), at(h, -l), at(h, -e), at(e, -h)};
    UprightProfile profile;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        profile.plus[k] = ring[k] + half;
        profile.minus[k] = ring[k] - half;
    }
    return profile;
}

/// The sides between the plates: along the arms' lower sides and the chamfers, and with a cover the upper sides too.
constexpr std::array<std::array<int, 2>, 8> kUprightStrips = {
    {{0, 15}, {15, 14}, {12, 11}, {11, 10}, {10, 9}, {7, 6}, {6, 5}, {3, 2}}};
constexpr std::array<std::array<int, 2>, 4> kUprightCoverStrips = {{{14, 13}, {4, 3}, {2, 1}, {8, 7}}};

void DrawVerticalTrough3d(const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const UprightProfile p = ReadUprightProfile(map);
    DrawPlate(p.plus, stream);
    DrawPlate(p.minus, stream);
    const auto strip = [&](const std::array<int, 2>& s) {
        DrawQuad({p.plus[s[0]], p.minus[s[0]], p.plus[s[1]], p.minus[s[1]]}, stream);
    };
    for (const auto& s : kUprightStrips) strip(s);
    if (map.Get(kCover, 0) == 1) {
        for (const auto& s : kUprightCoverStrips) strip(s);
    }
}

/// The plain square cross of width B: bottom, top, port ends and walls.
std::vector<Quad> MakeHorizontalShell(const TDbXDataMap& map) {
    const AcGePoint3d mid = map.Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d normal = map.Get(keys::kNormal, AcGeVector3d());
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    const AcGeVector3d w = LeftOf(u, normal);
    const double b = map.Get(kWidth, 0.0) / 2, l = map.Get(kLength, 0.0) / 2;
    const double e = l - (l - b) / 2;
    const AcGeVector3d rise = normal * map.Get(kHeight, 0.0);
    const auto at = [&](double alongU, double alongW) { return mid + u * alongU + w * alongW; };
    const std::array<AcGePoint3d, 16> v = {at(-b, l),  at(b, l),  at(b, e),  at(e, b),   at(l, b),   at(l, -b),
                                           at(e, -b),  at(b, -e), at(b, -l), at(-b, -l), at(-b, -e), at(-e, -b),
                                           at(-l, -b), at(-l, b), at(-e, b), at(-b, e)};
    std::array<AcGePoint3d, 16> t;
    for (std::size_t k = 0; k < v.size(); ++k) t[k] = v[k] + rise;
    std::vector<Quad> faces;
    constexpr std::array<std::array<int, 4>, 5> kFloor = {
        {{0, 1, 8, 9}, {10, 11, 14, 15}, {11, 12, 13, 14}, {2, 3, 6, 7}, {3, 4, 5, 6}}};
    for (const auto& ring : {v, t}) {
        for (const auto& f : kFloor) faces.push_back({ring[f[0]], ring[f[1]], ring[f[2]], ring[f[3]]});
    }
    const auto side = [&](int a, int b) { faces.push_back({v[a], v[b], t[b], t[a]}); };
    for (const int end : {0, 4, 8, 12}) side(end, end + 1);
    for (const int wall : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}) side(wall, (wall + 1) % 16);
    return faces;
}

std::vector<Quad> MakeVerticalShell(const TDbXDataMap& map) {
    const UprightProfile p = ReadUprightProfile(map);
    std::vector<Quad> faces;
    constexpr std::array<std::array<int, 4>, 5> kPlate = {
        {{0, 1, 2, 15}, {15, 2, 3, 14}, {13, 4, 5, 12}, {11, 6, 7, 10}, {7, 8, 9, 10}}};
    for (const auto* plate : {&p.plus, &p.minus}) {
        for (const auto& f : kPlate) faces.push_back({(*plate)[f[0]], (*plate)[f[1]], (*plate)[f[2]], (*plate)[f[3]]});
    }
    const auto strip = [&](int a, int b) { faces.push_back({p.plus[a], p.minus[a], p.minus[b], p.plus[b]}); };
    for (const auto& s : kUprightStrips) strip(s[0], s[1]);
    for (const auto& s : kUprightCoverStrips) strip(s[0], s[1]);
    for (const int end : {0, 4, 8, 12}) faces.push_back({p.plus[end], p.plus[end + 1], p.minus[end + 1], p.minus[end]});
    return faces;
}

bool IsKnownCode(const TDbXDataMap& map) {
    return cross::IsLevel(map) || cross::IsVertical(map);
}

}  // namespace

Acad::ErrorStatus TEImpCabCross::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const int style = Map().Get(kStyle, 0);
    if (style < 0 || style > static_cast<int>(Style::kLadder)) return Acad::eOk;
    if (!IsKnownCode(Map())) return Acad::eInvalidInput;
    stream.SetColor(Owner().colorIndex());
    if (cross::IsVertical(Map())) {
        DrawVerticalTrough3d(Map(), stream);
        return Acad::eOk;
    }
    const Ring floor = FloorRing(Map());
    if (floor.size() < 12) return Acad::eNotImplementedYet;
    IsSolid(StyleOf(Map())) ? DrawHorizontalTrough3d(floor, Map(), stream)
                            : DrawHorizontalLadder3d(floor, Map(), stream);
    return Acad::eOk;
}

int TEImpCabCross::GetXBaseShell(TXShell& shell) const {
    if (!IsKnownCode(Map())) return 0;
    for (const Quad& face : cross::IsVertical(Map()) ? MakeVerticalShell(Map()) : MakeHorizontalShell(Map()))
        shell.AppendFace(face);
    return 1;
}
