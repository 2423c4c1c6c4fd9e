/*
 * Draws what lies inside an elbow's plan outline by appending line and arc elements to the
 * caller's curve. AddInnerLines picks the route: flat elbows in the XY plane go to Flat90 or
 * Flat135, which work out centre line and boards from the ports, while the rest take a row of
 * segments from CenterOf once the keys from CenterKeys are present. The routes share a Lines
 * object that carries the shape, the map and the output. Flat90 asks the plan code for the outline
 * and reads it by element index, so reordering a ring's points there moves the lines here.
 */
#include "electrical/elbow/elbow_inner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/lines.h"
#include "core/text.h"
#include "core/vectors.h"
#include "electrical/common/corners.h"
#include "electrical/common/outlines.h"
#include "electrical/common/partitions.h"
#include "electrical/elbow/elbow_plan.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace elbow {
namespace {

using keys::kMid;
using P = AcGePoint3d;

/// The round corners of a reducing elbow meet its walls this far from the ports.
constexpr double kReducingArcInset = 50.0;

const ElementStyle kCenter{.marker = kCenterLineMarker};

// Holds references alone, so it must not outlive the shape, the map and the curve that
// AddInnerLines was given.
struct Lines {
    const ElbowShape& s;
    const TDbXDataMap& map;
    TComplexCurve& out;

