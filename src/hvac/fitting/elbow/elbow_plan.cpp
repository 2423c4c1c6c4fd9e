/*
 * Draws a duct elbow in plan by appending lines and arcs to the caller's chain, either its outline
 * or what lies inside it. `AppendPlan` builds a `Plan` for one call, and `Draw` stores the style
 * in `style_`, then branches by style family and by how the bend plane lies. Level bends are built
 * here from a `Bend` whose corner and end are brought to the start port's height. Vertical bends
 * and sloped round ones go to a `RiserPlan` copied from this object. The copy shares the chain by
 * reference and takes `style_` with it, so `style_` must be set before the branch.
 */
#include "hvac/fitting/elbow/elbow_plan.h"
#include "hvac/fitting/elbow/elbow_plan_pen.h"

#include <cmath>

#include "cad/geometry/circular_arc.h"
#include "core/round_section.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/elbow/elbow_rings.h"
#include "hvac/fitting/elbow/elbow_shape.h"
#include "hvac/fitting/elbow/elbow_vanes.h"
#include "kernel/vyx_export.h"
#include "kernel/xdata_map.h"

namespace elbow {

namespace {

/// A partition stands a third of the start half width off the axis and runs 1.4 half widths.
constexpr double kPartitionReach = 1.4;
/// A screen leaves the inner arc this far to either side of its middle.
constexpr double kScreenTurn = kPi / 50;
/// A guide vane spans this much to either side of the corner radial.
constexpr double kVaneTurn = kPi / 10;

// Adds no fields to `PlanPen`, so copying just that base into a `RiserPlan` loses nothing. A field
// added here would not reach the riser builders.
class Plan : public PlanPen {
public:
    using PlanPen::PlanPen;

    // The result is a truth value: 0 when the parameters give no style. The families not named in
    // the switch all go to `DrawRectStyle`, which tells them apart itself.
    int Draw() {
        const auto style = params_.Style();
        if (!style) return 0;
        style_ = *style;
        switch (style_.family) {
            case ElbowFamily::kArc: return DrawArcStyle();
            case ElbowFamily::kSegmented: return DrawSegmentedStyle();
            default: return DrawRectStyle();
        }
    }

private:
    // The arc styles 1, 2 and 16.

    int DrawArcStyle() {
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: return DrawPlanArc();
            case BendPlane::kVertical: return RiserPlan(*this).DrawVerticalArc();
            case BendPlane::kSloped: return DrawSlopedArc();
            case BendPlane::kNone: return 0;
        }
        return 0;
    }

    /// Level: the bend is drawn where the start port lies.
    int DrawPlanArc() {
        // Section codes 0 and 1 share one drawing here, because a level round bend and a level
        // rectangular one have the same walls in plan. Other codes draw nothing.
        const int section = params_.SectionCode(2);
        if (section != 0 && section != 1) return 0;
        const double startWidth = params_.StartWidth(300.0);
        const double endWidth = params_.endWidth.value_or(100.0);
        const double stub = StubLength(params_, startWidth, endWidth, params_.seam);
        // Corner and end take the start's z, so a small height difference between the ports cannot
        // tilt the bend or shorten it in plan.
        return DrawArcBend(params_.start, WithZ(params_.corner, params_.start.z), WithZ(params_.end, params_.start.z),
                           stub, startWidth / 2, endWidth / 2);
    }

    // With a casing, the casing is the outline and the duct's own walls move to the inside part.
    // Without one, the walls are the outline and the inside holds just the centre line and the
    // lining. An impossible bend returns 0 before anything is appended.
    int DrawArcBend(const AcGePoint3d& start, const AcGePoint3d& corner, const AcGePoint3d& end, double stub,
                    double startHalf, double endHalf) {
        const auto bend = Bend::Make(start, corner, end, stub, startHalf, endHalf);
        if (!bend) return 0;
        const bool casing = style_.casing;
        if (!inside_) {
            if (casing) {
                DrawArcCasing(*bend);
            } else {
                DrawArcWalls(*bend, edge_);
                DrawEndLines(bend->Wall(+1), bend->Wall(-1));
            }
            return Drawn();
        }
        if (casing && !params_.singleLine) DrawArcWalls(*bend, ownerEdge_);
        const bool centerLine = WantsCenterLine();
        if (centerLine) DrawArcCenterLine(*bend);
        // The lining inherits marker and width from the centre line when there is one, otherwise
        // it starts from a default style. `DrawLining` then replaces the layer and the linetype.
        if (style_.insert == ElbowInsert::kLining) DrawLining(*bend, centerLine ? center_ : ElementStyle{});
        return casing && centerLine ? 1 : Drawn();
    }

