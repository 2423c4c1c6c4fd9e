// A round mitred tee that stands upright or leans, seen from above: its pipes are bands between the plan ends of their
// round sections, and the ports show as the sections seen aslant.
#include <algorithm>
#include <cmath>
#include <span>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/line.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/ptr_list.h"
#include "kernel/shapes.h"
#include "kernel/vyx_export.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

using Points = std::vector<AcGePoint3d>;

/// A point 10 m off, on the side from which the near silhouette ends are told.
constexpr double kFar = 10000;

AcGeVector3d Level(const AcGeVector3d& v) {
    return ProjectedOnPlane(v, GetUcsZAxis()).normal();
}

/// A port's section seen along the UCS Z axis: the half that `cut` points to, or all of it.
Points SectionOutline(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis, const AcGeVector3d& cut) {
    AcGePoint3dArray points;
    MakeRoundSectionPoints(points, center, diameter, axis, GetUcsZAxis(), cut);
    return {points.begin(), points.end()};
}

double DiameterOr200(const JunctionPort& port) {
    return port.width > 0 ? port.width : 200.0;
}

/// The crossings, in plan, of the infinite line through a and b with the path through the points.
Points CrossPath(const AcGePoint3d& a, const AcGePoint3d& b, const Points& path) {
    Points crossings;
    const AcGeVector3d u = b - a;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const AcGeVector3d v = path[k + 1] - path[k];
        const double denominator = u.x * v.y - u.y * v.x;
        if (std::abs(denominator) < 1e-12) continue;
        const AcGeVector3d w = path[k] - a;
        const double s = (w.x * v.y - w.y * v.x) / denominator;
        const double t = (w.x * u.y - w.y * u.x) / denominator;
        if (t >= 0 && t <= 1) crossings.push_back(a + u * s);
    }
    return crossings;
}

/// The round mitred key points as seen from above: each port's centre between the plan ends of its section.
std::optional<Points> ViewKeyPoints(const TeeShape& tee, const TDbXDataMap& map, bool side) {
    auto found = MitredRoundKeyPoints(map);
    if (!found) return std::nullopt;
    Points k = *found;
    const AcGeVector3d z = GetUcsZAxis();
    const double c0 = ProjectedOnPlane(k[10] - k[1], z).length(), c2 = ProjectedOnPlane(k[7] - k[16], z).length();
    const double r = k[11].distanceTo(k[19]);
    const AcGePoint3d middle = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    const AcGeVector3d toward = side ? tee.Normal() : tee.At(kBranchPort) - tee.At(kEndPort);
    const AcGePoint3d far = ProjectedOnPlane(tee.At(kEndPort) + toward * kFar, middle, z);

    // Three samples a step apart fix each section's circle; more than a quarter turn apart they could coincide.
    const double stored = ContextValue(context::kMinDiffAng, kPi / 12);
    const double step = stored < 1e-6 ? kPi / 12 : std::min(stored, kHalfPi);
    struct Rim {
        AcGePoint3d center;
        AcGeVector3d axis;
        double radius;
    };
    const Rim rims[] = {{tee.At(kStartPort), tee.storedOut[kStartPort], tee.Port(kStartPort).width / 2},
                        {tee.At(kEndPort), tee.storedOut[kEndPort], tee.Port(kEndPort).width / 2},
                        {tee.At(kBranchPort), tee.storedOut[kBranchPort], tee.Port(kBranchPort).width / 2},
                        {k[19], tee.storedOut[kBranchPort], r}};
    Points samples;
    AcGePoint3dArray ends;
    for (const Rim& rim : rims) {
        AcGePoint3d top = rim.center + tee.Normal() * rim.radius;
        for (int n = 0; n < 3; ++n) {
            top = Rotated(top, step, rim.axis, rim.center);
            samples.push_back(top);
        }
        // From the side each section is told from a point straight out along the normal, so that a section seen
        // face-on ends across the tee's plane, as the band's sides do, and not askew towards the end port.
        ends.append(side ? ProjectedOnPlane(rim.center + tee.Normal() * kFar, middle, z) : far);
    }
    if (!GetRoundSectionPlanEnds(samples, ends) || ends.length() != 8) return std::nullopt;
    const double height = (tee.At(kStartPort).z + tee.At(kEndPort).z) / 2;
    Points e(ends.begin(), ends.end());
    for (AcGePoint3d& end : e) end.z = height;

    // The ends nearer the far point are the start's side B and the end's and the branch's side A, which run on
    // from it.
    for (int port = 0; port < 3; ++port) {
        const int nearer = port == 0 ? 2 : 3 * port, farther = port == 0 ? 0 : 3 * port + 2;
        k[nearer] = e[2 * port];
        k[farther] = e[2 * port + 1];
        k[3 * port + 1] = MidPoint(e[2 * port], e[2 * port + 1]);
    }
    const AcGeVector3d g0 = Level(tee.storedOut[0]), g1 = Level(tee.storedOut[1]), g2 = Level(tee.storedOut[2]);
    for (int n = 0; n < 3; ++n) {
        k[9 + n] = k[n] - g0 * c0;
        k[12 + n] = k[3 + n] - g1 * c0;
        k[15 + n] = k[6 + n] - g2 * c2;
    }
    if (side) {
        const AcGeVector3d g = (k[8] - k[6]).normal();
        const AcGePoint3d a = k[19] - g * r, b = k[19] + g * r;
        const bool aNearer = a.distanceTo(far) <= b.distanceTo(far);
        k[18] = aNearer ? a : b;
        k.push_back(aNearer ? b : a);
        return k;
    }
    const auto seam = MeetLinesThrough(k[11], k[12], k[8], k[17]);
    if (!seam) return std::nullopt;
    k[18] = *seam;
    k[19] = MidPoint(e[6], e[7]);
    return k;
}

