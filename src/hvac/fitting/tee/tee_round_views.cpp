// A round tee that does not lie flat in the UCS plan, seen from above: from the side, end-on and tilted. Each view is
// one contour, but where a style lists its own elements in its own order; the port sections seen aslant are the
// contour's openings, drawn as end lines.
#include <algorithm>
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

using Points = std::vector<AcGePoint3d>;

/// The branch counts as pointing up as far as 1.8° below level.
constexpr double kUpwardBranch = 0.51 * kPi;
/// Diameters this close are equal, end-on.
constexpr double kEqualDiameters = 0.0001;

struct Section {
    SectionView view = SectionView::kFaceOn;
    Points points;
};

/// A port's round section seen along the UCS Z axis, the half that `cut` points to, laid into the level of `level`.
Section SectionSeen(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis, const AcGeVector3d& cut,
                    const AcGePoint3d& level) {
    AcGePoint3dArray points;
    Section section;
    section.view = MakeRoundSectionPoints(points, center, diameter, axis, GetUcsZAxis(), cut);
    for (const AcGePoint3d& point : points) section.points.push_back(AtLevelOf(point, level));
    return section;
}

/// The first, middle and last points of an outline; an edge-on section gives the ends of its line and their middle.
struct Ends {
    AcGePoint3d first, middle, last;
};
Ends EndsOf(const Section& section) {
    const Points& p = section.points;
    if (p.empty()) return {};
    if (section.view == SectionView::kOblique) return {p.front(), p[p.size() / 2], p.back()};
    return {p.front(), MidPoint(p.front(), p.back()), p.back()};
}

void AddWall(Contour& contour, const AcGePoint3d& from, const std::optional<AcGePoint3d>& through = std::nullopt) {
    contour.edges.push_back({from, through, EdgeKind::kWall});
}

void AddOpening(Contour& contour, const AcGePoint3d& from) {
    contour.edges.push_back({from, std::nullopt, EdgeKind::kOpening});
}

/// The section's points as openings from the end nearer `from`; an arc where the section is seen face-on.
void AddSection(Contour& contour, const Section& section, const AcGePoint3d& from) {
    Points points = section.points;
    if (points.empty()) return AddOpening(contour, from);
    if (points.back().distanceTo(from) < points.front().distanceTo(from)) std::reverse(points.begin(), points.end());
    if (section.view == SectionView::kFaceOn && points.size() == 3) {
        contour.edges.push_back({points[0], points[1], EdgeKind::kOpening});
        return;
    }
    for (std::size_t k = 0; k + 1 < points.size(); ++k) AddOpening(contour, points[k]);
}

/// Where the line through `from` along `along` crosses the circle about `center`, nearer `from`.
std::optional<AcGePoint3d> CrossCircle(const AcGePoint3d& from, const AcGeVector3d& along, const AcGePoint3d& center,
                                       double radius) {
    const AcGeVector3d unit = ProjectedOnPlane(along, GetUcsZAxis()).normal();
    if (unit.isZeroLength()) return std::nullopt;
    const AcGeVector3d toFrom = ProjectedOnPlane(from - center, GetUcsZAxis());
    const double b = unit.dotProduct(toFrom);
    const double c = toFrom.dotProduct(toFrom) - radius * radius;
    const double discriminant = b * b - c;
    if (discriminant <= 0) return std::nullopt;
    const double root = std::sqrt(discriminant);
    const double t = std::abs(-b - root) < std::abs(-b + root) ? -b - root : -b + root;
    return from + unit * t;
}

bool BranchPointsUp(const TeeShape& tee) {
    return tee.Out(kBranchPort).angleTo(GetUcsZAxis()) < kUpwardBranch;
}

// Normal and socket styles.

/// An upright round tee from the side, the same for both requests: the main run's sides from the start port to the
/// end port, against the normal first; where the branch points up its sides and its port seen from above; then the
/// main ports' end lines, each from against the normal across.
int AppendNormalSideCurves(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles,
                           TComplexCurve& chain) {
    const auto found = RoundKeyPoints(map);
    if (!found) return 0;
    const Points& k = *found;
    const AcGeVector3d& n = tee.Normal();
    const AcGeVector3d n0 = n * (tee.Port(kStartPort).width / 2), n1 = n * (tee.Port(kEndPort).width / 2);
    const AcGeVector3d n2 = n * (tee.Port(kBranchPort).width / 2);
    const AcGeVector3d branch = tee.storedOut[kBranchPort];
    const double depth = std::max(k[6].distanceTo(k[9]), k[8].distanceTo(k[10]));
    const auto atLevel = [&](const AcGePoint3d& p) { return WithZ(p, k[1].z); };
    const AcGePoint3d p0 = atLevel(k[2]), p1 = atLevel(k[3]), p2 = atLevel(k[7]), p3 = atLevel(k[7] - branch * depth);
    chain.append(LineElement(p0 - n0, p1 - n1, styles.edge));
    chain.append(LineElement(p0 + n0, p1 + n1, styles.edge));
    if (BranchPointsUp(tee)) {
        chain.append(LineElement(p2 - n2, p3 - n2, styles.edge));
        chain.append(LineElement(p2 + n2, p3 + n2, styles.edge));
        const double d2 = tee.Port(kBranchPort).width;
        const Section port = SectionSeen(p2, d2, branch, p3 - p2, p2);
        if (port.view == SectionView::kFaceOn) {
            chain.append(ArcElement(p2 + n2, atLevel(k[6]), p2 - n2, styles.edge));
            chain.append(ArcElement(p2 + n2, atLevel(k[8]), p2 - n2, styles.edge));
        } else if (port.view == SectionView::kOblique && port.points.size() > 3) {
            // The port and the far rim of the branch where it meets the main run.
            chain.append(ArcElement(p2 + n2, port.points[3], p2 - n2, styles.edge));
            for (const auto& [at, cut] : {std::pair{p2, p2 - p3}, {p3, p3 - p2}}) {
                const Section rim = SectionSeen(at, d2, branch, cut, at);
                if (rim.view == SectionView::kOblique && rim.points.size() > 3) {
                    chain.append(ArcElement(at + n2, rim.points[3], at - n2, styles.edge));
                }
            }
        }
    }
    chain.append(LineElement(p0 - n0, p0 + n0, styles.end));
    chain.append(LineElement(p1 - n1, p1 + n1, styles.end));
    return 1;
}

