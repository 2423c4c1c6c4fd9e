/*
 * Turns an elbow's stored parameters into geometry: a tube mesh, end caps, a bounding box, two
 * height extremes and envelope outlines. Each public function reads the parameters afresh from the
 * map, so calls share no state. For the mesh, Body picks a builder by style family and section,
 * the builder lays cross-section rows from the start port to the end port, and MeshOf joins them
 * into one grid. The grid needs rows of equal length that begin at the same spot of the section
 * and run round it the same way. A style or bend that cannot be built gives an empty mesh, not an
 * error.
 */
#include "hvac/fitting/elbow/elbow_body.h"

#include <algorithm>

#include "cad/database/extents.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/fitting/elbow/elbow_rings.h"
#include "hvac/fitting/elbow/elbow_shape.h"
#include "kernel/shapes.h"
#include "kernel/xdata_map.h"

namespace elbow {

namespace {

/// A step that reaches the end of an arc to within this share of it has reached it.
constexpr double kArcEndSlack = 1e-10;

// Full sizes, not halves. The builders divide by two for a half size and divide the sum of both
// ends by four for half the mean.
struct RectSizes {
    double startWidth, endWidth, startHeight, endHeight;
};

// The end width has its own fallback of 150 and does not follow the start width, while the end
// height goes through EndHeightOrStart with 50 as the last resort.
RectSizes ReadRectSizes(const ElbowParams& params) {
    return {params.StartWidth(150.0), params.endWidth.value_or(150.0), params.startHeight.value_or(50.0),
            params.EndHeightOrStart(50.0)};
}

/// A section's corners (+r, +p), (+r, −p), (−r, −p), (−r, +p) and the first again.
std::vector<AcGePoint3d> Section(const AcGePoint3d& center, double halfWidth, const AcGeVector3d& radial,
                                 double halfHeight, const AcGeVector3d& up) {
    // Four corners become five points, so a mesh row closes on itself. The rows written out by
    // hand in Sharp follow the same corner order.
    const Quad corners = RectangleAbout(center, radial * halfWidth, up * halfHeight);
    return {corners[0], corners[1], corners[2], corners[3], corners[0]};
}

// Lays the rows end to end and takes the column count from the first one alone, so all rows must
// be equally long. Eleven rows of five points give 55 vertices, and point c of row r sits at index
// 5r + c.
Mesh MeshOf(const std::vector<std::vector<AcGePoint3d>>& rows) {
    Mesh mesh;
    if (rows.empty()) return mesh;
    mesh.columns = static_cast<int>(rows.front().size());
    for (const auto& row : rows) mesh.vertices.insert(mesh.vertices.end(), row.begin(), row.end());
    return mesh;
}

/// The frame of a rectangular body: legs, the height and the outward radials at both ends.
struct RectFrame {
    // All five are unit vectors. The legs point from the corner out to the ports, and the radials
    // point away from the inside of the bend.
    AcGeVector3d startLeg, endLeg, up, startOut, endOut;
};

// With the start leg along +x and the end leg along +y, `up` is +z, `startOut` is −y and `endOut`
// is −x: each radial points away from the other leg.
RectFrame FrameOf(const ElbowParams& params) {
    RectFrame frame;
    frame.startLeg = (params.start - params.corner).normal();
    frame.endLeg = (params.end - params.endCorner).normal();
    // Legs in one line make this product zero and leave no height direction. Nothing is reported
    // from here: Sharp tests the bend before it asks for a frame, RectArc afterwards.
    const AcGeVector3d across = frame.startLeg.crossProduct(frame.endLeg);
    frame.up = across.normal();
    // The two turns have opposite signs because the inside of the bend lies on opposite sides of
    // the two legs.
    frame.startOut = Rotated(frame.startLeg, -kHalfPi, across).normal();
    frame.endOut = Rotated(frame.endLeg, kHalfPi, across).normal();
    return frame;
}

/// The arc's start, middle and end on the centre line, each leg pulled back from its port by the stub.
struct CenterArcPoints {
    AcGePoint3d start, middle, end, center;
};

// Finds the centre where the perpendiculars at the two pulled-back points cross. With the corner
// at (0, 0), ports at (300, 0) and (0, 300) and a stub of 50, the arc runs from (250, 0) to (0,
// 250) about (250, 250) with radius 250, and its middle is near (73, 73).
std::optional<CenterArcPoints> ArcMidPoint(const ElbowParams& params, const AcGePoint3d& endCorner, double stub) {
    // The legs may end in two separate corners; the point halfway between them then stands for the
    // corner. Segmented passes the same corner twice.
    const AcGePoint3d middle = Midpoint(params.corner, endCorner);
    const AcGePoint3d start = params.start - (params.start - params.corner).normal() * stub;
    const AcGePoint3d end = params.end - (params.end - endCorner).normal() * stub;
    AcGeVector3d a = start - middle, c = end - middle;
    const AcGeVector3d normal = a.crossProduct(c);
    // Turned a quarter within the plane of the bend, the two directions become the radii at the
    // arc's ends.
    a = Rotated(a, kHalfPi, normal);
    c = Rotated(c, kHalfPi, normal);
    const auto center = IntersectLines(start, a, end, c);
    // Parallel radii do not cross, and legs in one line have no normal. Either way there is no
    // arc.
    if (!center || normal.isZeroLength()) return std::nullopt;
    // The radius is measured from the start point, and the middle is set at that distance on the
    // line from the centre to the corner.
    const double radius = start.distanceTo(*center);
    return CenterArcPoints{start, *center + (middle - *center).normal() * radius, end, *center};
}

/// Turns `from` round the arc through the three points by `angle`; at and beyond its end, the end.
class GuideArc {
public:
    // The end point is kept beside the arc so that At can return it exactly instead of a rotated
    // approximation.
    GuideArc(const AcGePoint3d& start, const AcGePoint3d& middle, const AcGePoint3d& end)
        : arc_(start, middle, end), start_(start), end_(end) {}
    // For a sweep of 90° and steps of 45°, the first step gives a point halfway, the second gives
    // the end, and each later one gives the end again.
    AcGePoint3d At(double angle) const {
        const double sweep = arc_.sweep();
        // Points that define no arc also give the end at once. The relative slack catches a step
        // that falls just short of the sweep through rounding, which would otherwise add a sliver
        // before the end.
        if (!arc_.isValid() || angle > sweep || std::abs(angle / sweep - 1) < kArcEndSlack) return end_;
        return Rotated(start_, angle, arc_.normal(), arc_.center());
    }

private:
    AcGeCircArc3d arc_;
    AcGePoint3d start_, end_;
};

class Body {
public:
    // The angular step is read once here, so all rows of one mesh are cut with the same
    // coarseness.
    explicit Body(const TDbXDataMap& map) : params_(ElbowParams::Read(map)), step_(GetMinDiffAng()) {}

