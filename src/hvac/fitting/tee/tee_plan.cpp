#include "hvac/fitting/tee/tee_plan.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

// The view tests are loose, so that a tee set by hand a few degrees off still draws in its view.
constexpr double kLooseDirection = 0.1;
/// A normal shorter than this gives no view but the plan.
constexpr double kNoNormal = 0.001;

bool IsParallelLoose(const AcGeVector3d& a, const AcGeVector3d& b) {
    const AcGeVector3d u = a.normal(), v = b.normal();
    if (u.isZeroLength() || v.isZeroLength()) return false;
    return std::min((u - v).length(), (u + v).length()) <= kLooseDirection;
}

bool IsPerpendicularLoose(const AcGeVector3d& a, const AcGeVector3d& b) {
    const AcGeVector3d u = a.normal(), v = b.normal();
    if (u.isZeroLength() || v.isZeroLength()) return false;
    return std::abs(u.dotProduct(v)) <= kLooseDirection;
}

bool IsMainAxisVertical(const TeeShape& tee, const AcGeVector3d& z) {
    if (tee.Normal().length() < kNoNormal) return false;
    if (tee.Is(TeeStyle::kV)) {
        return IsPerpendicularLoose(tee.Out(kStartPort), z) && IsPerpendicularLoose(tee.Normal(), z);
    }
    return IsParallelLoose(tee.Out(kStartPort), z);
}

bool IsElevationView(const TeeShape& tee, const AcGeVector3d& z) {
    if (tee.Normal().length() < kNoNormal) return false;
    if (tee.IsRectangularV()) return IsParallelLoose(tee.Out(kStartPort), z);
    const AcGeVector3d main = tee.Is(TeeStyle::kV) ? tee.At(kEndPort) - tee.At(kStartPort) : tee.Out(kStartPort);
    return IsPerpendicularLoose(main, z) && IsPerpendicularLoose(tee.Normal(), z);
}

bool IsObliqueView(const TeeShape& tee, const AcGeVector3d& z) {
    if (tee.Normal().length() < kNoNormal) return false;
    const AcGeVector3d v = tee.IsRectangularV() ? tee.storedOut[kStartPort] : tee.Normal();
    return !IsParallelLoose(v, z) && !IsPerpendicularLoose(v, z);
}

using Points = std::vector<AcGePoint3d>;

struct EdgeRow {
    int from;
    EdgeKind kind = EdgeKind::kWall;
    int through = -1;
};

constexpr EdgeKind W = EdgeKind::kWall;
constexpr EdgeKind O = EdgeKind::kOpening;
constexpr EdgeKind P = EdgeKind::kPassage;

// Each style's outline over its key points, from the start port's corner on side A round to it again.
constexpr EdgeRow kNormalEdges[] = {{0, O}, {1}, {2}, {3, O}, {4}, {5}, {6, O}, {7}};
constexpr EdgeRow kMitredEdges[] = {{0, O}, {1}, {2}, {3}, {4, O}, {5}, {6}, {7, O}, {8}};
constexpr EdgeRow kInsertedSocketEdges[] = {{0, P}, {1}, {2}, {3}, {4, O}, {5}, {6}, {7, P}, {8}};
constexpr EdgeRow kRoundedEdges[] = {{0, O}, {1}, {2, W, 3}, {4}, {5, O}, {6}, {7, W, 8}, {9}, {10, O}, {11}, {12}};
constexpr EdgeRow kInsertedRoundedEdges[] = {{0, P},    {1}, {2, W, 3}, {4},  {5, O}, {6},
                                             {7, W, 8}, {9}, {10, P},   {11}, {12}};
constexpr EdgeRow kYEdges[] = {{0, O}, {1},     {2, W, 3}, {4},         {5, O},      {6}, {7, W, 8},
                               {9},    {10, O}, {11},      {12, W, 13}, {14, W, 15}, {16}};