    // The outer wall is appended from start to end. On the inner wall the two stub lines run back
    // from the end port, while the arc still runs from start to end, so the elements do not all
    // join head to tail.
    void DrawArcWalls(const Bend& bend, const ElementStyle& style) {
        const BendWall outer = bend.Wall(+1);
        const BendWall inner = bend.Wall(-1);
        Line(outer.startPort, outer.startStub, style);
        Arc(outer.startStub, outer.middle, outer.endStub, style);
        Line(outer.endStub, outer.endPort, style);
        Line(inner.endPort, inner.endStub, style);
        Arc(inner.startStub, inner.middle, inner.endStub, style);
        Line(inner.startStub, inner.startPort, style);
    }

    void DrawEndLines(const BendWall& outer, const BendWall& inner) {
        Line(outer.startPort, inner.startPort, end_);
        Line(outer.endPort, inner.endPort, end_);
    }

    // The same shape as the walls plus both end lines, but pushed out by `kArcCasingMargin` and
    // drawn throughout in the end-line style.
    void DrawArcCasing(const Bend& bend) {
        const BendWall outer = bend.Wall(+1, kArcCasingMargin);
        const BendWall inner = bend.Wall(-1, kArcCasingMargin);
        DrawEndLines(outer, inner);
        Arc(inner.startStub, inner.middle, inner.endStub, end_);
        Arc(outer.startStub, outer.middle, outer.endStub, end_);
        Line(outer.startPort, outer.startStub, end_);
        Line(outer.endStub, outer.endPort, end_);
        Line(inner.startPort, inner.startStub, end_);
        Line(inner.endStub, inner.endPort, end_);
    }

    /// A tenth of each end's width inside the walls, dashed. It is drawn with whatever the centre line had.
    void DrawLining(const Bend& bend, ElementStyle style) {
        style.layer = end_.layer;
        style.linetype = VyxExport::InitLineType(L"DASH");
        const double startInset = 0.1 * params_.StartWidth(0.0);
        const double endInset = 0.1 * params_.EndWidthOrStart(0.0);
        for (const int side : {+1, -1}) {
            const BendWall wall = bend.Wall(side);
            // Multiplying by `side` makes the subtraction below move both walls towards the axis.
            // With a start width of 300 the inset is 30, so walls 150 to either side become lines
            // at 120 to either side.
            const AcGeVector3d start = bend.startRadial * (startInset * side);
            const AcGeVector3d end = bend.endRadial * (endInset * side);
            // Halfway round, the inset is the mean of both ends: 30 at the start and 10 at the end
            // give 20 at the arc's middle.
            const AcGeVector3d middle = bend.cornerRadial * ((startInset + endInset) / 2 * side);
            Line(wall.startPort - start, wall.startStub - start, style);
            Arc(wall.startStub - start, wall.middle - middle, wall.endStub - end, style);
            Line(wall.endStub - end, wall.endPort - end, style);
        }
    }

    int DrawSlopedArc() {
        const int section = params_.SectionCode(2);
        const double startWidth = params_.StartWidth(300.0);
        const double endWidth = params_.endWidth.value_or(100.0);
        // A rectangular section is flattened to the start's height and drawn like a level bend. A
        // round one cannot be treated so, because its ports appear as ellipses, and it goes to the
        // silhouette builder.
        if (section == 0) {
            const double stub = StubLength(params_, startWidth, endWidth);
            return DrawArcBend(params_.start, WithZ(params_.corner, params_.start.z),
                               WithZ(params_.end, params_.start.z), stub, startWidth / 2, endWidth / 2);
        }
        return section == 1 ? RiserPlan(*this).DrawSlopedRound(false) : 0;
    }

    // The segmented style 3.

    int DrawSegmentedStyle() {
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: return DrawSegmentedPlan();
            // The riser's own answer is dropped; the state of the chain decides the result
            // instead.
            case BendPlane::kVertical: RiserPlan(*this).DrawVerticalArc(); return Drawn();
            case BendPlane::kSloped: return RiserPlan(*this).DrawSlopedRound(true);
            case BendPlane::kNone: return Drawn();
        }
        return Drawn();
    }