/// The main run's band from the side, between its port centres at their middle height: from the start's side
/// against the normal, across, and back along the other side.
std::optional<Quad> NormalSideBand(const TeeShape& tee, const TDbXDataMap& map) {
    const auto k = RoundKeyPoints(map);
    if (!k) return std::nullopt;
    const double z = ((*k)[1].z + (*k)[4].z) / 2;
    const AcGePoint3d q0 = WithZ((*k)[1], z), q1 = WithZ((*k)[4], z);
    const AcGeVector3d n0 = tee.Normal() * (tee.Port(kStartPort).width / 2);
    const AcGeVector3d n1 = tee.Normal() * (tee.Port(kEndPort).width / 2);
    return Quad{q0 - n0, q0 + n0, q1 + n1, q1 - n1};
}

/// A round riser end-on, at the branch port's level: the main run's circle about `f1` with `f0` and `f2` the ends of
/// its diameter across the tee's plane, and the branch port `f3` on its axis.
struct NormalEndPoints {
    AcGePoint3d f0, f1, f2, f3;
    AcGeVector3d n;
    double r0 = 0, r2 = 0;
    /// The branch port's section seen from above.
    Section port;
    /// Whether the branch is narrower than the main run, as wide, or wider.
    enum class Branch { kNarrower, kAsWide, kWider } branch = Branch::kAsWide;

    /// Where the branch's side on the normal's side (`s` +1) or the other (`s` −1) meets the main run's circle.
    std::optional<AcGePoint3d> Meeting(double s) const {
        if (branch == Branch::kAsWide) return f1 + n * (s * r0);
        if (branch == Branch::kWider) return std::nullopt;
        return CrossCircle(f3 + n * (s * r2), f1 - f3, f1, r0);
    }
};

std::optional<NormalEndPoints> ReadNormalEnd(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = RoundKeyPoints(map);
    if (!found) return std::nullopt;
    const Points& k = *found;
    NormalEndPoints p;
    const auto atLevel = [&](const AcGePoint3d& point) { return WithZ(point, k[7].z); };
    p.f0 = atLevel(k[0]), p.f1 = atLevel(k[1]), p.f2 = atLevel(k[2]), p.f3 = atLevel(k[7]);
    p.n = tee.Normal();
    const double d0 = tee.Port(kStartPort).width, d2 = tee.Port(kBranchPort).width;
    p.r0 = d0 / 2, p.r2 = d2 / 2;
    p.port = SectionSeen(p.f3, d2, tee.storedOut[kBranchPort], p.f3 - p.f1, p.f3);
    using Branch = NormalEndPoints::Branch;
    p.branch = d0 - d2 > kEqualDiameters   ? Branch::kNarrower
               : d2 - d0 > kEqualDiameters ? Branch::kWider
                                           : Branch::kAsWide;
    return p;
}

/// The middle of the branch port's outline where it is seen as a curve.
AcGePoint3d PortOutlineMiddle(const NormalEndPoints& p) {
    return p.port.points.size() > 3 ? p.port.points[3] : EndsOf(p.port).middle;
}

/// The same for both requests: the main run's circle as two half circles, each side of the branch from its port to
/// the circle, the side against the normal first, then the branch port.
int AppendNormalEndCurves(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, TComplexCurve& chain) {
    const auto found = ReadNormalEnd(tee, map);
    if (!found) return 0;
    const NormalEndPoints& p = *found;
    const AcGeVector3d across = p.n * p.r0;
    chain.append(ArcElement(p.f1 - across, p.f2, p.f1 + across, styles.edge));
    chain.append(ArcElement(p.f1 - across, p.f0, p.f1 + across, styles.edge));
    for (const double s : {-1.0, 1.0}) {
        if (const auto meeting = p.Meeting(s))
            chain.append(LineElement(p.f3 + p.n * (s * p.r2), *meeting, styles.edge));
    }
    const AcGePoint3d top = p.f3 + p.n * p.r2, bottom = p.f3 - p.n * p.r2;
    if (p.port.view == SectionView::kEdgeOn) {
        chain.append(LineElement(top, bottom, styles.end));
    } else {
        chain.append(ArcElement(top, PortOutlineMiddle(p), bottom, styles.edge));
    }
    return 1;
}

/// The cover outline end-on: from the meeting point against the normal round the far side of the circle to the
/// other, then the branch port. The meeting points are the circle's sides where the branch is not narrower.
Contour NormalEnd(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = ReadNormalEnd(tee, map);
    if (!found) return {};
    const NormalEndPoints& p = *found;
    const AcGePoint3d meets[2] = {p.Meeting(-1).value_or(p.f1 - p.n * p.r0), p.Meeting(1).value_or(p.f1 + p.n * p.r0)};
    Contour contour;
    AddWall(contour, meets[0], p.f0);
    AddWall(contour, meets[1]);
    if (p.port.view == SectionView::kEdgeOn) {
        AddOpening(contour, p.f3 + p.n * p.r2);
    } else {
        AddWall(contour, p.f3 + p.n * p.r2, PortOutlineMiddle(p));
    }
    AddWall(contour, p.f3 - p.n * p.r2);
    return contour;
}