constexpr EdgeRow kVEdges[] = {{0}, {1}, {2}, {3, O}, {4}, {5}, {6}, {7, O}, {8}, {9}, {10}, {11}, {12, O}};
constexpr EdgeRow kTEdges[] = {{0, O}, {1}, {2, W, 3}, {4}, {5, O}, {6}, {7, W, 8}, {9}, {10, O}, {11}, {12}, {13}};
// Round: the port sides and the walls up to where the branch meets the main run.
constexpr EdgeRow kRoundEdges[] = {{0, O}, {2}, {9}, {6, O}, {8}, {10}, {3, O}, {5}};
constexpr EdgeRow kRoundVEdges[] = {{0, O}, {1}, {16}, {2}, {3, O}, {4}, {5}, {17}, {6, O}, {7}, {8}};
constexpr EdgeRow kMitredRoundEdges[] = {{0, O}, {2},  {11},   {15}, {6, O}, {8}, {17},
                                         {18},   {12}, {3, O}, {5},  {14},   {9}};

/// One element of a style's plan outline over its key points. The contour gives the cover and the body; the outline
/// itself keeps each style's own order, which callers index: walls first, then the ports' end lines.
struct OutlinePiece {
    int from;
    int to;
    int through = -1;  ///< A point on the arc; none for a line.
    bool endLine = false;
};

constexpr OutlinePiece Wall(int from, int to) {
    return {from, to};
}
constexpr OutlinePiece Bend(int from, int through, int to) {
    return {from, to, through};
}
constexpr OutlinePiece EndLine(int from, int to) {
    return {from, to, -1, true};
}

// The normal style closes its far wall on the start corner with a piece of no length, as its key points do.
constexpr OutlinePiece kNormalOutline[] = {Wall(1, 2), Wall(2, 3),    Wall(4, 5),    Wall(5, 6),   Wall(7, 8),
                                           Wall(8, 0), EndLine(0, 1), EndLine(3, 4), EndLine(6, 7)};
constexpr OutlinePiece kMitredOutline[] = {Wall(1, 2), Wall(2, 3), Wall(3, 4),    Wall(5, 6),    Wall(6, 7),
                                           Wall(8, 9), Wall(9, 0), EndLine(0, 1), EndLine(4, 5), EndLine(7, 8)};
// The socket draws its main ports' lines before the branch's; the inserted one has only the branch's.
constexpr OutlinePiece kSocketOutline[] = {Wall(1, 2), Wall(2, 3), Wall(3, 4),    Wall(5, 6),    Wall(6, 7),
                                           Wall(8, 9), Wall(9, 0), EndLine(0, 1), EndLine(7, 8), EndLine(4, 5)};
constexpr OutlinePiece kInsertedSocketOutline[] = {Wall(1, 2), Wall(2, 3), Wall(3, 4), Wall(5, 6),
                                                   Wall(6, 7), Wall(8, 9), Wall(9, 0), EndLine(4, 5)};
// The rounded styles draw the branch's line first; the inserted main run passes across the shoe instead.
constexpr OutlinePiece kRoundedOutline[] = {Wall(1, 2),    Bend(2, 3, 4), Wall(4, 5),     Wall(6, 7),
                                            Bend(7, 8, 9), Wall(9, 10),   Wall(11, 12),   Wall(12, 0),
                                            EndLine(5, 6), EndLine(0, 1), EndLine(10, 11)};
constexpr OutlinePiece kInsertedRoundedOutline[] = {Wall(1, 2),  Bend(2, 3, 4), Wall(4, 5),  Wall(6, 7), Bend(7, 8, 9),
                                                    Wall(9, 10), Wall(11, 12),  Wall(12, 0), Wall(2, 9), EndLine(5, 6)};
constexpr OutlinePiece kYOutline[] = {Wall(1, 2),    Bend(2, 3, 4), Wall(4, 5),       Wall(6, 7),       Bend(7, 8, 9),
                                      Wall(9, 10),   Wall(11, 12),  Bend(12, 13, 14), Bend(14, 15, 16), Wall(16, 0),
                                      EndLine(0, 1), EndLine(5, 6), EndLine(10, 11)};
constexpr OutlinePiece kVOutline[] = {Wall(0, 1),     Wall(1, 2),    Wall(2, 3),   Wall(4, 5),   Wall(5, 6),
                                      Wall(6, 7),     Wall(8, 9),    Wall(9, 10),  Wall(10, 11), Wall(11, 12),
                                      EndLine(0, 12), EndLine(3, 4), EndLine(7, 8)};