    // A missing key reads as 0, so an elbow that says nothing of a centre line gets none.
    bool Centered() const { return map.Get(kHasCenterLine, 0) != 0; }
    void Line(const AcGePoint3d& from, const AcGePoint3d& to, const ElementStyle& style = kCenter) {
        out.append(LineElement(from, to, style));
    }
    void Arc(const AcGePoint3d& from, const AcGePoint3d& through, const AcGePoint3d& to,
             const ElementStyle& style = kCenter) {
        out.append(ArcElement(from, through, to, style));
    }
    /// The lines across the outline, as centre lines.
    void Tail(const Outline& outline) {
        // Elements below outline.edges are the contour and those from there on are the lines
        // across. Each is copied before its marker is set, so the outline itself stays as it was.
        for (int i = outline.edges; i < outline.curve.length(); ++i) {
            TDb::TCurveElement element = outline.curve[i];
            element.marker = kCenterLineMarker;
            out.append(element);
        }
    }
};

/// The boards of a flat elbow, each from its offset on one leg to its offset on the other.
struct FlatBoard {
    AcGePoint3d onFirst, onSecond;
    double offset;  ///< across the first leg
};

// Pairs the two offset lists by index, so lists of unequal length give no boards at all. Offsets
// count from a wall while p1 and p2 lie on the leg axes, hence the half width taken off: in a leg
// 300 wide, an offset of 100 puts the board 50 from the axis, on the side the partition direction
// points away from.
std::vector<FlatBoard> FlatBoards(const TDbXDataMap& map, const AcGePoint3d& p1, const AcGePoint3d& p2, double half1,
                                  double half2) {
    if (!ShowsPartitions(map)) return {};
    const AcGeVector3d first = UnitVector(map, kPartitionDirection), second = UnitVector(map, kPartitionDirection2);
    const std::vector<double> along1 = GetRealsFromXDataString(map, kPartitionData);
    const std::vector<double> along2 = GetRealsFromXDataString(map, kPartitionData2);
    if (along1.size() != along2.size()) return {};
    std::vector<FlatBoard> boards;
    for (std::size_t i = 0; i < along1.size(); ++i) {
        boards.push_back({p1 + first * (along1[i] - half1), p2 + second * (along2[i] - half2), along1[i]});
    }
    return boards;
}

// Here a runs from port 1 into "Mid" and b from there out to port 2. Centre line and boards split
// alike: a simple corner gets two lines that meet, a bevelled or round one gets a line, a link
// across the corner and another line. The outline of corner 4 has six edges, too few for the
// indexes used below, so it yields neither.
void Flat90(Lines& o) {
    const ElbowShape& s = o.s;
    if (!HasKeys(o.map, {kMid, keys::kMainBranch, kMinorBranch, kLength, kWidth})) return;
    const double B = s.width, L = s.length, angle = s.a.angleTo(-s.b);
    const bool reducing = s.reducing && HasKeys(o.map, {kMainWidth, kBranchWidth});
    const double w1 = reducing ? s.mainWidth : B, w2 = reducing ? s.branchWidth : B;
    const AcGePoint3d p1 = s.mid - s.a * (L - w1 / 2), p2 = s.mid + s.b * (L - w2 / 2);
    // The angle is in radians, so truncation splits at 1, about 57°: a right angle is 1.57 and
    // passes, 45° is 0.785 and counts as simple. No outline is built for a simple corner, so start
    // and middle must not be called then.
    const bool simple = std::trunc(angle) < 1 || s.corner == 0 || s.corner == 1;
    const bool doubleArc = s.reducing && s.corner == 3;
    const Outline outline = simple ? Outline() : FlatOutline(s, o.map);
    const auto start = [&](int i) { return outline.curve[i].start; };
    const auto middle = [&](int i) { return outline.curve[i].second; };

    if (o.Centered() && simple) {
        o.Line(p1, s.mid);
        o.Line(s.mid, p2);
    } else if (o.Centered() && outline.curve.length() > 6) {
        // In the eight-edge rings, elements 1 and 6 start on opposite walls where the first leg
        // ends, and 5 and 2 where the second does, so their midpoints lie on the axes. A reducing
        // round corner lists its edges otherwise, with 1 and 6 starting at the same inner point,
        // so its ends are measured from the ports.
        const AcGePoint3d c1 = doubleArc ? p1 + s.a * kReducingArcInset : MidPoint(start(1), start(6));
        const AcGePoint3d c2 = doubleArc ? p2 - s.b * kReducingArcInset : MidPoint(start(5), start(2));
        o.Line(p1, c1);
        if (s.corner == 3) {
            // A reducing elbow's centre line runs through the middle that its outline found for it.
            const AcGePoint3d through = s.reducing ? outline.centerArcPoint.value_or(o.map.Get(kCenterArcPoint, P()))
                                                   : ArcCornerPoint(c1, c2, s.mid, angle);
            o.Arc(c1, through, c2);
        } else {
            o.Line(c1, c2);
        }
        o.Line(c2, p2);
    }

    const ElementStyle board = PartitionLineStyle(o.map);
    // The half widths go in crosswise: the outline draws the first leg as wide as the branch width
    // and the second as wide as the main width, and the offsets have to count from those walls.
    const auto boards = FlatBoards(o.map, p1, p2, reducing ? w2 / 2 : B / 2, reducing ? w1 / 2 : B / 2);
    for (const FlatBoard& b : boards) {
        const auto corner = IntersectLines(b.onFirst, b.onSecond, s.a, s.b);
        if (simple) {
            if (!corner) continue;
            o.Line(*corner, b.onFirst, board);
            o.Line(*corner, b.onSecond, board);
            continue;
        }
        if (outline.curve.length() < 7) continue;
        // Where the board crosses the ends of the corner, on each leg.
        const AcGePoint3d firstEnd = doubleArc ? middle(0) : start(1), secondEnd = doubleArc ? middle(4) : start(5);
        // Element 6 starts on the inner wall, so the line from firstEnd to it spans the leg where
        // the corner begins, and the board is cut there. A reducing round corner takes the second
        // points of elements 0 and 4, because its elements 1 and 5 are the arcs laid from leg to
        // leg.
        const auto y1 = IntersectLines(firstEnd, b.onFirst, start(6) - firstEnd, s.a);
        const auto y2 = IntersectLines(start(2), b.onSecond, secondEnd - start(2), s.b);
        if (!y1 || !y2) continue;
        o.Line(b.onFirst, *y1, board);
        if (s.corner == 3) {
            AcGePoint3d through = ArcCornerPoint(*y1, *y2, s.mid, angle);
            if (s.reducing) {
                const AcGeVector3d N = s.LegNormal();
                // The lines square to each leg through the board's two ends cross at the centre of
                // its arc. The middle point lies from there towards the outer arc's middle, short
                // of it by the offset: 400 to the outer arc and an offset of 100 give 300. Without
                // a crossing, the point from ArcCornerPoint stays.
                const auto center = IntersectLines(*y2, *y1, N.crossProduct(s.b), -N.crossProduct(s.a));
                const AcGePoint3d outer = outline.cornerArcPoint.value_or(o.map.Get(kCornerArcPoint, P()));
                if (center) through = *center + Direction(*center, outer) * (center->distanceTo(outer) - b.offset);
            }
            o.Arc(*y1, through, *y2, board);
        } else {
            o.Line(*y1, *y2, board);
        }
        o.Line(*y2, b.onSecond, board);
    }
}

// Both a and b run out from "Mid" here, unlike in Flat90, so both ports lie at plus e. PlanOutline
// also asks for the main opening, so an elbow without that key has no centre line but still gets
// its boards.
void Flat135(Lines& o) {
    const ElbowShape& s = o.s;
    if (!HasKeys(o.map, {kMid, keys::kMainBranch, kMinorBranch, kLength, kWidth})) return;
    // With B 200 and L 300 the ports lie 41.4 + 300 = 341.4 from "Mid"; the first part is how far
    // along the leg the inner corner sits.
    const double B = s.width, e = kTan22 * B / 2 + s.length;
    const AcGePoint3d p1 = s.mid + s.a * e, p2 = s.mid + s.b * e;
    if (o.Centered()) {
        const Outline outline = PlanOutline(s, o.map);
        if (!outline.curve.isEmpty()) {
            o.Line(p1, s.mid);
            o.Line(s.mid, p2);
            o.Tail(outline);
        }
    }
    const ElementStyle board = PartitionLineStyle(o.map);
    for (const FlatBoard& b : FlatBoards(o.map, p1, p2, B / 2, B / 2)) {
        const auto corner = IntersectLines(b.onFirst, b.onSecond, s.a, s.b);
        if (!corner) continue;
        o.Line(b.onFirst, *corner, board);
        o.Line(b.onSecond, *corner, board);
    }
}

/// A segment of the centre line.
struct Segment {
    AcGePoint3d from, to;
};

/// The centre line of a family in a plane, when the legs are not flat: its segments and whether the outline's lines
/// across follow whatever the centre line is.
struct CenterRow {
    std::vector<Segment> segments;
    // When set, the segments too wait for PlanOutline to return something; when clear, the outline
    // is not asked for.
    bool tail = true;
    // Has an effect only together with tail.
    bool alwaysTail = false;
};

CenterRow CenterOf(const ElbowShape& s, LegPlane plane) {
    const AcGePoint3d& M = s.mid;
    const AcGeVector3d &a = s.a, &b = s.b, &n = s.n;
    const double L = s.length, H = s.height, B = s.width, t = kTan22, c = kSin45;
    const bool xy = plane == LegPlane::kXY, yz = plane == LegPlane::kYZ;
    switch (s.family) {
        case Family::kFlat90:
        case Family::kFlat135: return {{}, true, true};
        case Family::kUp90:
            if (xy) return {{{M - a * (L - H), M}, {M, M + b * (L - H)}}, false};
            return yz ? CenterRow{{{M, M + b * (L - H)}}} : CenterRow{{{M - a * (L - H), M}}};
        case Family::kUp135:
            if (xy) return {{}, true, true};
            return yz ? CenterRow{{{M, M - n * (c * L)}}} : CenterRow{{{M - a * L, M}, {M + a * (c * L), M}}};
        case Family::kDown90:
            if (xy) return {{{M + a * L, M}, {M, M + b * L}}, false};
            return yz ? CenterRow{{{M, M + b * L}, {M, M + a * L}}, false} : CenterRow{{{M + a * L, M}}, false};
        case Family::kDown135:
            if (xy) return {{}, true, true};
            return yz ? CenterRow{{{M, M + n * (c * (L + t * H))}}}
                      : CenterRow{{{M + a * (L + t * H), M}, {M, M - a * (c * (L + t * H))}}};
        case Family::kSideDown:
            if (yz) return {{}, true, true};
            return xy ? CenterRow{{{M + a * (s.length2 - H), M}}} : CenterRow{{{M + a * (s.length1 - B / 2), M}}};
        case Family::kSideUp:
            if (yz) return {{}, true, true};
            return {{{M + a * ((xy ? s.length2 : s.length1) - B / 2), M}}};
        case Family::kDownOutward:
            if (xy) return {{{M - a * (L - H), M}, {M, M + b * L}}};
            return yz ? CenterRow{{{M, M + b * L}}} : CenterRow{{{M - a * (L - H), M}}};
        case Family::kNone: break;
    }
    return {{}, false};
}

/// The keys without which a family draws no inner lines in a plane, when the legs are not flat.
std::vector<Key> CenterKeys(Family family, LegPlane plane) {
    // An empty list demands nothing, so the caller's check passes; rows without segments then rest
    // on the key check inside PlanOutline.
    const bool xy = plane == LegPlane::kXY, yz = plane == LegPlane::kYZ;
    using keys::kMainBranch;
    switch (family) {
        case Family::kUp90:
            if (xy) return {kMid, kMainBranch, kMinorBranch, kHeight, kLength};
            return {kMid, yz ? kMinorBranch : kMainBranch, kHeight, kLength};
        case Family::kUp135:
            if (xy) return {};
            return {kMid, yz ? kMainOpening : kMainBranch, kLength};
        case Family::kDown90:
            if (xy || yz) return {kMid, kMainBranch, kMinorBranch, kLength};
            return {kMid, kMainBranch, kLength};
        case Family::kDown135:
            if (xy) return {};
            return {kMid, yz ? kMainOpening : kMainBranch, kLength, kHeight};
        case Family::kSideDown:
            if (yz) return {};
            return xy ? std::vector<Key>{kMid, kMainBranch, kHeight, kLength2}
                      : std::vector<Key>{kMid, kMainBranch, kWidth, kLength1};
        case Family::kSideUp:
            if (yz) return {};
            return {kMid, kMainBranch, kWidth, xy ? kLength2 : kLength1};
        case Family::kDownOutward:
            if (xy) return {kMid, kMainBranch, kMinorBranch, kLength, kHeight};
            return {kMid, yz ? kMinorBranch : kMainBranch, kLength, kHeight};
        default: return {};
    }
}

/// The boards of a sloped elbow standing in the ZX plane, in plan: from each leg's end to "Mid", at each offset.
void SlopedBoards(Lines& o, const CenterRow& row) {
    const auto direction = o.map.Find<AcGeVector3d>(kPartitionDirection);
    if (!ShowsPartitions(o.map) || !direction || row.segments.size() != 2) return;
    const ElementStyle board = PartitionLineStyle(o.map);
    // The first segment starts at its far end in both families. The second runs to "Mid" in kUp135
    // and from it in kDown135, so whichever end is not "Mid" is taken.
    const AcGePoint3d ends[] = {row.segments[0].from,
                                row.segments[1].to == o.s.mid ? row.segments[1].from : row.segments[1].to};
    for (const double offset : PartitionOffsets(o.map, kPartitionData, o.map.Get(kWidth, 0.0))) {
        const AcGeVector3d shift = direction->normal() * offset;
        for (const AcGePoint3d& end : ends) o.Line(end + shift, o.s.mid + shift, board);
    }
}

}  // namespace