/// The round key points formed in the level through the middle of the main run.
std::optional<Points> ObliqueRoundKeyPoints(const TeeShape& tee) {
    const AcGePoint3d middle = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    TeeShape flat = tee;
    const AcGeVector3d z = GetUcsZAxis();
    for (JunctionPort& port : flat.junction.ports) port.at = ProjectedOnPlane(port.at, middle, z);
    const AcGeVector3d u0 = (flat.At(kStartPort) - middle).normal();
    const AcGeVector3d u2 = (flat.At(kBranchPort) - middle).normal();
    flat.junction.normal = u0.crossProduct(u2).normal();
    for (JunctionPort& port : flat.junction.ports) {
        port = flat.junction.MakePort(port.at, (port.at - middle).normal(), port.width, port.height);
    }
    return RoundKeyPointsOf(flat);
}

Contour NormalOblique(const TeeShape& tee) {
    const auto found = ObliqueRoundKeyPoints(tee);
    if (!found) return {};
    const Points& k = *found;
    const AcGePoint3d level = k[1];
    const auto section = [&](TeePort port) {
        const JunctionPort& p = tee.Port(port);
        return SectionSeen(p.at, p.width, tee.storedOut[port], tee.storedOut[port], level);
    };
    Contour contour;
    AddSection(contour, section(kStartPort), k[0]);
    AddWall(contour, k[2]);
    AddWall(contour, k[9]);
    AddSection(contour, section(kBranchPort), k[6]);
    AddWall(contour, k[8]);
    AddWall(contour, k[10]);
    AddSection(contour, section(kEndPort), k[3]);
    AddWall(contour, k[5]);
    return contour;
}

// The Y: two legs into a trunk, side by side.

/// A round Y standing upright, seen from above in the level of its start port: the main ports' sides S and E and the
/// same moved in along the main run by the collar, and the branch's sides G across the main run, each on the side of
/// W (+) and against it (−).
struct YSidePoints {
    AcGePoint3d p0, p2, p3;  ///< The ports, the end's and the branch's laid into the start's level.
    AcGeVector3d d0;
    double r2 = 0;
    AcGePoint3d sPlus, sMinus, sPlusIn, sMinusIn;
    AcGePoint3d ePlus, eMinus, ePlusIn, eMinusIn;
    AcGePoint3d gPlus, gMinus;
};

YSidePoints ReadYSide(const TeeShape& tee) {
    const AcGeVector3d z = GetUcsZAxis();
    YSidePoints p;
    p.p0 = tee.At(kStartPort);
    p.p2 = ProjectedOnPlane(tee.At(kEndPort), p.p0, z);
    p.p3 = ProjectedOnPlane(tee.At(kBranchPort), p.p0, z);
    p.d0 = tee.Out(kStartPort);
    const AcGeVector3d w = LeftOf(p.d0, z);
    const double r0 = tee.Port(kStartPort).width / 2, r1 = tee.Port(kEndPort).width / 2;
    p.r2 = tee.Port(kBranchPort).width / 2;
    const AcGeVector3d collar = p.d0 * tee.collar;
    p.sPlus = p.p0 + w * r0, p.sMinus = p.p0 - w * r0;
    p.sPlusIn = p.sPlus - collar, p.sMinusIn = p.sMinus - collar;
    p.ePlus = p.p2 + w * r1, p.eMinus = p.p2 - w * r1;
    p.ePlusIn = p.ePlus + collar, p.eMinusIn = p.eMinus + collar;
    p.gPlus = p.p3 + w * p.r2, p.gMinus = p.p3 - w * p.r2;
    return p;
}

/// The outline: each side from the start port through the branch to the end port, the side of W first and the other
/// back, then the main ports' end lines. The inner lines: the branch port's circle where it points up, the collars'
/// joints and the axes. A single line is the axes, whichever is asked.
int AppendYSideCurves(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                      TComplexCurve& chain) {
    const YSidePoints p = ReadYSide(tee);
    const auto axes = [&](const ElementStyle& style) {
        chain.append(LineElement(p.p0, p.p3, style));
        chain.append(LineElement(p.p3, p.p2, style));
    };
    if (IsSingleLine(map)) {
        axes(styles.edge);
        return 1;
    }
    if (!inner) {
        AppendPath({p.sPlus, p.sPlusIn, p.gPlus, p.ePlusIn, p.ePlus}, styles.edge, chain);
        AppendPath({p.eMinus, p.eMinusIn, p.gMinus, p.sMinusIn, p.sMinus}, styles.edge, chain);
        chain.append(LineElement(p.sMinus, p.sPlus, styles.end));
        chain.append(LineElement(p.ePlus, p.eMinus, styles.end));
        return 1;
    }
    if (BranchPointsUp(tee)) {
        const AcGeVector3d along = p.d0 * p.r2;
        chain.append(ArcElement(p.gPlus, p.p3 - along, p.gMinus, styles.edge));
        chain.append(ArcElement(p.gMinus, p.p3 + along, p.gPlus, styles.edge));
    }
    chain.append(LineElement(p.sPlusIn, p.sMinusIn, styles.edge));
    chain.append(LineElement(p.ePlusIn, p.eMinusIn, styles.edge));
    if (ShowsCenterLine(map)) axes(styles.center);
    return 1;
}