constexpr OutlinePiece kTOutline[] = {Wall(1, 2),    Bend(2, 3, 4), Wall(4, 5),    Wall(6, 7),
                                      Bend(7, 8, 9), Wall(9, 10),   Wall(11, 12),  Wall(12, 13),
                                      Wall(13, 0),   EndLine(0, 1), EndLine(5, 6), EndLine(10, 11)};
// Round: the far wall, the two walls along the main run toward the branch and the branch's own, then where the
// cylinders meet: an arc, or of three equal diameters two lines to the axes' meeting point.
constexpr OutlinePiece kRoundOutline[] = {Wall(0, 5),      Wall(3, 10),   Wall(9, 6),    Wall(8, 10),  Wall(9, 2),
                                          Bend(9, 11, 10), EndLine(0, 2), EndLine(3, 5), EndLine(6, 8)};
constexpr OutlinePiece kRoundEqualOutline[] = {Wall(0, 5),  Wall(3, 10),  Wall(9, 6),    Wall(8, 10),   Wall(9, 2),
                                               Wall(9, 12), Wall(10, 12), EndLine(0, 2), EndLine(3, 5), EndLine(6, 8)};
// The mitred round tee ends its walls with the seam from the start collar's centre to the mitre's corner.
constexpr OutlinePiece kMitredRoundOutline[] = {
    Wall(2, 11), Wall(11, 15), Wall(15, 6), Wall(8, 17),  Wall(17, 18),  Wall(18, 12),  Wall(12, 3),  Wall(5, 14),
    Wall(14, 9), Wall(9, 0),   Wall(1, 10), Wall(10, 18), EndLine(0, 2), EndLine(3, 5), EndLine(6, 8)};
constexpr OutlinePiece kRoundVOutline[] = {Wall(1, 16),   Wall(16, 2),   Wall(2, 3),   Wall(4, 5),
                                           Wall(5, 17),   Wall(17, 6),   Wall(7, 8),   Wall(8, 9),
                                           EndLine(0, 1), EndLine(3, 4), EndLine(6, 7)};

/// Whether a round normal tee's three diameters are one, so that the cylinders meet in two straight lines.
bool HasOneDiameter(const TeeShape& tee) {
    constexpr double kEqualDiameters = 0.001;
    const double d0 = tee.Port(kStartPort).width, d1 = tee.Port(kEndPort).width, d2 = tee.Port(kBranchPort).width;
    return std::abs(d0 - d1) < kEqualDiameters && std::abs(d1 - d2) < kEqualDiameters &&
           std::abs(d2 - d0) < kEqualDiameters;
}

std::span<const OutlinePiece> OutlineOf(const TeeShape& tee) {
    if (tee.IsRound()) {
        switch (tee.Style()) {
            case TeeStyle::kMitred: return kMitredRoundOutline;
            case TeeStyle::kY: return kYOutline;
            case TeeStyle::kV: return kRoundVOutline;
            case TeeStyle::kNormal:
                if (HasOneDiameter(tee)) return kRoundEqualOutline;
                return kRoundOutline;
            default: return kRoundOutline;
        }
    }
    switch (tee.Style()) {
        case TeeStyle::kMitred: return kMitredOutline;
        case TeeStyle::kSocket: return kSocketOutline;
        case TeeStyle::kSocketInserted: return kInsertedSocketOutline;
        case TeeStyle::kRounded: return kRoundedOutline;
        case TeeStyle::kRoundedInserted: return kInsertedRoundedOutline;
        case TeeStyle::kY: return kYOutline;
        case TeeStyle::kV: return kVOutline;
        case TeeStyle::kT: return kTOutline;
        case TeeStyle::kNormal: break;
    }
    return kNormalOutline;
}