    // Only the arc family looks at the section code: 0 is rectangular, 1 is round, and any other
    // code gives an empty mesh. The other families imply their section, round for the segmented
    // one and rectangular for the sharp ones.
    Mesh Build() const {
        const auto style = params_.Style();
        if (!style) return {};
        switch (style->family) {
            case ElbowFamily::kArc:
                if (params_.SectionCode() == 0) return RectArc();
                return params_.SectionCode() == 1 ? RoundArc() : Mesh{};
            case ElbowFamily::kSegmented: return Segmented();
            case ElbowFamily::kInnerBevel: return Sharp(ElbowFamily::kInnerBevel);
            case ElbowFamily::kInnerArc: return Sharp(ElbowFamily::kInnerArc);
            case ElbowFamily::kRightAngle: return Sharp(ElbowFamily::kRightAngle);
        }
        return {};
    }

private:
    // Counts the steps of a whole turn, not of the bend, so the number of rows does not depend on
    // the bend angle.
    int ArcSteps() const { return StepCount(kTwoPi, step_); }

    // The piece count has to be known before the rings can be made, and either step may fail,
    // which leaves the mesh empty.
    Mesh RoundArc() const {
        const double startDiameter = params_.StartWidth(150.0);
        const double endDiameter = params_.EndWidthOrStart(150.0);
        const auto pieces = RoundPieces(params_, startDiameter, endDiameter, step_);
        if (!pieces) return {};
        const auto rings = MakeRoundRings(params_, startDiameter, endDiameter, *pieces);
        return rings ? MeshOf(rings->rings) : Mesh{};
    }