/// The cover outline, from the start port's side against W round by the end port.
std::vector<AcGePoint3d> YSideOutline(const TeeShape& tee) {
    const YSidePoints p = ReadYSide(tee);
    return {p.sMinus, p.sMinusIn, p.gMinus, p.eMinusIn, p.eMinus, p.ePlus, p.ePlusIn, p.gPlus, p.sPlusIn, p.sPlus};
}

/// A round Y riser end-on, in the level of its branch port: the branch's sides B across its direction W and the same
/// moved in by the collar; the larger main port P of radius R, the smaller p of radius r, and the main port farther
/// from the branch, all laid into that level.
struct YEndPoints {
    AcGePoint3d p3, far;
    AcGeVector3d w, d2;
    AcGePoint3d bPlus, bMinus, bPlusIn, bMinusIn;
    AcGePoint3d large, small;
    double bigRadius = 0, smallRadius = 0;
};

YEndPoints ReadYEnd(const TeeShape& tee) {
    const AcGeVector3d z = GetUcsZAxis();
    YEndPoints p;
    p.p3 = tee.At(kBranchPort);
    p.d2 = tee.Out(kBranchPort);
    p.w = LeftOf(p.d2, z);
    const double r0 = tee.Port(kStartPort).width / 2, r1 = tee.Port(kEndPort).width / 2;
    const double r2 = tee.Port(kBranchPort).width / 2;
    const AcGePoint3d p0 = ProjectedOnPlane(tee.At(kStartPort), p.p3, z);
    const AcGePoint3d p2 = ProjectedOnPlane(tee.At(kEndPort), p.p3, z);
    p.bPlus = p.p3 + p.w * r2, p.bMinus = p.p3 - p.w * r2;
    p.bPlusIn = p.bPlus - p.d2 * tee.collar, p.bMinusIn = p.bMinus - p.d2 * tee.collar;
    // Of two main ports of one size, the end is both the larger and the smaller.
    p.large = r0 <= r1 ? p2 : p0, p.bigRadius = r0 <= r1 ? r1 : r0;
    p.small = r1 <= r0 ? p2 : p0, p.smallRadius = r1 <= r0 ? r1 : r0;
    p.far = p0.distanceTo(p.p3) > p2.distanceTo(p.p3) ? p0 : p2;
    return p;
}

/// The outline: the branch's collar and side on the side of W, the larger main port's half circle behind the branch,
/// the other side back to the port, then the port's end line. The inner lines: the same round the smaller main port,
/// the collar's joint, the smaller port's other half circle and the larger's, then the axis. A single line is the
/// axis from the far main port, whichever is asked.
int AppendYEndCurves(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                     TComplexCurve& chain) {
    const YEndPoints p = ReadYEnd(tee);
    if (IsSingleLine(map)) {
        chain.append(LineElement(p.far, p.p3, styles.edge));
        return 1;
    }
    const AcGePoint3d& center = inner ? p.small : p.large;
    const double radius = inner ? p.smallRadius : p.bigRadius;
    const AcGePoint3d plus = center + p.w * radius, minus = center - p.w * radius;
    AppendPath({p.bPlus, p.bPlusIn, plus}, styles.edge, chain);
    chain.append(ArcElement(plus, center - p.d2 * radius, minus, styles.edge));
    AppendPath({minus, p.bMinusIn, p.bMinus}, styles.edge, chain);
    if (!inner) {
        chain.append(LineElement(p.bMinus, p.bPlus, styles.end));
        return 1;
    }
    chain.append(LineElement(p.bMinusIn, p.bPlusIn, styles.edge));
    chain.append(ArcElement(minus, center + p.d2 * radius, plus, styles.edge));
    const AcGePoint3d bigPlus = p.large + p.w * p.bigRadius, bigMinus = p.large - p.w * p.bigRadius;
    chain.append(ArcElement(bigMinus, p.large + p.d2 * p.bigRadius, bigPlus, styles.edge));
    if (ShowsCenterLine(map)) chain.append(LineElement(p.far, p.p3, styles.center));
    return 1;
}

Contour YEnd(const TeeShape& tee) {
    const AcGeVector3d z = GetUcsZAxis();
    const AcGePoint3d& p3 = tee.At(kBranchPort);
    const AcGeVector3d d2 = tee.Out(kBranchPort);
    const AcGeVector3d w = LeftOf(d2, z);
    const double r0 = tee.Port(kStartPort).width / 2, r1 = tee.Port(kEndPort).width / 2;
    const double r2 = tee.Port(kBranchPort).width / 2;
    // The larger main port's half circle closes the outline behind the branch.
    const bool endLarger = r0 <= r1;
    const AcGePoint3d big = ProjectedOnPlane(tee.At(endLarger ? kEndPort : kStartPort), p3, z);
    const double radius = endLarger ? r1 : r0;
    Contour contour;
    AddOpening(contour, p3 - w * r2);
    AddWall(contour, p3 + w * r2);
    AddWall(contour, p3 + w * r2 - d2 * tee.collar);
    AddWall(contour, big + w * radius, big - d2 * radius);
    AddWall(contour, big - w * radius);
    AddWall(contour, p3 - w * r2 - d2 * tee.collar);
    return contour;
}

// The V: two legs that meet at a back corner, with the branch between them.