bool IsPointOffSegment(const Points& k) {
    return AcGeLineSeg3d(k[11], k[12]).distanceTo(k[18]) > AcGeContext::gTol.equalPoint();
}

/// Half discs over each port's section, seen flat in the UCS plan.
std::vector<Quad> PortHalfDiscs(const TeeShape& tee) {
    const AcGeVector3d z = GetUcsZAxis();
    const AcGePoint3d level = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    const int steps = 1 + StepCount(kPi, GetMinDiffAng());
    const double step = kPi / steps;
    const AcGeVector3d s0 = ProjectedOnPlane(tee.storedOut[0], z).crossProduct(z).normal();
    const AcGeVector3d s2 = z.crossProduct(ProjectedOnPlane(tee.storedOut[2], z)).normal();
    const bool startHigher = tee.At(kStartPort).z > tee.At(kEndPort).z;
    AcGeVector3d mainAxis = tee.At(kEndPort) - tee.At(kStartPort);
    if (startHigher) mainAxis = -mainAxis;
    AcGeVector3d branchAxis = tee.storedOut[kBranchPort];
    if (tee.At(kStartPort).z > tee.At(kBranchPort).z) branchAxis = -branchAxis;
    struct Fan {
        AcGePoint3d center;
        AcGePoint3d point;
        AcGeVector3d axis;
        double turn;
    };
    Fan fans[] = {
        {tee.At(kStartPort), tee.At(kStartPort) - s0 * (tee.Port(kStartPort).width / 2), mainAxis, -step},
        {tee.At(kEndPort), tee.At(kEndPort) - s0 * (tee.Port(kEndPort).width / 2), mainAxis, step},
        {tee.At(kBranchPort), tee.At(kBranchPort) - s2 * (tee.Port(kBranchPort).width / 2), branchAxis, step}};
    std::vector<Quad> faces;
    for (Fan& fan : fans) {
        const AcGePoint3d center = ProjectedOnPlane(fan.center, level, z);
        AcGePoint3d previous = ProjectedOnPlane(fan.point, level, z);
        for (int i = 1; i <= steps; ++i) {
            fan.point = Rotated(fan.point, fan.turn, fan.axis, fan.center);
            const AcGePoint3d next = ProjectedOnPlane(fan.point, level, z);
            faces.push_back({center, next, previous, center});
            previous = next;
        }
    }
    return faces;
}