std::span<const EdgeRow> EdgesOf(const TeeShape& tee) {
    if (tee.IsRound()) {
        switch (tee.Style()) {
            case TeeStyle::kMitred: return kMitredRoundEdges;
            case TeeStyle::kY: return kYEdges;
            case TeeStyle::kV: return kRoundVEdges;
            default: return kRoundEdges;
        }
    }
    switch (tee.Style()) {
        case TeeStyle::kMitred:
        case TeeStyle::kSocket: return kMitredEdges;
        case TeeStyle::kSocketInserted: return kInsertedSocketEdges;
        case TeeStyle::kRounded: return kRoundedEdges;
        case TeeStyle::kRoundedInserted: return kInsertedRoundedEdges;
        case TeeStyle::kY: return kYEdges;
        case TeeStyle::kV: return kVEdges;
        case TeeStyle::kT: return kTEdges;
        case TeeStyle::kNormal: break;
    }
    return kNormalEdges;
}

Contour MakeContour(std::span<const EdgeRow> rows, const Points& k, const std::vector<double>& heights) {
    Contour contour;
    for (const EdgeRow& row : rows) {
        ContourEdge edge{k[row.from], std::nullopt, row.kind, heights[row.from]};
        if (row.through >= 0) edge.through = k[row.through];
        contour.edges.push_back(edge);
    }
    return contour;
}

int LastIndex(const EdgeRow& row) {
    return std::max(row.from, row.through);
}
int LastIndex(const OutlinePiece& piece) {
    return std::max({piece.from, piece.to, piece.through});
}

/// How many key points a style's table reaches: one past the highest index that it names, the points on its arcs
/// included. The style's list has at least that many; it may have more, which the table leaves to other outputs
/// (a round tee's meeting point of its axes, which its outline reaches only where the diameters are one).
template <class Row>
std::size_t CountOf(std::span<const Row> rows) {
    std::size_t count = 0;
    for (const Row& row : rows) count = std::max<std::size_t>(count, LastIndex(row) + 1);
    return count;
}

/// The rectangular styles draw their key points as they are, but for the socket's neck, which is laid into the
/// level of the start port.
std::optional<Points> RectangularPlanPoints(const TeeShape& tee, const TDbXDataMap& map) {
    auto k = KeyPoints(tee, map);
    if (!k) return std::nullopt;
    const bool socket = tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted);
    if (socket && k->size() >= 7) {
        for (int index = 2; index <= 6; ++index) {
            (*k)[index] = ProjectedOnPlane((*k)[index], tee.At(kStartPort), GetUcsZAxis());
        }
    }
    return k;
}

Contour RectangularContour(const TeeShape& tee, const TDbXDataMap& map) {
    const auto k = RectangularPlanPoints(tee, map);
    if (!k || k->size() < CountOf(EdgesOf(tee))) return {};
    return tee::StyleContour(tee, *k);
}

/// The points that a round tee's plan is drawn over: its style's own list, or the Y's key points.
std::optional<Points> RoundPlanPoints(const TeeShape& tee, const TDbXDataMap& map) {
    if (tee.Is(TeeStyle::kY)) return KeyPoints(map);
    if (tee.Is(TeeStyle::kV)) return RoundVKeyPoints(map);
    return tee.Is(TeeStyle::kMitred) ? MitredRoundKeyPoints(map) : RoundKeyPoints(map);
}

Contour RoundContour(const TeeShape& tee, const TDbXDataMap& map) {
    const auto k = RoundPlanPoints(tee, map);
    if (!k || k->size() < CountOf(EdgesOf(tee))) return {};
    Contour contour = MakeContour(EdgesOf(tee), *k, std::vector<double>(k->size(), 0.0));
    if (tee.Is(TeeStyle::kY) || tee.Is(TeeStyle::kV)) return contour;
    if (tee.Is(TeeStyle::kMitred)) {
        contour.seams = {{(*k)[1], std::nullopt, (*k)[10]}, {(*k)[10], std::nullopt, (*k)[18]}};
        return contour;
    }
    // Where the cylinders meet: of three equal diameters two straight lines to the axes' meeting point.
    if (tee.Is(TeeStyle::kNormal) && HasOneDiameter(tee)) {
        contour.seams = {{(*k)[9], std::nullopt, (*k)[12]}, {(*k)[10], std::nullopt, (*k)[12]}};
    } else {
        contour.seams = {{(*k)[9], (*k)[11], (*k)[10]}};
    }
    return contour;
}

}  // namespace