Contour VEnd(const TeeShape& tee, const TDbXDataMap& map) {
    const AcGeVector3d& n = tee.Normal();
    const AcGePoint3d& p3 = tee.At(kBranchPort);
    const double r2 = tee.Port(kBranchPort).width / 2;
    const double collar = map.Get(kSeam, kRoundVCollar);
    const AcGePoint3d top = p3 + n * r2, bottom = p3 - n * r2;
    const AcGeVector3d in = tee.Out(kBranchPort) * collar;
    const AcGePoint3d start = WithZ(tee.At(kStartPort), p3.z);
    const Ends rim = EndsOf(SectionSeen(start, tee.Port(kStartPort).width, tee.Out(kStartPort), -n, start));
    Contour contour;
    AddOpening(contour, top);
    AddWall(contour, bottom);
    AddWall(contour, bottom - in);
    AddWall(contour, rim.last);
    AddWall(contour, rim.middle);
    AddWall(contour, rim.first);
    AddWall(contour, top - in);
    return contour;
}

/// An upright V from the side, in the level of its branch port: the branch port across the normal (P+ and P−), and
/// each main leg's section seen from above, A and A' at the start bulging away from the end and towards it, B and B'
/// at the end bulging away from the start and towards it.
struct VSidePoints {
    AcGePoint3d p3, top, bottom;
    AcGeVector3d w;
    Section a, aIn, b, bIn;
};

VSidePoints ReadVSide(const TeeShape& tee) {
    const AcGeVector3d& n = tee.Normal();
    VSidePoints p;
    p.p3 = tee.At(kBranchPort);
    const double r2 = tee.Port(kBranchPort).width / 2;
    p.top = p.p3 + n * r2, p.bottom = p.p3 - n * r2;
    p.w = LeftOf(n, GetUcsZAxis()) * r2;
    const AcGePoint3d c1 = WithZ(tee.At(kStartPort), p.p3.z), c2 = WithZ(tee.At(kEndPort), p.p3.z);
    const AcGeVector3d apart = c1 - c2;
    const double d0 = tee.Port(kStartPort).width, d1 = tee.Port(kEndPort).width;
    p.a = SectionSeen(c1, d0, tee.Out(kStartPort), apart, c1);
    p.aIn = SectionSeen(c1, d0, tee.Out(kStartPort), -apart, c1);
    p.b = SectionSeen(c2, d1, tee.Out(kEndPort), -apart, c2);
    p.bIn = SectionSeen(c2, d1, tee.Out(kEndPort), apart, c2);
    return p;
}

/// A section's outline in its own order: lines between its stepped points; a leg that is not seen aslant shows the
/// line across it, or its half circle face-on.
void AppendSectionLines(const Section& section, const ElementStyle& style, TComplexCurve& chain) {
    const Points& p = section.points;
    if (section.view == SectionView::kFaceOn && p.size() == 3) {
        chain.append(ArcElement(p[0], p[1], p[2], style));
        return;
    }
    for (std::size_t k = 0; k + 1 < p.size(); ++k) chain.append(LineElement(p[k], p[k + 1], style));
}

/// The outline, in no width and on no layer: the branch port's circle where it points up, the four half sections A,
/// A', B', B, then the joins of A' and B to the branch port. The inner-line request draws nothing.
int AppendVSideCurves(const TeeShape& tee, bool inner, TComplexCurve& chain) {
    if (inner) return 1;
    const VSidePoints p = ReadVSide(tee);
    const ElementStyle plain{};
    if (BranchPointsUp(tee)) {
        chain.append(ArcElement(p.top, p.p3 + p.w, p.bottom, plain));
        chain.append(ArcElement(p.top, p.p3 - p.w, p.bottom, plain));
    }
    for (const Section* section : {&p.a, &p.aIn, &p.bIn, &p.b}) AppendSectionLines(*section, plain, chain);
    const Ends aIn = EndsOf(p.aIn), b = EndsOf(p.b);
    chain.append(LineElement(aIn.last, p.bottom, plain));
    chain.append(LineElement(aIn.first, p.top, plain));
    chain.append(LineElement(b.last, p.bottom, plain));
    chain.append(LineElement(b.first, p.top, plain));
    return 1;
}

/// The cover outline: from P+ back round the start leg's outer half to P−, then round the end leg's.
std::unique_ptr<AcDbPolyline> VSidePolyline(const TeeShape& tee) {
    const VSidePoints p = ReadVSide(tee);
    const Ends a = EndsOf(p.a), b = EndsOf(p.b);
    const Points outline = {p.top, a.last, a.middle, a.first, p.bottom, b.last, b.middle, b.first};
    return MakePolyline(outline, {p.p3, GetUcsZAxis()}, Closure::kClosed);
}

// The mitred round tee, end-on: the main run's circle and the branch leaving it.

/// The mitred riser's points at a level: the main run's circle (q0, q1 its centre, q2), the branch's collar end q3
/// and port q4, and where the branch's sides meet the circle.
struct MitredEndPoints {
    AcGePoint3d q0, q1, q2, q3, q4, a, b;
    /// The middle of the main run, whose level the cover lies in.
    AcGePoint3d middle;
};

std::optional<MitredEndPoints> MitredEndAt(const TeeShape& tee, const TDbXDataMap& map, bool atBranch) {
    const auto found = MitredRoundKeyPoints(map);
    if (!found) return std::nullopt;
    const Points& k = *found;
    const AcGeVector3d& n = tee.Normal();
    const double d0 = tee.Port(kStartPort).width, d2 = tee.Port(kBranchPort).width;
    const double r5 = d0 / 2, r9 = d2 / 2;
    const double z = atBranch ? k[7].z : (k[1].z + k[4].z) / 2;
    const auto atLevel = [&](const AcGePoint3d& p) { return WithZ(p, z); };
    MitredEndPoints p{atLevel(k[0]),       atLevel(k[1]), atLevel(k[2]), atLevel(k[16]), atLevel(k[7]), {}, {},
                      MidPoint(k[1], k[4])};
    p.a = p.q1 - n * r5;
    p.b = p.q1 + n * r5;
    if (d0 - d2 > kEqualDiameters) {
        if (auto at = CrossCircle(p.q3 - n * r9, (p.q1 - n * r5) - (p.q3 - n * r9), p.q1, r5)) p.a = *at;
        if (auto at = CrossCircle(p.q3 + n * r9, (p.q1 + n * r5) - (p.q3 + n * r9), p.q1, r5)) p.b = *at;
    }
    return p;
}