    // Sweeps the four corners of the section along four arcs, each fitted through that corner at
    // the start, the middle and the end of the bend. This lets width and height change smoothly
    // between unequal ports.
    Mesh RectArc() const {
        const RectSizes size = ReadRectSizes(params_);
        const double stub = StubLength(params_, size.startWidth, size.endWidth);
        const RectFrame frame = FrameOf(params_);
        const AcGePoint3d middle = Midpoint(params_.corner, params_.endCorner);
        // Measured on the start leg and used for both, so the two stub points lie equally far from
        // their corners. A start leg of 300 with a stub of 50 puts both at 250.
        const double setBack = params_.corner.distanceTo(params_.start) - stub;
        const AcGePoint3d startStub = params_.corner + frame.startLeg * setBack;
        const AcGePoint3d endStub = params_.endCorner + frame.endLeg * setBack;
        // From here to the centre the steps match ArcMidPoint, but they start from the stub points
        // set by the shared set-back.
        AcGeVector3d a = startStub - middle, c = endStub - middle;
        const AcGeVector3d normal = a.crossProduct(c).normal();
        a = Rotated(a, kHalfPi, normal);
        c = Rotated(c, kHalfPi, normal);
        AcGePoint3d center;
        // The zero test comes first, so no intersection is tried with directions that mean
        // nothing.
        if (normal.isZeroLength() || !AcGeLine3d(startStub, a).intersectWith(AcGeLine3d(endStub, c), center)) {
            return {};
        }
        const double radius = center.distanceTo(startStub);
        // With the radials −x for the end and −y for the start this gives +z, the same direction
        // as the frame's own `up`.
        const AcGeVector3d up = frame.endOut.crossProduct(frame.startOut).normal();
        const AcGeVector3d towardsMiddle = (middle - center).normal();
        const AcGePoint3d arcMiddle = center + towardsMiddle * radius;

        // These three sections are control sections for the guides; the middle one is not itself a
        // row of the mesh.
        const auto startRow = Section(startStub, size.startWidth / 2, frame.startOut, size.startHeight / 2, up);
        // A quarter of the sum is half the mean: widths 200 and 100 give a half width of 75 in the
        // middle of the bend.
        const auto middleRow = Section(arcMiddle, (size.startWidth + size.endWidth) / 4, towardsMiddle,
                                       (size.startHeight + size.endHeight) / 4, up);
        const auto endRow = Section(endStub, size.endWidth / 2, frame.endOut, size.endHeight / 2, up);
        std::vector<GuideArc> guides;
        // Four guides are enough, since the fifth point of a section is its first corner again.
        for (int k = 0; k < 4; ++k) guides.emplace_back(startRow[k], middleRow[k], endRow[k]);

        std::vector<std::vector<AcGePoint3d>> rows = {
            Section(params_.start, size.startWidth / 2, frame.startOut, size.startHeight / 2, up), startRow};
        // As many steps as a whole turn has, whatever the bend: rows past its end repeat the end section.
        for (int j = 1; j < ArcSteps(); ++j) {
            std::vector<AcGePoint3d> row;
            for (int k = 0; k < 4; ++k) row.push_back(guides[k].At(step_ * j));
            // Closes the row to five points, as Section does for the others.
            row.push_back(row.front());
            rows.push_back(row);
        }
        // The exact end section is added as the last row of the arc, so the straight piece starts
        // from it even if the guides have not reached their ends.
        rows.push_back(endRow);
        rows.push_back(Section(params_.end, size.endWidth / 2, frame.endOut, size.endHeight / 2, up));
        return MeshOf(rows);
    }