TeeView ClassifyView(const TeeShape& tee) {
    const AcGeVector3d z = GetUcsZAxis();
    if (IsParallelLoose(tee.Normal(), z)) return TeeView::kPlan;
    if (IsMainAxisVertical(tee, z)) return TeeView::kEnd;
    if (IsElevationView(tee, z)) return TeeView::kSide;
    // A round mitred tee is seen from the side whenever it stands upright, its main run level or not.
    if (tee.IsRound() && tee.Is(TeeStyle::kMitred) && IsPlaneVertical(tee)) return TeeView::kSide;
    if (IsObliqueView(tee, z)) return TeeView::kOblique;
    return TeeView::kNone;
}

bool IsPlaneVertical(const TeeShape& tee) {
    if (tee.Normal().length() < kNoNormal) return false;
    const AcGeVector3d z = GetUcsZAxis();
    return tee.IsRectangularV() ? IsPerpendicularLoose(tee.Out(kStartPort), z) : IsPerpendicularLoose(tee.Normal(), z);
}

std::optional<Points> RoundKeyPointsOf(const TeeShape& tee) {
    const auto& s = tee.Port(kStartPort);
    const auto& e = tee.Port(kEndPort);
    const auto& b = tee.Port(kBranchPort);
    const AcGeVector3d d2 = b.direction;
    Points k = {s.CornerA(), s.at, s.CornerB(), e.CornerA(), e.at, e.CornerB(), b.CornerA(), b.at, b.CornerB()};
    const auto nearWall = MeetLines(k[6], d2, k[3], (k[2] - k[3]).normal());
    const auto farWall = MeetLines(k[8], d2, k[2], (k[3] - k[2]).normal());
    const auto axes = MeetLines(s.at, s.direction, b.at, d2);
    if (!nearWall || !farWall || !axes) return std::nullopt;
    const double depth = (k[6].distanceTo(*nearWall) + k[8].distanceTo(*farWall)) / 2 + 0.15 * b.width;
    k.insert(k.end(), {*nearWall, *farWall, b.at - d2 * depth, *axes});
    return k;
}

std::optional<Points> RoundKeyPoints(const TDbXDataMap& map) {
    const TeeShape stored = TeeShape::Read(map);
    return RoundKeyPointsOf(DoPortAxesMeet(map) ? stored : Flattened(stored));
}

std::optional<Points> MitredRoundKeyPoints(const TDbXDataMap& map) {
    const TeeShape stored = TeeShape::Read(map);
    const TeeShape tee = DoPortAxesMeet(map) ? stored : Flattened(stored);
    Points k;
    for (const TeePort port : {kStartPort, kEndPort, kBranchPort}) {
        const JunctionPort& p = tee.Port(port);
        k.insert(k.end(), {p.CornerA(), p.at, p.CornerB()});
    }
    for (int index = 0; index < 9; ++index) k.push_back(k[index] - tee.storedOut[index / 3] * tee.collar);
    const auto u = MeetLines(k[10], (k[16] - k[10]).normal(), k[11], (k[15] - k[11]).normal());
    const AcGeVector3d towardSeam = u ? (*u - k[17]).normal() : tee.Out(kBranchPort);
    const auto x = MeetLines(k[17], towardSeam, k[12], (k[12] - k[11]).normal());
    if (!x) return std::nullopt;
    const double reach = k[11].distanceTo(k[15]);
    k.push_back(*x);
    k.push_back(MidPoint(k[17] + (*x - k[17]).normal() * reach, k[11]));
    return k;
}