/// The branch port end-on at q4, the half that `cut` points to, seen along the UCS Z axis.
SectionView MitredEndPort(const TeeShape& tee, const MitredEndPoints& p, const AcGeVector3d& cut,
                          AcDbPolyline& outline) {
    return MakeRoundSectionPolyline(p.q4, tee.Port(kBranchPort).width, tee.storedOut[kBranchPort], GetUcsZAxis(),
                                    outline, cut);
}

/// The same for both requests, all edges: the branch's sides from its collar to the main run's circle, the side
/// against the normal first, the circle's near and far halves, then the branch port, which the branch's direction
/// cuts: a line edge-on, else its outline's points joined by lines.
int AppendMitredEndCurves(const TeeShape& tee, const TDbXDataMap& map, const ElementStyle& edge, TComplexCurve& chain) {
    const auto found = MitredEndAt(tee, map, true);
    if (!found) return 0;
    const MitredEndPoints& p = *found;
    const AcGeVector3d side = tee.Normal() * (tee.Port(kBranchPort).width / 2);
    chain.append(LineElement(p.q3 - side, p.a, edge));
    chain.append(LineElement(p.q3 + side, p.b, edge));
    chain.append(ArcElement(p.a, p.q0, p.b, edge));
    chain.append(ArcElement(p.a, p.q2, p.b, edge));
    AcDbPolyline port;
    if (MitredEndPort(tee, p, tee.storedOut[kBranchPort], port) == SectionView::kEdgeOn) {
        chain.append(LineElement(p.q4 + side, p.q4 - side, edge));
        return 1;
    }
    AcGePoint3dArray points;
    GetPolylineOutlinePoints(port, points);
    for (int i = 0; i + 1 < points.length(); ++i) chain.append(LineElement(points[i], points[i + 1], edge));
    return 1;
}

/// How near two ends must lie to be joined.
constexpr double kJoinReach = 0.001;

/// Takes the port's outline onto the cover from its end nearer `from`, the branch's side where the cover stands.
/// The outline lies a collar's length beyond the branch's sides, so it is carried over whole rather than joined end
/// to end: a joint within reach only would leave the port's half outline, which the tee draws, uncovered.
void AppendPortOutline(const AcDbPolyline& port, const AcGePoint3d& from, const PolylinePlane& plane,
                       AcDbPolyline& cover) {
    const int count = static_cast<int>(port.numVerts());
    if (count == 0) return;
    const bool backwards = VertexOf(port, count - 1).distanceTo(from) < VertexOf(port, 0).distanceTo(from);
    std::vector<PolylineVertex> vertices;
    for (int k = 0; k < count; ++k) {
        const int i = backwards ? count - 1 - k : k;
        const bool last = k + 1 == count;
        double bulge = 0.0;
        if (!last) port.getBulgeAt(backwards ? i - 1 : i, bulge);
        vertices.emplace_back(VertexOf(port, i), backwards ? -bulge : bulge);
    }
    AppendVertices(vertices, plane, cover);
}

/// The cover end-on, level with the middle of the main run: round the circle's near half from A to B, out along
/// the branch's side, across its port (the half away from the main run) and back along its other side.
std::unique_ptr<AcDbPolyline> MitredEndPolyline(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = MitredEndAt(tee, map, true);
    if (!found) return nullptr;
    const MitredEndPoints& p = *found;
    const AcGeVector3d side = tee.Normal() * (tee.Port(kBranchPort).width / 2);
    const PolylinePlane plane{p.middle, AcGeVector3d::kZAxis};
    auto cover = MakePolyline({{p.a, GetArcBulge(p.a, p.q0, p.b)}, p.b, p.q3 + side}, plane, Closure::kOpen);
    AcDbPolyline port;
    if (MitredEndPort(tee, p, p.q4 - p.q1, port) == SectionView::kEdgeOn) {
        const PolylineVertex across[] = {p.q4 + side, p.q4 - side};
        AppendVertices(across, plane, *cover);
    } else {
        // The outline and the cover lie in level planes, so their ends are compared from above.
        const AcGePoint3d end = p.q3 + side;
        const auto apart = [&end](const AcGePoint3d& q) { return AcGeVector2d(q.x - end.x, q.y - end.y).length(); };
        const int last = static_cast<int>(port.numVerts()) - 1;
        const bool meets = last >= 0 && std::min(apart(VertexOf(port, 0)), apart(VertexOf(port, last))) < kJoinReach;
        if (meets) {
            JoinPolylines(*cover, port);
        } else {
            AppendPortOutline(port, end, plane, *cover);
        }
    }
    const PolylineVertex back[] = {p.q3 - side};
    AppendVertices(back, plane, *cover);
    cover->setClosed(true);
    return cover;
}