    // Builds the three styles whose outer wall keeps a sharp corner. They share the two sections
    // at each end and differ only in the rows between them, where the outer edge stays fixed and
    // the inner edge is a point, a bevel or an arc.
    Mesh Sharp(ElbowFamily family) const {
        const RectSizes size = ReadRectSizes(params_);
        const double stub = StubLength(params_, size.startWidth, size.endWidth);
        const auto arc = ArcMidPoint(params_, params_.endCorner, stub);
        if (!arc) return {};  // legs that do not turn have no corner to draw
        const RectFrame frame = FrameOf(params_);
        const AcGePoint3d middle = Midpoint(params_.corner, params_.endCorner);
        const AcGeVector3d halfUp = frame.up * ((size.startHeight + size.endHeight) / 4);
        // Adds both half widths along their own radials. For legs along +x and +y with widths 200
        // and 100 this is (−50, −100), which is where the two outer walls meet; the opposite
        // vector leads to the inner corner.
        const AcGeVector3d outward = frame.startOut * (size.startWidth / 2) + frame.endOut * (size.endWidth / 2);
        const AcGePoint3d outerTop = middle + halfUp + outward, outerBottom = middle - halfUp + outward;
        const AcGePoint3d innerTop = middle + halfUp - outward, innerBottom = middle - halfUp - outward;

        const auto startSection = [&](const AcGePoint3d& at) {
            return Section(at, size.startWidth / 2, frame.startOut, size.startHeight / 2, frame.up);
        };
        const auto endSection = [&](const AcGePoint3d& at) {
            return Section(at, size.endWidth / 2, frame.endOut, size.endHeight / 2, frame.up);
        };
        // Despite their names these two point outwards, so the inner corners below are found by
        // subtracting them.
        const AcGeVector3d startInner = frame.startOut * (size.startWidth / 2);
        const AcGeVector3d endInner = frame.endOut * (size.endWidth / 2);
        const AcGeVector3d startHalfUp = frame.up * (size.startHeight / 2);
        const AcGeVector3d endHalfUp = frame.up * (size.endHeight / 2);

        std::vector<std::vector<AcGePoint3d>> rows = {startSection(params_.start), startSection(arc->start)};
        if (family == ElbowFamily::kRightAngle) {
            // One row at the corner itself is enough. Its points follow Section's order, outer
            // top, outer bottom, inner bottom, inner top, because another order would twist the
            // tube.
            rows.push_back({outerTop, outerBottom, innerBottom, innerTop, outerTop});
        } else if (family == ElbowFamily::kInnerBevel) {
            // Two rows share the outer edge, while the inner edge moves from the start stub's
            // section to the end stub's. The flat strip between those inner edges is the bevel.
            rows.push_back({outerTop, outerBottom, arc->start - startHalfUp - startInner,
                            arc->start + startHalfUp - startInner, outerTop});
            rows.push_back(
                {outerTop, outerBottom, arc->end - endHalfUp - endInner, arc->end + endHalfUp - endInner, outerTop});
        } else {
            // The inner arc's middle point lies half the mean width closer to the centre than the
            // centre line's middle.
            const AcGeVector3d towardsMiddle = (arc->middle - arc->center).normal();
            const AcGeVector3d middleInner = towardsMiddle * ((size.startWidth + size.endWidth) / 4);
            const GuideArc top(arc->start + startHalfUp - startInner, arc->middle + halfUp - middleInner,
                               arc->end + endHalfUp - endInner);
            const GuideArc bottom(arc->start - startHalfUp - startInner, arc->middle - halfUp - middleInner,
                                  arc->end - endHalfUp - endInner);
            // Steps beyond the end of the inner arc repeat its last point, so the row count stays
            // the same for any bend angle.
            for (int j = 1; j < ArcSteps(); ++j) {
                rows.push_back({outerTop, outerBottom, bottom.At(step_ * j), top.At(step_ * j), outerTop});
            }
        }
        // The end rows run from stub to port, the reverse of the start rows, which keeps the grid
        // in one direction through the elbow.
        rows.push_back(endSection(arc->end));
        rows.push_back(endSection(params_.end));
        return MeshOf(rows);
    }