    int DrawSegmentedPlan() {
        const auto walls = SegmentedWalls::Make(params_);
        if (!walls) return Drawn();
        if (!inside_) {
            Path(walls->outer, edge_);
            Path(walls->inner, edge_);
            Line(walls->outer.front(), walls->inner.front(), end_);
            Line(walls->outer.back(), walls->inner.back(), end_);
            return Drawn();
        }
        if (!params_.singleLine) {
            // The joint lines begin at index 2 of both edges, leaving out the port and the point
            // after it. With three joints they cross at indices 2, 3 and 4. Both edges must
            // therefore keep matching indices.
            for (int j = 1; j <= walls->JointCount(); ++j) Line(walls->outer[1 + j], walls->inner[1 + j], end_);
        }
        if (!WantsCenterLine()) return Drawn();
        // The centre line stays a true arc although the walls are made of straight pieces.
        DrawArcCenterLine(walls->bend);
        return 1;
    }

    // The rectangular styles 4 to 15.

    int DrawRectStyle() {
        // Missing sizes count as 100 for the end width and the start height. The heights matter
        // just for a riser, where they set the footprint; a level bend shows widths alone.
        const double startWidth = params_.StartWidth(300.0);
        const double endWidth = params_.endWidth.value_or(100.0);
        const double startHeight = params_.startHeight.value_or(100.0);
        const double endHeight = params_.EndHeightOrStart(100.0);
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: {
                const auto bend = Bend::Make(params_.start, WithZ(params_.corner, params_.start.z),
                                             WithZ(params_.end, params_.start.z),
                                             StubLength(params_, startWidth, endWidth), startWidth / 2, endWidth / 2);
                if (!bend) return 0;
                if (style_.family == ElbowFamily::kInnerBevel) return DrawInnerBevel(*bend);
                if (style_.family == ElbowFamily::kInnerArc) return DrawInnerArc(*bend);
                return DrawRightAngle(*bend);
            }
            // Passing false makes the level leg and the riser meet at the mean of both heights,
            // unlike the arc styles, which use the riser's height.
            case BendPlane::kVertical: return RiserPlan(*this).DrawRiser(false, startHeight, endHeight);
            default: return 0;
        }
    }

    // Both walls with their stubs, plus the points where the wall lines would meet if the corner
    // were not rounded or bevelled.
    struct Corners {
        BendWall outer, inner;
        AcGePoint3d sharpOuter, sharpInner;
    };
    static Corners CornersOf(const Bend& bend) {
        return {bend.Wall(+1), bend.Wall(-1), bend.OuterCorner(), bend.InnerCorner()};
    }

    void DrawSharpOuterWall(const Corners& c, const ElementStyle& style) {
        Path({c.outer.startPort, c.sharpOuter, c.outer.endPort}, style);
    }

    /// The lines across both ports; some styles draw the end port's first.
    void DrawSharpEndLines(const Corners& c, bool endFirst) {
        const auto start = [&] { Line(c.inner.startPort, c.outer.startPort, end_); };
        const auto end = [&] { Line(c.outer.endPort, c.inner.endPort, end_); };
        if (endFirst) {
            end();
            start();
        } else {
            start();
            end();
        }
    }

    // In the outline a casing replaces the walls. Inside, the order is vanes, centre line, duct
    // walls, partitions, and the later ones depend on whether a centre line was drawn.
    int DrawInnerBevel(const Bend& bend) {
        const Corners c = CornersOf(bend);
        const int code = style_.code;
        if (!inside_) {
            if (style_.casing) {
                DrawCasing(bend, [&](const BendWall& inner, double margin) {
                    // The factor 1 - tan(22.5°) is about 0.586, so a margin of 50 gives a cut of
                    // about 29.3. Each cut is measured from its port along the leg, using the
                    // other end's radial, which runs along that leg in a right-angle bend.
                    const double cut = margin * (1 - std::tan(kPi / 8));
                    const AcGePoint3d endCut = inner.endPort + bend.startRadial * cut;
                    const AcGePoint3d startCut = inner.startPort + bend.endRadial * cut;
                    Line(inner.endPort, endCut, end_);
                    Line(endCut, startCut, end_);
                    Line(startCut, inner.startPort, end_);
                });
                return Drawn();
            }
            DrawSharpOuterWall(c, edge_);
            Path({c.inner.endPort, c.inner.endStub, c.inner.startStub, c.inner.startPort}, edge_);
            // Style 4 is the one bevelled style whose end port line comes first.
            DrawSharpEndLines(c, code == 4);
            return Drawn();
        }
        if (style_.insert == ElbowInsert::kVanes) DrawVanes(bend);
        ElementStyle left;
        if (WantsCenterLine()) {
            Path({params_.start, bend.corner, bend.end}, center_);
            // The marker is carried over to the duct walls and partitions below, so they bear the
            // centre line's marker whenever one is drawn.
            left.marker = kCenterLineMarker;
        }
        // A single-line elbow ends here with its centre line; the vanes above are held back by a
        // test inside `DrawVanes`.
        if (params_.singleLine) return Drawn();
        if (style_.casing) {
            ElementStyle duct = ownerEdge_;
            duct.marker = left.marker;
            DrawSharpOuterWall(c, duct);
            Path({c.inner.startPort, c.inner.startStub, c.inner.endStub, c.inner.endPort}, duct);
        }
        if (style_.insert == ElbowInsert::kPartitions) DrawPartitions(bend, left.marker);
        return Drawn();
    }

    // Unlike the bevelled family, the inserts come before the centre line here, and the partitions
    // get marker 0 whether or not a centre line follows.
    int DrawInnerArc(const Bend& bend) {
        const Corners c = CornersOf(bend);
        if (!inside_) {
            if (style_.casing) {
                DrawCasing(bend, [&](const BendWall& inner, double) {
                    Line(inner.endPort, inner.endStub, end_);
                    Arc(inner.endStub, inner.middle, inner.startStub, end_);
                    Line(inner.startStub, inner.startPort, end_);
                });
                return Drawn();
            }
            DrawInnerArcWalls(c, edge_);
            DrawSharpEndLines(c, style_.code == 10);
            return Drawn();
        }
        if (!params_.singleLine) {
            if (style_.casing) DrawInnerArcWalls(c, ownerEdge_);
            if (style_.insert == ElbowInsert::kPartitions) DrawPartitions(bend, 0);
            if (style_.insert == ElbowInsert::kScreens) DrawScreens(bend, c);
            if (style_.insert == ElbowInsert::kVanes) DrawVanes(bend);
        }
        if (WantsCenterLine()) DrawArcCenterLine(bend);
        return Drawn();
    }

    void DrawInnerArcWalls(const Corners& c, const ElementStyle& style) {
        DrawSharpOuterWall(c, style);
        Line(c.inner.endPort, c.inner.endStub, style);
        Arc(c.inner.endStub, c.inner.middle, c.inner.startStub, style);
        Line(c.inner.startStub, c.inner.startPort, style);
    }

    // The inner wall is a plain corner, so its casing needs a corner point of its own, taken at
    // the same margin as the outer one.
    int DrawRightAngle(const Bend& bend) {
        const Corners c = CornersOf(bend);
        if (!inside_) {
            if (style_.casing) {
                DrawCasing(bend, [&](const BendWall& inner, double margin) {
                    const AcGePoint3d sharp = bend.CasingCorner(-1, margin);
                    Path({inner.endPort, sharp, inner.startPort}, end_);
                });
                return Drawn();
            }
            DrawSharpOuterWall(c, edge_);
            Path({c.inner.endPort, c.sharpInner, c.inner.startPort}, edge_);
            DrawSharpEndLines(c, false);
            return Drawn();
        }
        if (!params_.singleLine) {
            if (style_.casing) {
                DrawSharpOuterWall(c, ownerEdge_);
                Path({c.inner.endPort, c.sharpInner, c.inner.startPort}, ownerEdge_);
            }
            if (style_.insert == ElbowInsert::kVanes) DrawVanes(bend);
        }
        // `params_.start` fits the levelled `bend.corner` and `bend.end` because its z is the
        // height they were brought to.
        if (WantsCenterLine()) Path({params_.start, bend.corner, bend.end}, center_);
        return Drawn();
    }

    /// The casing of a rectangular style: both end lines, the sharp outer corner, and an inner side of the style's.
    /// Each family draws its end lines in an order of its own: the inner-arc casing the end port's first, the
    /// right-angle casing the start port's from its inner side.
    template <class InnerSide>
    void DrawCasing(const Bend& bend, InnerSide innerSide) {
        // The margin is worked out once and handed to `innerSide` as well, so the inner edge and
        // the outer corner keep the same distance. `innerSide` runs last and has to join the inner
        // end port to the inner start port.
        const double margin = RectCasingMargin(bend);
        const BendWall outer = bend.Wall(+1, margin);
        const BendWall inner = bend.Wall(-1, margin);
        const auto startLine = [&] {
            if (style_.family == ElbowFamily::kRightAngle) {
                Line(inner.startPort, outer.startPort, end_);
            } else {
                Line(outer.startPort, inner.startPort, end_);
            }
        };
        const auto endLine = [&] { Line(outer.endPort, inner.endPort, end_); };
        if (style_.family == ElbowFamily::kInnerArc) {
            endLine();
            startLine();
        } else {
            startLine();
            endLine();
        }
        Path({outer.startPort, bend.CasingCorner(+1, margin), outer.endPort}, end_);
        innerSide(inner, margin);
    }

    void DrawPartitions(const Bend& bend, int marker) {
        ElementStyle style = end_;
        style.marker = marker;
        const double startHalf = bend.startHalf;
        // With a start half width of 150 the first partition stands 50 off the axis and is 210
        // long.
        const AcGePoint3d first = params_.start + bend.startRadial * (startHalf / 3);
        Line(first, first + bend.endRadial * (kPartitionReach * startHalf), style);
        // The second starts on the outer wall, 150 / 1.5 = 100 from the end port, and runs back
        // across the duct. Its length follows the end half width: 50 gives 70.
        const AcGePoint3d second = bend.Wall(+1).endPort + bend.startRadial * (startHalf / 1.5);
        Line(second, second - bend.endRadial * (kPartitionReach * bend.endHalf), style);
    }

    // Both screens run parallel, in the direction from the inner arc's middle to the sharp outer
    // corner. They leave the arc 3.6° to either side of the middle and stop at the line of the
    // outer wall on their own leg. The sign of the turn has to match the leg passed with it.
    void DrawScreens(const Bend& bend, const Corners& c) {
        const AcGeCircArc3d innerArc(c.inner.startStub, c.inner.middle, c.inner.endStub);
        if (!innerArc.isValid()) return;
        const AcGeVector3d toCorner = (c.sharpOuter - c.inner.middle).normal();
        const auto screen = [&](double turn, const AcGePoint3d& onSide, const AcGeVector3d& side) {
            const AcGePoint3d from = Rotated(c.inner.middle, turn, bend.normal, innerArc.center());
            // A bend too flat for the screen to reach its leg's side draws no screen.
            if (const auto to = IntersectLines(from, toCorner, onSide, side)) Line(from, *to, end_);
        };
        screen(+kScreenTurn, c.outer.startPort, bend.startLeg);
        screen(-kScreenTurn, c.outer.endPort, bend.endLeg);
    }

    void DrawVanes(const Bend& bend) {
        // A start width up to and including `kVanedWidth` gets no vanes. The single-line test is
        // needed because the bevelled family calls this before its own.
        if (bend.startHalf <= kVanedWidth / 2 || params_.singleLine) return;
        double reach = bend.Wall(-1).startStub.distanceTo(bend.center);
        for (const int spacing : VaneSpacings(2 * bend.startHalf)) {
            // Spacings add up from the inner wall: with that wall 100 from the centre, spacings of
            // 60 and 80 put vanes at radii 160 and 240. Each vane spans 36° in all about the
            // bend's centre.
            reach += spacing;
            const AcGePoint3d middle = bend.center + bend.cornerRadial * reach;
            Arc(Rotated(middle, kVaneTurn, bend.normal, bend.center), middle,
                Rotated(middle, -kVaneTurn, bend.normal, bend.center), end_);
        }
    }
};

}  // namespace

int AppendPlan(const TDbXDataMap& map, AcDbObjectId ownerLayer, PlanPart part, TComplexCurve& chain) {
    // A single-line elbow has no outline; its centre line is supplied by the inside part.
    if (part == PlanPart::kOutline && IsSingleLine(map)) return 0;
    // Directions are compared as unit vectors, to the module's own tolerance.
    const TTempGeTol tolerance(g_globalTol.equalVector());
    // `tolerance` is a named local so that it outlives both the reading of the parameters and the
    // drawing.
    return Plan(map, ownerLayer, part, chain).Draw();
}

}  // namespace elbow