std::optional<Points> RoundVKeyPoints(const TDbXDataMap& map) {
    if (map.Get(keys::kSection, 0) != static_cast<int>(SectionShape::kRound)) return std::nullopt;
    TeeShape tee = TeeShape::Read(map);
    tee.collar = map.Get(kSeam, kRoundVCollar);
    const auto& s = tee.Port(kStartPort);
    const auto& e = tee.Port(kEndPort);
    const auto& b = tee.Port(kBranchPort);
    const AcGePoint3d collar = b.Inward(b.at, tee.collar);
    const AcGeVector3d halfBranch = b.side * (b.width / 2);
    const AcGePoint3d a0 = s.CornerA(), b1 = e.CornerB();
    const AcGePoint3d back = MeetLines(a0, s.direction, b1, e.direction).value_or(b1);
    const AcGePoint3d nearNeck = collar - halfBranch, farNeck = collar + halfBranch;
    const AcGePoint3d startFlare = MeetLines(nearNeck, s.side, a0, a0 - back).value_or(back);
    const AcGePoint3d endFlare = MeetLines(farNeck, e.side, b1, b1 - back).value_or(startFlare);
    return Points{a0,
                  s.CornerB(),
                  nearNeck,
                  b.CornerA(),
                  b.CornerB(),
                  farNeck,
                  e.CornerA(),
                  b1,
                  back,
                  a0,
                  s.at,
                  e.at,
                  b.at,
                  collar,
                  MidPoint(nearNeck, startFlare),
                  MidPoint(farNeck, endFlare),
                  s.Inward(s.CornerB(), tee.collar),
                  e.Inward(e.CornerA(), tee.collar)};
}