    // Approximates the bend by straight round pieces, with a ring at each joint. There are pieces
    // + 3 rows: two at each end and one at each inner joint, so seven for the default of four.
    Mesh Segmented() const {
        const int pieces = params_.Pieces(4);
        const double startRadius = params_.StartWidth(400.0) / 2;
        const double endRadius = params_.EndWidthOrStart(400.0) / 2;
        const double stub = StubLength(params_, 2 * startRadius, 2 * endRadius);
        // This is the one builder that tells the user on the command line when the legs do not
        // turn; the others return an empty mesh silently.
        const auto arc = ArcMidPoint(params_, params_.corner, stub);
        if (!arc) {
            acutPrintf(L"\n无法生成弯头！");
            return {};
        }
        // Fitting the arc through the three points gives a centre equally far from both stub
        // points, so turning the start about it by the whole angle lands on the end.
        const AcGeCircArc3d centerLine(arc->start, arc->middle, arc->end);
        const AcGePoint3d center = centerLine.center();
        const AcGeVector3d toStart = (arc->start - center).normal(), toEnd = (arc->end - center).normal();
        // Seen along this axis the bend runs backwards, which is why the joints below are turned
        // by a negative angle.
        const AcGeVector3d axis = toEnd.crossProduct(toStart).normal();
        // A right angle in four pieces turns 22.5° per piece, with joints at 22.5°, 45° and 67.5°.
        const double turn = toStart.angleTo(toEnd) / pieces;
        const int points = StepCount(kTwoPi, step_);
        // Turns the first point round the hub and then repeats it, so each ring has one point more
        // than there are steps.
        const auto ring = [&](const AcGePoint3d& first, const AcGePoint3d& hub, const AcGeVector3d& along) {
            std::vector<AcGePoint3d> row;
            for (int i = 0; i < points; ++i) row.push_back(Rotated(first, step_ * i, along, hub));
            row.push_back(first);
            return row;
        };
        // The cross product puts the first point on the outer side of the bend at both ends, in
        // line with the first points of the joint rings.
        const auto portRing = [&](const AcGePoint3d& hub, const AcGeVector3d& back, double radius) {
            return ring(hub + back.crossProduct(axis).normal() * radius, hub, back);
        };
        std::vector<std::vector<AcGePoint3d>> rows = {portRing(params_.start, params_.start - arc->start, startRadius),
                                                      portRing(arc->start, params_.start - arc->start, startRadius)};
        for (int k = 1; k < pieces; ++k) {
            const AcGePoint3d joint = Rotated(arc->start, -turn * k, axis, center);
            // The radius changes evenly from joint to joint: from 200 to 100 in four pieces it is
            // 175, 150 and 125 at the inner joints.
            const double radius = startRadius + k * (endRadius - startRadius) / pieces;
            const AcGeVector3d radial = (joint - center).normal();
            // The ring's axis is the tangent pointing back towards the start, the same sense as at
            // the ports. A reversed axis would number the points the other way round and cross the
            // mesh over.
            rows.push_back(ring(joint + radial * radius, joint, Rotated(radial, kHalfPi, axis)));
        }
        rows.push_back(portRing(arc->end, arc->end - params_.end, endRadius));
        rows.push_back(portRing(params_.end, arc->end - params_.end, endRadius));
        return MeshOf(rows);
    }