/// The oblique outline where the seam does not meet the main wall: the outer boundary of the bands and sections.
std::optional<QXGePoly2D> ObliqueBoundary(const TeeShape& tee, const Points& k) {
    TDPtrList<QXGeCurveSegment> segments;
    for (const auto& [from, to] : {std::pair{2, 3}, {0, 5}, {2, 6}, {8, 10}}) {
        segments.Emplace(k[from], k[to]);
    }
    for (const TeePort port : {kBranchPort, kStartPort, kEndPort}) {
        const Points outline =
            SectionOutline(tee.At(port), DiameterOr200(tee.Port(port)), tee.storedOut[port], tee.storedOut[port]);
        for (std::size_t n = 0; n + 1 < outline.size(); ++n) segments.Emplace(outline[n], outline[n + 1]);
    }
    QXGePoly2D boundary;
    if (!VyxExport2::GetExternalBoundaryFromCurves(segments, boundary) || !boundary) return std::nullopt;
    return boundary;
}

}  // namespace

namespace tee {

void AppendPortOutlines(const TeeShape& tee, const TDbXDataMap& map, bool inner, const ElementStyle& style,
                        TComplexCurve& chain, bool start, bool end, bool branch) {
    // Seen edge-on or obliquely, each point of a section's outline is joined to the next by a line: edge-on that is
    // its line across and then one of no length, since its last point repeats the second. Face-on it is its arcs.
    const auto append = [&](TeePort port, const AcGeVector3d& axis, const AcGeVector3d& cut) {
        AcGePoint3dArray points;
        const SectionView view =
            MakeRoundSectionPoints(points, tee.At(port), DiameterOr200(tee.Port(port)), axis, GetUcsZAxis(), cut);
        const std::span<const AcGePoint3d> outline(points.begin(), points.end());
        if (view == SectionView::kFaceOn) {
            AppendArcs(outline, style, chain);
        } else {
            AppendPath(outline, style, chain);
        }
    };
    const AcGeVector3d* v = tee.storedOut;
    if (!inner) {
        if (start) append(kStartPort, v[0], v[0]);
        if (end) append(kEndPort, v[1], v[1]);
        if (branch) append(kBranchPort, v[2], v[2]);
        return;
    }
    if (IsSingleLine(map)) return;
    const double z0 = tee.At(kStartPort).z, z2 = tee.At(kEndPort).z, z3 = tee.At(kBranchPort).z;
    if (z0 <= z2 && end) append(kEndPort, v[1], -v[1]);
    if (z0 > z2 && start) append(kStartPort, -v[0], -v[0]);
    if (branch && z0 < z3) append(kBranchPort, v[2], -v[2]);
}

bool IsMitredRoundView(const TeeShape& tee, TeeView view) {
    return tee.IsRound() && tee.Is(TeeStyle::kMitred) && (view == TeeView::kSide || view == TeeView::kOblique);
}

int AppendMitredRoundViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles,
                                bool inner, TComplexCurve& chain) {
    const bool side = view == TeeView::kSide;
    const auto found = ViewKeyPoints(tee, map, side);
    if (!found) return 0;
    const Points& k = *found;
    const bool single = IsSingleLine(map);
    const auto lines = [&](std::initializer_list<std::pair<int, int>> pairs, const ElementStyle& style,
                           const Points& p) {
        for (const auto& [from, to] : pairs) chain.append(LineElement(p[from], p[to], style));
    };
    if (inner) {
        ElementStyle axis = single ? styles.edge : styles.center;
        axis.marker = kCenterLineMarker;
        if (!single) AppendPortOutlines(tee, map, true, styles.end, chain);
        if (single || ShowsCenterLine(map)) {
            lines({{1, 10}, {10, 13}, {13, 4}, {10, 16}, {16, 7}}, single ? styles.edge : axis, k);
        }
        return 1;
    }
    if (!side) {
        if (!IsPointOffSegment(k)) {
            AppendPortOutlines(tee, map, false, styles.end, chain);
            lines({{2, 11},
                   {11, 15},
                   {15, 6},
                   {8, 17},
                   {17, 18},
                   {18, 12},
                   {12, 3},
                   {5, 14},
                   {14, 9},
                   {9, 0},
                   {1, 10},
                   {10, 18}},
                  styles.edge, k);
            return 1;
        }
        if (const auto boundary = ObliqueBoundary(tee, k)) {
            for (const QXGeCurveSegment& segment : boundary->Segments()) {
                if (segment.Bulge() == 0) {
                    chain.append(LineElement(segment.StartPoint(), segment.EndPoint(), styles.edge));
                } else {
                    chain.append(ArcElement(segment.StartPoint(), segment.MidPoint(), segment.EndPoint(), styles.end));
                }
            }
            if (tee.At(kEndPort).z < tee.At(kBranchPort).z) lines({{8, 10}}, styles.edge, k);
        }
        return 1;
    }
    // From the side: the main band, and the branch's band where it can be seen beside or beyond the main run.
    const AcGePoint3d middle = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    Points a = k;
    for (AcGePoint3d& point : a) point = AtLevelOf(point, middle);
    const double d7 = tee.Port(kEndPort).width, d9 = tee.Port(kBranchPort).width;
    const bool branchAbove = tee.At(kBranchPort).z > tee.At(kEndPort).z;
    const auto outlineAt = [&](TeePort port, const AcGeVector3d& axis, const AcGeVector3d& cut) {
        Points outline = SectionOutline(AtLevelOf(tee.At(port), middle), tee.Port(port).width, axis, cut);
        return outline;
    };
    if (d9 > d7) {
        if (!branchAbove) {
            lines({{0, 5}, {2, 3}, {0, 8}, {2, 6}}, styles.edge, a);
        } else {
            lines({{0, 8}, {2, 6}}, styles.edge, a);
            const Points t = outlineAt(kBranchPort, tee.storedOut[kBranchPort], {});
            const Points p = CrossPath(a[0], a[5], t), q = CrossPath(a[2], a[3], t);
            chain.append(LineElement(p.size() == 1 ? p[0] : a[0], a[5], styles.edge));
            chain.append(LineElement(q.size() == 1 ? q[0] : a[2], a[3], styles.edge));
        }
        AppendPortOutlines(tee, map, false, styles.end, chain);
    } else if (d9 == d7) {
        lines({{0, 5}, {2, 3}}, styles.edge, a);
        AppendPortOutlines(tee, map, false, styles.end, chain, true, true, branchAbove);
    } else if (branchAbove) {
        lines({{0, 5}, {2, 3}, {0, 8}, {2, 6}}, styles.edge, a);
        AppendPortOutlines(tee, map, false, styles.end, chain);
    } else {
        // A narrower branch that drops below: its silhouette ends where it meets the end port's section.
        lines({{0, 5}, {2, 3}}, styles.edge, a);
        const AcGeVector3d along = (tee.At(kEndPort) - tee.At(kStartPort)).normal();
        const Points s = outlineAt(kEndPort, along, along);
        const Points p1 = CrossPath(a[0], a[8], s), p2 = CrossPath(a[2], a[6], s);
        if (p1.size() == 1 && p2.size() == 1) {
            chain.append(LineElement(p1[0], a[8], styles.edge));
            chain.append(LineElement(p2[0], a[6], styles.edge));
            AppendPortOutlines(tee, map, false, styles.end, chain, false, false, true);
        } else if (p1.size() != 1) {
            const bool offMain = ClassifyPointOnLine(MidPoint(a[0], a[2]), MidPoint(a[3], a[5]),
                                                     MidPoint(a[6], a[8])) != LinePlace::kOnSegment;
            const Points t = outlineAt(kBranchPort, -tee.storedOut[kBranchPort], {});
            bool meets = false;
            for (std::size_t n = 0; n + 1 < t.size() && !meets; ++n) meets = !CrossPath(t[n], t[n + 1], s).empty();
            if (offMain && !meets) {
                lines({{0, 8}, {2, 6}}, styles.edge, a);
                AppendPortOutlines(tee, map, false, styles.end, chain, false, false, true);
            }
        }
        AppendPortOutlines(tee, map, false, styles.end, chain, true, true, false);
    }
    return 1;
}