namespace tee {

Contour StyleContour(const TeeShape& tee, const Points& k) {
    const auto rows = EdgesOf(tee);
    if (k.size() < CountOf(rows)) return {};
    Contour contour = MakeContour(rows, k, KeyPointHeights(tee, k.size()));
    // The inserted style's main run passes straight across the shoe.
    if (tee.Is(TeeStyle::kRoundedInserted)) contour.seams.push_back({k[2], std::nullopt, k[9]});
    return contour;
}

Contour PlanContour(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (!tee.HasStyle()) return {};
    if (tee.IsRectangular()) {
        const bool drawn = view == TeeView::kPlan || (view == TeeView::kOblique && tee.Style() == TeeStyle::kNormal);
        return drawn ? RectangularContour(tee, map) : Contour{};
    }
    const bool roundStyle = tee.Style() == TeeStyle::kNormal || tee.Is(TeeStyle::kSocket) ||
                            tee.Is(TeeStyle::kSocketInserted) || tee.Is(TeeStyle::kMitred) || tee.Is(TeeStyle::kY) ||
                            tee.Is(TeeStyle::kV);
    if (tee.IsRound() && roundStyle && view == TeeView::kPlan) return RoundContour(tee, map);
    return {};
}

bool AppendPlanOutline(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, TComplexCurve& chain) {
    const auto k = tee.IsRound() ? RoundPlanPoints(tee, map) : RectangularPlanPoints(tee, map);
    const auto pieces = OutlineOf(tee);
    if (!k || k->size() < CountOf(pieces)) return false;
    const Points& p = *k;
    for (const OutlinePiece& piece : pieces) {
        const ElementStyle& style = piece.endLine ? styles.end : styles.edge;
        chain.append(piece.through >= 0 ? ArcElement(p[piece.from], p[piece.through], p[piece.to], style)
                                        : LineElement(p[piece.from], p[piece.to], style));
    }
    return true;
}

void AppendCenterLines(const TeeShape& tee, const TDbXDataMap& map, const ElementStyle& style, TComplexCurve& chain) {
    const auto lines = [&](const Points& k, std::initializer_list<std::pair<int, int>> pieces, const ElementStyle& as) {
        for (const auto& [from, to] : pieces) chain.append(LineElement(k[from], k[to], as));
    };
    if (tee.IsRound() && tee.Is(TeeStyle::kV)) {
        // Marked as centre lines but naming no layer: from the branch collar's centre to the back corner, from the
        // branch port to that centre, and from it to the start and end ports.
        const auto k = RoundVKeyPoints(map);
        if (!k) return;
        ElementStyle axis = style;
        axis.marker = kCenterLineMarker;
        axis.layer = AcDbObjectId();
        lines(*k, {{13, 8}, {12, 13}, {13, 10}, {13, 11}}, axis);
        return;
    }
    if (tee.IsRound() && tee.Is(TeeStyle::kMitred)) {
        // Through the inner ends of the collars, which meet at the start's.
        const auto k = MitredRoundKeyPoints(map);
        if (k) lines(*k, {{1, 10}, {7, 16}, {4, 13}, {10, 16}, {10, 13}}, style);
        return;
    }
    if (tee.IsRound() && !tee.Is(TeeStyle::kY)) {
        // From the start, branch and end ports to where the start and branch axes meet.
        const auto k = RoundKeyPoints(map);
        if (k) lines(*k, {{1, 12}, {7, 12}, {4, 12}}, style);
        return;
    }
    if (tee.IsRectangularV()) {
        // The V has no meeting point of its axes: its legs meet behind the branch.
        const auto k = KeyPointsOf(tee);
        if (!k) return;
        const AcGePoint3d m1 = MidPoint((*k)[1], (*k)[11]), m2 = MidPoint((*k)[9], (*k)[6]);
        const AcGePoint3d m3 = MidPoint((*k)[2], (*k)[5]);
        for (const auto& [from, to] : {std::pair{tee.At(kStartPort), m1},
                                       {tee.At(kEndPort), m2},
                                       {tee.At(kBranchPort), m3},
                                       {m3, m1},
                                       {m3, m2}}) {
            chain.append(LineElement(from, to, style));
        }
        return;
    }
    // From the start port to the junction, and out from it to the end and the branch.
    const AcGePoint3d j = JunctionPoint(tee);
    chain.append(LineElement(tee.At(kStartPort), j, style));
    chain.append(LineElement(j, tee.At(kEndPort), style));
    chain.append(LineElement(j, tee.At(kBranchPort), style));
}

void AppendSingleLine(const TeeShape& tee, const TDbXDataMap& map, const ElementStyle& style, TComplexCurve& chain) {
    if (tee.IsRectangularV()) {
        // Both main ports run to the branch port.
        chain.append(LineElement(tee.At(kStartPort), tee.At(kBranchPort), style));
        chain.append(LineElement(tee.At(kEndPort), tee.At(kBranchPort), style));
        return;
    }
    AppendCenterLines(tee, map, style, chain);
}

void AppendDamperMark(const TDbXDataMap& map, const AcGePoint3d& at, TComplexCurve& chain) {
    if (map.Get(tee_keys::kDamper, 0) == 0) return;
    const AcGeVector3d endOut = map.Get(kEndDirection, AcGeVector3d());
    const AcGeVector3d axis = endOut.crossProduct(map.Get(tee_keys::kBranchDirection, AcGeVector3d())).normal();
    // Three eighths of a turn back from the end direction, as long as 0.707 of the end width whatever the
    // direction's stored length.
    const AcGeVector3d stroke = Rotated(endOut.normal(), -3 * kPi / 4, axis);
    chain.append(LineElement(at, at + stroke * (0.707 * map.Get(kEndWidth, 0.0))));
}

void AppendPlanInnerLines(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, TComplexCurve& chain) {
    const auto k = KeyPoints(tee, map);
    if (!k) return;
    const Points& p = *k;
    int damperAt = -1;
    if (tee.IsRectangular()) {
        switch (tee.Style()) {
            case TeeStyle::kNormal: damperAt = 5; break;
            case TeeStyle::kMitred: damperAt = 6; break;
            case TeeStyle::kSocket:
            case TeeStyle::kSocketInserted: {
                // The main run's wall behind the branch opening, and the damper on its corner, both at the level
                // of the start port.
                const AcGePoint3d k2 = ProjectedOnPlane(p[2], tee.At(kStartPort), GetUcsZAxis());
                const AcGePoint3d k6 = ProjectedOnPlane(p[6], tee.At(kStartPort), GetUcsZAxis());
                if (const auto y = MeetLines(p[1], tee.Out(kStartPort), k6, tee.Out(kEndPort))) {
                    AppendPath({k2, *y, k6}, styles.edge, chain);
                } else {
                    chain.append(LineElement(k2, k6, styles.edge));
                }
                AppendDamperMark(map, k6, chain);
                break;
            }
            case TeeStyle::kRounded:
            case TeeStyle::kRoundedInserted: damperAt = 9; break;
            default: break;
        }
    }
    if (damperAt >= 0 && damperAt < std::ssize(p)) AppendDamperMark(map, p[damperAt], chain);
    if (ShowsCenterLine(map)) AppendCenterLines(tee, map, styles.center, chain);
}

}  // namespace tee