    ElbowParams params_;
    double step_;
};

/// The end cap of one port: an octagon in three faces when round, a rectangle else.
void AppendEndCap(const ElbowParams& params, bool atStart, double width, std::vector<Quad>& caps) {
    const AcGePoint3d port = atStart ? params.start : params.end;
    const AcGeVector3d normal = params.Normal().normal();
    // Both ports measure their direction from the start leg's corner; the separate end corner
    // plays no part here.
    const AcGeVector3d out = (port - params.corner).normal();
    const auto style = params.Style();
    // The margin is worked out from this port's own width and added on both sides, before the
    // shape is chosen, so it applies to round and rectangular caps alike.
    if (style && style->silencerMargins) width += 2 * CapSilencerMargin(width);
    if (params.IsRound()) {
        const double step = GetMinDiffAng();
        const int count = StepCount(kTwoPi, step);
        if (count != 8) return;  // the shell's own coarseness; any other gives no cap
        std::vector<AcGePoint3d> v;
        for (int k = 0; k < count; ++k) v.push_back(Rotated(port + normal * (width / 2), step * k, out, port));
        caps.push_back({v[0], v[1], v[2], v[3]});
        // The three faces meet along the chords 0–3 and 3–6 and together cover the octagon once.
        caps.push_back({v[3], v[4], v[5], v[6]});
        caps.push_back({v[6], v[7], v[0], v[3]});
        return;
    }
    const double height = atStart ? params.startHeight.value_or(0.0) : params.EndHeightOrStart(0.0);
    // A quarter turn of the bend's normal about the leg gives the width direction, so the cap
    // stands square to its leg.
    const AcGeVector3d across = Rotated(normal, kHalfPi, out).normal();
    const AcGeVector3d up = normal * (height / 2), side = across * (width / 2);
    caps.push_back({port + up + side, port - up + side, port - up - side, port + up - side});
}

}  // namespace

Mesh BodyMesh(const TDbXDataMap& map) {
    return Body(map).Build();
}

std::vector<Quad> EndCaps(const TDbXDataMap& map) {
    const ElbowParams params = ElbowParams::Read(map);
    std::vector<Quad> caps;
    AppendEndCap(params, true, params.StartWidth(0.0), caps);
    AppendEndCap(params, false, params.endWidth.value_or(0.0), caps);
    return caps;
}

// Gathers eight port corners and, where the outer walls cross, four more points at the outer
// corner, and takes the extents of them all.
AcDbExtents BodyBox(const TDbXDataMap& map) {
    const ElbowParams params = ElbowParams::Read(map);
    double startWidth = params.StartWidth(0.0);
    double endWidth = params.endWidth.value_or(0.0);
    const bool round = params.IsRound();
    // Each end has its own height: a taller end reaches beyond the start's.
    const double startHalf = (round ? startWidth : params.startHeight.value_or(0.0)) / 2;
    const double endHalf = (round ? params.EndWidthOrStart(0.0) : params.EndHeightOrStart(0.0)) / 2;
    const auto style = params.Style();
    // The half heights are already fixed at this point, so the margin widens the box sideways and
    // leaves its height alone.
    if (style && style->silencerMargins) {
        const double margin = BoxSilencerMargin(startWidth, endWidth);
        startWidth += 2 * margin;
        endWidth += 2 * margin;
    }
    const AcGeVector3d normal = params.Normal().normal();
    const AcGeVector3d startAcross = Rotated(params.start - params.corner, kHalfPi, normal).normal();
    const AcGeVector3d endAcross = Rotated(params.end - params.corner, kHalfPi, normal).normal();
    std::vector<AcGePoint3d> points;
    for (const Quad& end : {RectangleAbout(params.start, startAcross * (startWidth / 2), normal * startHalf),
                            RectangleAbout(params.end, endAcross * (endWidth / 2), normal * endHalf)}) {
        points.insert(points.end(), end.begin(), end.end());
    }
    // Intersects the side walls opposite the inside of the bend. Legs in one line have no
    // crossing, and the two port sections then make up the whole box.
    if (const auto corner = IntersectLines(params.corner - startAcross * (startWidth / 2), params.start - params.corner,
                                           params.corner + endAcross * (endWidth / 2), params.end - params.corner)) {
        // Both half heights are applied at the corner, so the box is tall enough there whichever
        // end is taller.
        for (const double half : {startHalf, endHalf}) {
            points.push_back(*corner + normal * half);
            points.push_back(*corner - normal * half);
        }
    }
    AcDbExtents box;
    GetPointsExtents(points, box);
    return box;
}

// In a bend that stands up, with the start at z = 0, the end at z = 500, widths 200 and 100 and
// the UCS axis vertical, the two points lie at z = −100 and z = 550.
void HeightExtents(const TDbXDataMap& map, AcGePoint3d& first, AcGePoint3d& second) {
    const ElbowParams params = ElbowParams::Read(map);
    const bool rectangular = params.SectionCode() == 0;
    const double startHalfWidth = params.StartWidth(0.0) / 2;
    const double endHalfWidth = params.EndWidthOrStart(0.0) / 2;
    const double startHalf = rectangular ? params.startHeight.value_or(0.0) / 2 : startHalfWidth;
    const double endHalf = rectangular ? params.EndHeightOrStart(0.0) / 2 : endHalfWidth;
    const bool horizontal = ClassifyBendPlane(params) == BendPlane::kHorizontal;
    // A level bend measures its thickness along its own normal, and there a rectangular section
    // counts with its height. Any other bend measures along the UCS Z axis with half the width.
    const AcGeVector3d along = horizontal ? params.Normal().normal() : GetUcsZAxis();
    const double startReach = horizontal ? startHalf : startHalfWidth;
    const double endReach = horizontal ? endHalf : endHalfWidth;
    // Ports at equal height take the second branch, so the end port then supplies the first point.
    if (params.end.z > params.start.z) {
        first = params.start - along * startReach;
        second = params.end + along * endReach;
    } else {
        first = params.end - along * endReach;
        second = params.start + along * startReach;
    }
}

// Walks the inner and the outer wall in matching stations and lifts each station up and down by
// its half height to form four closed outlines.
std::vector<QXGePoly2D> EnvelopeFaces(const TDbXDataMap& map) {
    const ElbowParams params = ElbowParams::Read(map);
    const double startWidth = params.StartWidth(0.0), endWidth = params.endWidth.value_or(0.0);
    const bool round = params.IsRound();
    const double startHalf = (round ? startWidth : params.startHeight.value_or(0.0)) / 2;
    const double endHalf = (round ? endWidth : params.EndHeightOrStart(0.0)) / 2;
    const double stub = StubLength(params, startWidth, endWidth);
    const auto bend = Bend::Make(params.start, params.corner, params.end, stub, startWidth / 2, endWidth / 2);
    if (!bend) return {};
    const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
    const AcGeCircArc3d innerArc(inner.startStub, inner.middle, inner.endStub);
    const AcGeCircArc3d outerArc(outer.startStub, outer.middle, outer.endStub);
    const double step = GetMinDiffAng();
    // The larger sweep sets the count for both walls, so the two rows have the same number of
    // stations and the height changes at the same rate in both.
    const int count = StepCount(std::max(innerArc.sweep(), outerArc.sweep()), step);
    // Half heights of 50 and 100 over two steps rise by 25, giving 75 and then 100. A count of
    // zero would divide by zero, hence the test.
    const double rise = count > 0 ? (endHalf - startHalf) / count : 0;
    const AcGeVector3d n = bend->normal;

    // A point on a wall in the middle plane, with the half height of the duct there.
    struct Station {
        AcGePoint3d at;
        double half;
    };
    const auto stations = [&](const BendWall& wall, const AcGeCircArc3d& arc) {
        std::vector<Station> row = {{wall.startPort, startHalf}, {wall.startStub, startHalf}};
        AcGeVector3d toPoint = (wall.startStub - arc.center()).normal();
        for (int i = 1; i <= count; ++i) {
            // The negative turn about the bend's normal leads from the start leg to the end leg.
            toPoint = Rotated(toPoint, -step, n).normal();
            row.push_back({arc.center() + toPoint * arc.radius(), startHalf + rise * i});
        }
        // The exact stub is added after the stepped points, so the row arrives at it whatever the
        // step leaves over.
        row.push_back({wall.endStub, endHalf});
        row.push_back({wall.endPort, endHalf});
        return row;
    };
    const std::vector<Station> innerRow = stations(inner, innerArc);
    const std::vector<Station> outerRow = stations(outer, outerArc);
    const auto lifted = [&](const Station& s, int side) { return s.at + n * (s.half * side); };

    std::vector<QXGePoly2D> faces;
    // The upper and lower faces run out along the inner wall and back along the outer one, which
    // makes each a single loop without crossings.
    for (const int side : {+1, -1}) {
        QXGePoly2D face;
        for (const Station& s : innerRow) face.AppendNode(lifted(s, side));
        for (auto s = outerRow.rbegin(); s != outerRow.rend(); ++s) face.AppendNode(lifted(*s, side));
        face.SetClosed();
        faces.push_back(face);
    }
    // Each side wall goes out along its upper edge and back along its lower edge.
    for (const auto* row : {&innerRow, &outerRow}) {
        QXGePoly2D wall;
        for (const Station& s : *row) wall.AppendNode(lifted(s, +1));
        for (auto s = row->rbegin(); s != row->rend(); ++s) wall.AppendNode(lifted(*s, -1));
        wall.SetClosed();
        faces.push_back(wall);
    }
    return faces;
}

}  // namespace elbow