void AddInnerLines(const ElbowShape& s, const TDbXDataMap& map, TComplexCurve& lines) {
    if (!HasKeys(map, {keys::kMainBranch, kMinorBranch})) return;
    const LegPlane plane = PlanPlane(s);
    if (plane == LegPlane::kOblique) return;
    Lines o{s, map, lines};
    // These two check their own keys and leave before the table; the upright views of the same
    // families go on through it.
    if (plane == LegPlane::kXY && s.family == Family::kFlat90) return Flat90(o);
    if (plane == LegPlane::kXY && s.family == Family::kFlat135) return Flat135(o);

    const std::vector<Key> required = CenterKeys(s.family, plane);
    if (!std::ranges::all_of(required, [&](Key key) { return map.Has(key); })) return;
    const CenterRow row = CenterOf(s, plane);
    const bool centered = o.Centered();
    if (row.tail) {
        const Outline outline = PlanOutline(s, map);
        if (!outline.curve.isEmpty()) {
            if (centered) {
                for (const Segment& segment : row.segments) o.Line(segment.from, segment.to);
            }
            // Upright flat elbows, 135° elbows in XY and side elbows in YZ keep their lines across
            // even without a centre line.
            if (centered || row.alwaysTail) o.Tail(outline);
        }
    } else if (centered) {
        for (const Segment& segment : row.segments) o.Line(segment.from, segment.to);
    }
    const bool sloped = s.family == Family::kUp135 || s.family == Family::kDown135;
    // The boards do not depend on the centre line being shown: the row serves here for its end
    // points alone.
    if (sloped && plane == LegPlane::kZX) SlopedBoards(o, row);
}

}  // namespace elbow