/// The triangles from `center` over the arc from `from` through `through` to `to`, in whole steps and a last piece.
void AppendArcFan(const AcGePoint3d& center, const AcGePoint3d& from, const AcGePoint3d& through, const AcGePoint3d& to,
                  std::vector<Quad>& faces) {
    const AcGeCircArc3d arc(from, through, to);
    if (!arc.isValid()) return;
    const double stored = ContextValue(context::kMinDiffAng, kPi / 12);
    const double step = stored < 1e-6 ? kPi / 12 : stored;
    const bool clockwise = (through - from).crossProduct(to - from).dotProduct(GetUcsZAxis()) < 0;
    const int count = StepCount(arc.endAng() - arc.startAng(), step);
    AcGePoint3d previous = from;
    for (int i = 1; i <= count; ++i) {
        const AcGePoint3d next = Rotated(previous, clockwise ? -step : step, GetUcsZAxis(), center);
        faces.push_back({center, previous, next, center});
        previous = next;
    }
    faces.push_back({center, previous, to, center});
}

/// The mitred riser end-on, in the level of the middle of its main run.
std::vector<Quad> MitredEndFaces(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = MitredEndAt(tee, map, false);
    if (!found) return {};
    const MitredEndPoints& p = *found;
    const AcGeVector3d& n = tee.Normal();
    const double d2 = tee.Port(kBranchPort).width, r9 = d2 / 2;
    std::vector<Quad> faces;
    const Section port = SectionSeen(p.q4, d2, tee.storedOut[kBranchPort], p.q4 - p.q1, p.q4);
    if (port.view != SectionView::kEdgeOn) {
        for (std::size_t i = 0; i + 1 < port.points.size(); ++i) {
            faces.push_back({p.q4, port.points[i], port.points[i + 1], p.q4});
        }
    }
    faces.push_back({p.q3 - n * r9, p.a, p.b, p.q3 + n * r9});
    faces.push_back({p.q3 - n * r9, p.q4 - n * r9, p.q4 + n * r9, p.q3 + n * r9});
    // The piece of the circle that a narrower branch cuts off, closed on the centre.
    if (tee.Port(kStartPort).width - d2 > kEqualDiameters) faces.push_back({p.q1, p.a, p.b, p.q1});
    AppendArcFan(p.q1, p.b, p.q0, p.a, faces);
    return faces;
}

// The faces of the Y and the V from the side and end-on, over the points of their outlines.

using Faces = std::optional<std::vector<Quad>>;

/// A riser end-on: the branch port's section, the branch's band up to the main run's circle, the piece of the
/// circle that a narrower branch cuts off, and a fan over the rest of the circle.
Faces NormalEndFaces(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = ReadNormalEnd(tee, map);
    if (!found) return std::vector<Quad>{};
    const NormalEndPoints& p = *found;
    const AcGePoint3d meet0 = p.Meeting(-1).value_or(p.f1 - p.n * p.r0);
    const AcGePoint3d meet1 = p.Meeting(1).value_or(p.f1 + p.n * p.r0);
    std::vector<Quad> faces;
    if (p.port.view != SectionView::kEdgeOn) {
        for (std::size_t i = 0; i + 1 < p.port.points.size(); ++i) {
            faces.push_back({p.f3, p.port.points[i], p.port.points[i + 1], p.f3});
        }
    }
    faces.push_back({p.f3 - p.n * p.r2, meet0, meet1, p.f3 + p.n * p.r2});
    if (p.branch == NormalEndPoints::Branch::kNarrower) faces.push_back(Triangle(p.f1, meet0, meet1));
    // From the second meeting point round through the far side to the first.
    AppendArcFan(p.f1, meet1, p.f0, meet0, faces);
    return faces;
}

/// The start's collar, the start leg to the branch, the end leg from it and the end's collar.
Faces YSideFaces(const TeeShape& tee) {
    const YSidePoints p = ReadYSide(tee);
    return std::vector<Quad>{{p.sMinus, p.sMinusIn, p.sPlusIn, p.sPlus},
                             {p.sMinusIn, p.gMinus, p.gPlus, p.sPlusIn},
                             {p.gMinus, p.eMinusIn, p.ePlusIn, p.gPlus},
                             {p.eMinusIn, p.eMinus, p.ePlus, p.ePlusIn}};
}

Faces YEndFaces(const TeeShape& tee) {
    const Contour c = YEnd(tee);
    if (c.edges.size() != 6) return std::vector<Quad>{};
    // B−, B+, B+', P + W·R (the arc's start), P − W·R, B−'.
    const auto p = [&](int k) { return c.edges[k].from; };
    std::vector<Quad> faces = {{p(0), p(1), p(2), p(5)}, {p(5), p(2), p(3), p(4)}};
    // A fan over the larger main port's half circle, from P − W·R clockwise round through its far side.
    const AcGePoint3d center = MidPoint(p(3), p(4));
    const double stored = ContextValue(context::kMinDiffAng, kPi / 12);
    const int k = StepCount(kPi, stored < 1e-6 ? kPi / 12 : stored);
    const double angle = kPi / (k + 1);
    AcGePoint3d previous = p(4);
    for (int i = 1; i <= k + 1; ++i) {
        const AcGePoint3d next = Rotated(previous, -angle, GetUcsZAxis(), center);
        faces.push_back({center, next, previous, center});
        previous = next;
    }
    return faces;
}

Faces VEndFaces(const TeeShape& tee, const TDbXDataMap& map) {
    const Contour c = VEnd(tee, map);
    if (c.edges.size() != 7) return std::vector<Quad>{};
    // P+, P−, Q−, then the start section's last, middle and first points, Q+.
    const auto p = [&](int k) { return c.edges[k].from; };
    return std::vector<Quad>{{p(0), p(6), p(2), p(1)}, {p(0), p(5), p(3), p(1)}, {p(4), p(5), p(3), p(4)}};
}

