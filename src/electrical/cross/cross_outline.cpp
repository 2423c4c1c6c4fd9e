#include <algorithm>

#include "cad/geometry/line.h"
#include "cad/geometry/tolerance.h"
#include "core/vectors.h"
#include "electrical/common/corners.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/cross/cross_shape.h"

namespace tray::cross {
namespace {

/// The plan outline tells a slanted cross from a square one more loosely than the global tolerance, since its
/// directions are often typed in with few decimals.
constexpr double kSlantTolerance = 0.001;

struct Frame {
    AcGePoint3d mid;
    double half = 0;       ///< from the centre to each port
    double halfWidth = 0;  ///< of an arm that does not reduce
    double height = 0;
    AcGeVector3d normal;  ///< as stored
};

Frame ReadFrame(const TDbXDataMap& map) {
    return {map.Get(keys::kMid, AcGePoint3d()), map.Get(kLength, 0.0) / 2, map.Get(kWidth, 0.0) / 2,
            map.Get(kHeight, 0.0), map.Get(keys::kNormal, AcGeVector3d())};
}

/// The widths at ports 1 to 4, for a reducing cross. One that is unset takes its default, which is stored: port 1 the
/// main width, port 3 the branch width, and port 2 and port 4 those of the port across from them.
std::array<double, 4> ArmWidths(TDbXDataMap& map) {
    std::array<double, 4> stored;
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = map.Get(kArmWidth[i], 0.0);
    const auto fill = [&](std::size_t arm, double fallback) {
        if (stored[arm] != 0) return;
        stored[arm] = fallback;
        map.SetAt(kArmWidth[arm], fallback);
    };
    fill(0, map.Get(kMainWidth, 0.0));
    fill(1, map.Get(kBranchWidth, 0.0));
    fill(2, stored[0]);
    fill(3, stored[1]);
    // Keyed "db1" to "db4", these are the widths at ports 1, 3, 2 and 4.
    return {stored[0], stored[2], stored[1], stored[3]};
}

/// Half the width of each arm, by port.
std::array<double, 4> HalfWidths(TDbXDataMap& map, double halfWidth) {
    if (map.Get(kReducing, 0) == 0) return {halfWidth, halfWidth, halfWidth, halfWidth};
    std::array<double, 4> halves = ArmWidths(map);
    for (double& half : halves) half /= 2;
    return halves;
}

AcGePoint3d Meeting(const AcGePoint3d& a, const AcGeVector3d& along, const AcGePoint3d& b, const AcGeVector3d& other) {
    AcGePoint3d point;
    // Sides that never meet belong to an arm of no width; its side point stands for the corner.
    return AcGeLine3d(a, along).intersectWith(AcGeLine3d(b, other), point) ? point : a;
}

void TurnIntoArc(TComplexCurve& chain, int index, const AcGePoint3d& onArc) {
    TDb::TCurveElement& element = chain.atByRef(index);
    element.second = onArc;
}

constexpr std::array kCornerArcs = {2, 6, 10, 14};

}  // namespace

bool IsLevel(const TDbXDataMap& map) {
    const int code = map.Get(kCrossKind, 0);
    return code == static_cast<int>(CrossCode::kLevel) || code == static_cast<int>(CrossCode::kLevelToo);
}

bool IsVertical(const TDbXDataMap& map) {
    return map.Get(kCrossKind, 0) == static_cast<int>(CrossCode::kVertical);
}

View ViewOf(const TDbXDataMap& map) {
    if (IsVertical(map)) return View::kVertical;
    if (!IsLevel(map)) return View::kNone;
    return map.Get(keys::kNormal, AcGeVector3d()).isParallelTo(AcGeVector3d::kZAxis) ? View::kPlan : View::kEdgeOn;
}

bool HasStoredMinorAxis(const TDbXDataMap& map) {
    return map.Get(kInclineFit, 0) != 0;
}

AcGeVector3d MinorAxis(const TDbXDataMap& map, const AcGeVector3d& main, const AcGeVector3d& normal) {
    if (HasStoredMinorAxis(map)) return UnitVector(map, kMinorBranch);
    return LeftOf(main, normal);
}

bool IsInclined(const AcGeVector3d& main, const AcGeVector3d& minor, double tolerance) {
    // A minor branch that was never stored leaves the cross square.
    const AcGeTol tol(tolerance);
    return !minor.isZeroLength() && !main.isParallelTo(minor, tol) && !main.isPerpendicularTo(minor, tol);
}

bool IsDrawnInclined(const TDbXDataMap& map) {
    return IsInclined(UnitVector(map, kMainDirection), UnitVector(map, kMinorBranch), kSlantTolerance);
}

std::optional<CrossPorts> ReadPorts(const TDbXDataMap& map) {
    if (!HasKeys(map, {keys::kMid, kLength, keys::kNormal})) return std::nullopt;
    const Frame frame = ReadFrame(map);
    const double h = frame.half;
    if (IsVertical(map)) {
        const AcGeVector3d across = UnitVector(map, kMainOpening);
        const AcGeVector3d along = UnitVector(map, kMinorOpening);
        const double lift = frame.height / 2;
        return CrossPorts{{frame.mid - along * h - across * lift, frame.mid + along * h - across * lift,
                           frame.mid - across * h - along * lift, frame.mid + across * h - along * lift},
                          frame.mid - (across + along) * lift};
    }
    if (!IsLevel(map)) return std::nullopt;
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    // The minor ports lie on the arms that the outline and the body draw, whichever way the normal points.
    const AcGeVector3d v = MinorAxis(map, u, frame.normal);
    return CrossPorts{{frame.mid - u * h, frame.mid + u * h, frame.mid + v * h, frame.mid - v * h}, frame.mid};
}

int MakeOutline(TDbXDataMap& map, Corner corner, int color, TComplexCurve& chain) {
    switch (ViewOf(map)) {
        case View::kPlan: return MakePlanOutline(map, corner, chain);
        case View::kEdgeOn: return MakeEdgeOnOutline(map, chain);
        case View::kVertical: return MakeVerticalOutline(map, color, chain);
        case View::kNone: break;
    }
    return 0;
}

int MakePlanOutline(TDbXDataMap& map, Corner corner, TComplexCurve& chain) {
    const Frame frame = ReadFrame(map);
    const AcGePoint3d mid = frame.mid;
    const double h = frame.half;
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    const bool reducing = map.Get(kReducing, 0) != 0;
    const std::array<double, 4> e = HalfWidths(map, frame.halfWidth);
    if (IsDrawnInclined(map)) return MakeInclinedOutline(map, corner, chain);

    const AcGeVector3d v = LeftOf(u, frame.normal);
    map.SetAt(kMinorBranch, v);
    const std::array<AcGePoint3d, 4> ends = {mid - u * h, mid + u * h, mid + v * h, mid - v * h};
    StoreConnectPoints(ends, map);

    // Clockwise seen from the normal, from the left of the end of arm 3. Arms 1 to 4 lie at ports 1 to 4.
    const double w = (h - (reducing ? e[0] : frame.halfWidth)) / 2;
    std::array<AcGePoint3d, 16> t;
    t[0] = ends[2] - u * e[2];
    t[1] = ends[2] + u * e[2];
    t[2] = t[1] - v * w;
    t[4] = ends[1] + v * e[1];
    t[3] = t[4] - u * w;
    t[5] = ends[1] - v * e[1];
    t[6] = t[5] - u * w;
    t[8] = ends[3] + u * e[3];
    t[7] = t[8] + v * w;
    t[9] = ends[3] - u * e[3];
    t[10] = t[9] + v * w;
    t[12] = ends[0] - v * e[0];
    t[11] = t[12] + u * w;
    t[13] = ends[0] + v * e[0];
    t[14] = t[13] + u * w;
    t[15] = t[0] - v * w;

    if (corner == Corner::kSquare) {
        const double d = h - frame.halfWidth;
        const std::array square = {t[0], t[1], t[1] - v * d, t[4],  t[5],  t[5] - u * d,
                                   t[8], t[9], t[9] + v * d, t[12], t[13], t[13] + u * d};
        AppendRing(square, {}, chain);
        return static_cast<int>(square.size());
    }
    if (!IsRound(corner)) {
        AppendRing(t, {}, chain);
        return static_cast<int>(t.size());
    }

    // The inside corners, where the sides of neighbouring arms meet.
    const std::array<AcGePoint3d, 4> inside = {mid + u * e[2] + v * e[1], mid + u * e[3] - v * e[1],
                                               mid - u * e[3] - v * e[0], mid - u * e[2] + v * e[0]};
    if (reducing) {
        const auto reach = [](const AcGePoint3d& corner, const AcGePoint3d& a, const AcGePoint3d& b) {
            return std::min(corner.distanceTo(a), corner.distanceTo(b)) / 2;
        };
        const double s1 = reach(inside[0], t[1], t[4]), s2 = reach(inside[1], t[5], t[8]);
        const double s3 = reach(inside[2], t[9], t[12]), s4 = reach(inside[3], t[13], t[0]);
        t[2] = inside[0] + v * s1;
        t[3] = inside[0] + u * s1;
        t[6] = inside[1] + u * s2;
        t[7] = inside[1] - v * s2;
        t[10] = inside[2] - v * s3;
        t[11] = inside[2] - u * s3;
        t[14] = inside[3] - u * s4;
        t[15] = inside[3] + v * s4;
    }
    const int first = chain.length();
    AppendRing(t, {}, chain);
    for (std::size_t k = 0; k < kCornerArcs.size(); ++k) {
        const TDb::TCurveElement chord = chain[first + kCornerArcs[k]];
        TurnIntoArc(chain, first + kCornerArcs[k],
                    reducing ? ArcCornerPoint(chord.end, chord.start, inside[k], kHalfPi)
                             : ArcMidPoint(chord.start, chord.end, mid));
    }
    return static_cast<int>(t.size());
}

int MakeInclinedOutline(TDbXDataMap& map, Corner corner, TComplexCurve& chain) {
    const Frame frame = ReadFrame(map);
    const AcGePoint3d mid = frame.mid;
    const double h = frame.half;
    const std::array<double, 4> e = HalfWidths(map, frame.halfWidth);
    const AcGeVector3d n = frame.normal.normal();
    const AcGeVector3d m = UnitVector(map, kMinorBranch);
    AcGeVector3d a = UnitVector(map, kMainBranch);
    // Of the two senses of the main branch, the one that the minor branch reaches turning counter-clockwise.
    const double angle = a.angleTo(m);
    AcGeVector3d turned = Rotated(m, angle, n).normal();
    if (!turned.isParallelTo(a)) turned = Rotated(m, kPi - angle, n).normal();
    a = turned;

    const std::array<AcGePoint3d, 4> ends = {mid + a * h, mid - a * h, mid + m * h, mid - m * h};
    StoreConnectPoints(ends, map);
    const AcGeVector3d aSide = LeftOf(a, n);
    const AcGeVector3d mSide = LeftOf(m, n);

    // Clockwise from the end of arm 1; every third point is an inside corner.
    std::array<AcGePoint3d, 12> r;
    r[0] = ends[0] + aSide * e[0];
    r[1] = ends[0] - aSide * e[0];
    r[3] = ends[2] + mSide * e[2];
    r[4] = ends[2] - mSide * e[2];
    r[6] = ends[1] - aSide * e[1];
    r[7] = ends[1] + aSide * e[1];
    r[9] = ends[3] - mSide * e[3];
    r[10] = ends[3] + mSide * e[3];
    r[2] = Meeting(r[1], a, r[3], m);
    r[5] = Meeting(r[4], m, r[6], a);
    r[8] = Meeting(r[9], m, r[7], a);
    r[11] = Meeting(r[10], m, r[0], a);

    if (corner == Corner::kChamfered || corner == Corner{2}) {
        AppendRing(r, {}, chain);
        return static_cast<int>(r.size());
    }
    if (!IsRound(corner)) return 0;
    // Each arm's end, its side up to the rounding, the rounding and the next arm's side.
    for (std::size_t k = 2; k < r.size(); k += 3) {
        const AcGePoint3d& before = r[k - 1];
        const AcGePoint3d& after = r[(k + 1) % r.size()];
        const TDb::TCurveElement arc = RoundedCorner(before, r[k], after);
        chain.append(LineElement(r[k - 2], before));
        chain.append(LineElement(before, arc.start));
        chain.append(arc);
        chain.append(LineElement(arc.end, after));
    }
    return 16;
}

int MakeEdgeOnOutline(const TDbXDataMap& map, TComplexCurve& chain) {
    const Frame frame = ReadFrame(map);
    const AcGePoint3d mid = frame.mid;
    const double h = frame.half, b = frame.halfWidth;
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    // Seen edge-on, the walls rise across the main axis, along the normal.
    const AcGeVector3d rise = frame.normal.normal() * frame.height;
    const double g = h - (h - b) / 2;

    const AcGePoint3d q0 = mid - u * b + rise, q1 = mid - u * h + rise, q2 = mid - u * h, q3 = mid + u * h,
                      q4 = mid + u * h + rise, q5 = mid + u * b + rise;
    AppendPath({q0, q1, q2, q3, q4, q5}, {}, chain);
    // Where the chamfers start, the sides of the minor arm and its cover.
    chain.append(LineElement(mid - u * g + rise, mid - u * g));
    chain.append(LineElement(mid + u * g + rise, mid + u * g));
    chain.append(LineElement(mid - u * b, q0));
    chain.append(LineElement(mid + u * b, q5));
    if (map.Get(kCover, 0) == 1) chain.append(LineElement(q0, q5));
    return 5;
}

int MakeVerticalOutline(const TDbXDataMap& map, int color, TComplexCurve& chain) {
    const Frame frame = ReadFrame(map);
    const double h = frame.half, b = frame.halfWidth;
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    const AcGeVector3d v = LeftOf(u, AcGeVector3d::kZAxis);
    const double q = (2 * h - frame.height) / 4;
    // Across the arms at their ends, where the chamfers start, and at the middle arms' sides.
    const std::array<double, 6> stations = {-h, -h + q, -frame.height / 2, frame.height / 2, h - q, h};
    const AcGePoint3d corner = frame.mid - v * b;
    const ElementStyle style{.color = static_cast<std::uint32_t>(color)};
    for (const double at : stations) chain.append(LineElement(corner + u * at, corner + u * at + v * (2 * b), style));
    chain.append(LineElement(corner - u * h, corner + u * h, style));
    chain.append(LineElement(corner - u * h + v * (2 * b), corner + u * h + v * (2 * b), style));
    return 8;
}

void MakePlanCentreLines(const TDbXDataMap& map, TComplexCurve& chain) {
    if (!HasKeys(map, {keys::kMid, kLength, kMainDirection, kWidth, keys::kNormal})) return;
    const Frame frame = ReadFrame(map);
    const AcGeVector3d u = UnitVector(map, kMainDirection);
    const AcGeVector3d stored = UnitVector(map, kMinorBranch);
    const AcGeVector3d d = IsInclined(u, stored, AcGeContext::gTol.equalVector()) ? stored : LeftOf(u, frame.normal);
    chain.append(LineElement(frame.mid - u * frame.half, frame.mid + u * frame.half, CenterLineStyle(map)));
    chain.append(LineElement(frame.mid + d * frame.half, frame.mid - d * frame.half, CenterLineStyle(map)));
}

void MakeEdgeOnInnerLines(const TDbXDataMap& map, TComplexCurve& chain) {
    TComplexCurve outline;
    const int count = MakeEdgeOnOutline(map, outline);
    for (int i = count; i < outline.length(); ++i) {
        TDb::TCurveElement line = outline[i];
        line.marker = kCenterLineMarker;
        chain.append(line);
    }
}

void MakeVerticalCentreLines(const TDbXDataMap& map, TComplexCurve& chain) {
    const Frame frame = ReadFrame(map);
    const AcGeVector3d across = UnitVector(map, kMainOpening);
    const AcGeVector3d along = UnitVector(map, kMinorOpening);
    const double lift = frame.height / 2;
    const ElementStyle style = CenterLineStyle(map);
    chain.append(LineElement(frame.mid - along * frame.half - across * lift,
                             frame.mid + along * frame.half - across * lift, style));
    chain.append(LineElement(frame.mid - across * frame.half - along * lift,
                             frame.mid + across * frame.half - along * lift, style));
}

void MakeInnerLines(const TDbXDataMap& map, TComplexCurve& chain) {
    switch (ViewOf(map)) {
        case View::kPlan: return MakePlanCentreLines(map, chain);
        case View::kEdgeOn: return MakeEdgeOnInnerLines(map, chain);
        case View::kVertical: return MakeVerticalCentreLines(map, chain);
        case View::kNone: return;
    }
}

}  // namespace tray::cross