std::vector<Quad> MitredRoundViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    const bool side = view == TeeView::kSide;
    const auto found = ViewKeyPoints(tee, map, side);
    if (!found) return {};
    const Points& k = *found;
    // Flat in the UCS plan through the tee: in the side view the plane through the port centres stands on edge.
    const AcGePoint3d level = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    const auto face = [&](int a, int b, int c, int d) {
        return Quad{AtLevelOf(k[a], level), AtLevelOf(k[b], level), AtLevelOf(k[c], level), AtLevelOf(k[d], level)};
    };
    std::vector<Quad> faces;
    if (side) {
        faces = {face(0, 5, 3, 2), face(0, 8, 6, 2)};
    } else {
        faces = {face(0, 2, 11, 9), face(15, 6, 8, 17), face(12, 3, 5, 14), face(11, 12, 14, 9),
                 IsPointOffSegment(k) ? face(11, 15, 17, 10) : face(11, 15, 17, 18)};
    }
    const std::vector<Quad> discs = PortHalfDiscs(tee);
    faces.insert(faces.end(), discs.begin(), discs.end());
    return faces;
}

std::unique_ptr<AcDbPolyline> MitredRoundViewPolyline(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (IsSingleLine(map)) return nullptr;
    const bool side = view == TeeView::kSide;
    const auto found = ViewKeyPoints(tee, map, side);
    if (!found) return nullptr;
    const Points& k = *found;
    const AcGePoint3d level = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    const PolylinePlane plane{level, GetUcsZAxis()};
    std::vector<PolylineVertex> points;
    const AcGeVector3d run = ProjectedOnPlane(tee.At(kEndPort) - tee.At(kStartPort), GetUcsZAxis());
    // A section seen face-on shows as its whole circle: the outline rounds the half on the end port's side, from the
    // point that faces `from` to the one opposite.
    const auto addFaceOnSection = [&](const AcGePoint3d& center, double radius, const AcGePoint3d& from) {
        const AcGeVector3d toFrom = ProjectedOnPlane(from - center, GetUcsZAxis()).normal() * radius;
        if (toFrom.isZeroLength()) return;
        AcGeVector3d aside = LeftOf(toFrom, GetUcsZAxis()) * radius;
        if (aside.dotProduct(run) < 0) aside.negate();
        points.emplace_back(center + toFrom, GetArcBulge(center + toFrom, center + aside, center - toFrom));
        points.emplace_back(center - toFrom);
    };
    const auto add = [&](int index) { points.emplace_back(AtLevelOf(k[index], level)); };
    const auto addSection = [&](TeePort port, const AcGePoint3d& center, const AcGePoint3d& from) {
        const double diameter = DiameterOr200(tee.Port(port));
        const AcGeVector3d& axis = tee.storedOut[port];
        if (axis.isParallelTo(GetUcsZAxis())) return addFaceOnSection(AtLevelOf(center, level), diameter / 2, from);
        Points outline = SectionOutline(center, diameter, axis, axis);
        if (!outline.empty() && outline.back().distanceTo(from) < outline.front().distanceTo(from)) {
            std::reverse(outline.begin(), outline.end());
        }
        for (const AcGePoint3d& point : outline) points.emplace_back(AtLevelOf(point, level));
    };
    if (side) {
        // Round the main run, then out along the branch and back to the start port's near end: open, for the start
        // port's section already joins its ends.
        add(0);
        add(5);
        addSection(kEndPort, MidPoint(k[5], k[3]), k[5]);
        add(3);
        add(2);
        addSection(kStartPort, MidPoint(k[2], k[0]), k[2]);
        add(0);
        add(8);
        addSection(kBranchPort, MidPoint(k[6], k[8]), k[8]);
        add(6);
        add(2);
        return MakePolyline(points, plane, Closure::kOpen);
    }
    if (IsPointOffSegment(k)) {
        const auto boundary = ObliqueBoundary(tee, k);
        if (!boundary) return nullptr;
        auto polyline = std::make_unique<AcDbPolyline>();
        VyxExport2::PolyConvert(*boundary, *polyline);
        return polyline;
    }
    add(0);
    addSection(kStartPort, tee.At(kStartPort), k[0]);
    for (const int index : {2, 11, 15, 6}) add(index);
    addSection(kBranchPort, tee.At(kBranchPort), k[6]);
    for (const int index : {8, 17, 18, 10, 18, 12, 3}) add(index);
    addSection(kEndPort, tee.At(kEndPort), k[3]);
    for (const int index : {5, 14, 9}) add(index);
    return MakePolyline(points, plane, Closure::kClosed);
}

}  // namespace tee