Faces VSideFaces(const TeeShape& tee) {
    const VSidePoints p = ReadVSide(tee);
    const Ends a = EndsOf(p.a), b = EndsOf(p.b);
    return std::vector<Quad>{{a.middle, a.last, a.first, a.middle},
                             {b.middle, b.first, b.last, b.middle},
                             {a.last, p.top, p.bottom, a.first},
                             {b.first, p.top, p.bottom, b.last}};
}

bool IsNormalStyle(const TeeShape& tee) {
    return tee.Style() == TeeStyle::kNormal || tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted);
}

}  // namespace

namespace tee {

Contour RoundViewContour(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (!tee.IsRound() || !tee.HasStyle()) return {};
    if (IsNormalStyle(tee)) {
        switch (view) {
            case TeeView::kEnd: return NormalEnd(tee, map);
            case TeeView::kOblique: return NormalOblique(tee);
            default: return {};
        }
    }
    if (tee.Is(TeeStyle::kY)) return view == TeeView::kEnd ? YEnd(tee) : Contour{};
    if (tee.Is(TeeStyle::kV)) return view == TeeView::kEnd ? VEnd(tee, map) : Contour{};
    return {};
}

std::optional<int> AppendRoundViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map,
                                         const LineStyles& styles, bool inner, TComplexCurve& chain) {
    if (!tee.IsRound() || !tee.HasStyle()) return std::nullopt;
    if (IsNormalStyle(tee) && view == TeeView::kEnd) return AppendNormalEndCurves(tee, map, styles, chain);
    if (tee.Is(TeeStyle::kMitred) && view == TeeView::kEnd) return AppendMitredEndCurves(tee, map, styles.edge, chain);
    if (IsNormalStyle(tee) && view == TeeView::kSide) return AppendNormalSideCurves(tee, map, styles, chain);
    if (tee.Is(TeeStyle::kY) && view == TeeView::kSide) return AppendYSideCurves(tee, map, styles, inner, chain);
    if (tee.Is(TeeStyle::kY) && view == TeeView::kEnd) return AppendYEndCurves(tee, map, styles, inner, chain);
    if (tee.Is(TeeStyle::kV) && view == TeeView::kSide) return AppendVSideCurves(tee, inner, chain);
    return std::nullopt;
}

std::optional<std::unique_ptr<AcDbPolyline>> RoundViewPolyline(const TeeShape& tee, TeeView view,
                                                               const TDbXDataMap& map) {
    if (!tee.IsRound() || !tee.HasStyle()) return std::nullopt;
    if (tee.Is(TeeStyle::kMitred) && view == TeeView::kEnd) return MitredEndPolyline(tee, map);
    if (IsNormalStyle(tee) && view == TeeView::kSide) {
        const auto band = NormalSideBand(tee, map);
        if (!band) return nullptr;
        return MakePolyline(*band, {(*band)[0], AcGeVector3d::kZAxis}, Closure::kClosed);
    }
    if (tee.Is(TeeStyle::kY) && view == TeeView::kSide) {
        return MakePolyline(YSideOutline(tee), {tee.At(kStartPort), GetUcsZAxis()}, Closure::kClosed);
    }
    if (tee.Is(TeeStyle::kV) && view == TeeView::kSide) return VSidePolyline(tee);
    return std::nullopt;
}

std::optional<std::vector<Quad>> RoundViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (!tee.IsRound() || !tee.HasStyle()) return std::nullopt;
    if (tee.Is(TeeStyle::kMitred) && view == TeeView::kEnd) return MitredEndFaces(tee, map);
    if (tee.Is(TeeStyle::kV))
        return view == TeeView::kSide ? VSideFaces(tee) : view == TeeView::kEnd ? VEndFaces(tee, map) : std::nullopt;
    if (tee.Is(TeeStyle::kY))
        return view == TeeView::kSide ? YSideFaces(tee) : view == TeeView::kEnd ? YEndFaces(tee) : std::nullopt;
    if (!IsNormalStyle(tee)) return std::nullopt;
    if (view == TeeView::kEnd) return NormalEndFaces(tee, map);

    if (view == TeeView::kSide) {
        const auto band = NormalSideBand(tee, map);
        return band ? std::vector<Quad>{*band} : std::vector<Quad>{};
    }
    if (view == TeeView::kOblique) {
        // The main run's band and the branch's, as in plan.
        const auto k = ObliqueRoundKeyPoints(tee);
        if (!k) return std::vector<Quad>{};
        const Points& p = *k;
        return std::vector<Quad>{{p[0], p[2], p[3], p[5]}, {p[9], p[6], p[8], p[10]}};
    }
    return std::nullopt;
}

void AppendRoundViewInnerLines(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles,
                               TComplexCurve& chain) {
    const bool single = IsSingleLine(map);
    const ElementStyle& axis = single ? styles.edge : styles.center;
    // A Y draws its own lines from the side and end-on, and has no other view.
    if (tee.Is(TeeStyle::kY)) return;
    // A V standing upright has no inner lines: its axes would run through the legs' sections seen on edge.
    if (tee.Is(TeeStyle::kV) || tee.Is(TeeStyle::kMitred)) return;
    if (view == TeeView::kOblique) AppendPortOutlines(tee, map, true, styles.end, chain);
    if (view == TeeView::kOblique && (single || ShowsCenterLine(map))) {
        if (const auto k = ObliqueRoundKeyPoints(tee)) {
            for (const int from : {1, 7, 4}) chain.append(LineElement((*k)[from], (*k)[12], axis));
        }
    }
}

}  // namespace tee
