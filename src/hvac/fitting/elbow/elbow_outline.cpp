// The outline polyline of an elbow: the boundary of what it covers seen from above, for the curve protocol and the
// cover relation.
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/circular_arc.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/elbow/elbow_cover.h"
#include "hvac/fitting/elbow/elbow_cover_rules.h"
#include "hvac/fitting/elbow/elbow_rings.h"

namespace elbow {

namespace {

// Draws the plan boundary of an elbow as one polyline, which the caller owns. Build picks the
// outline kind, then the arc, segmented or sharp branch chooses a shape by bend plane and section.
// Most shapes go along the outer wall from start to end and return along the inner wall, so inner
// rows and inner arcs are taken backwards. Combinations without an outline give null. Nothing is
// kept between calls apart from the parameters and the up direction.
class OutlineBuilder : public CoverBase {
public:
    using CoverBase::CoverBase;

    std::unique_ptr<AcDbPolyline> Build() const {
        const auto outline = ChooseOutline(params_);
        if (!outline) return nullptr;
        if (*outline == Outline::kSegmented) {
            // Segments are drawn only in a horizontal bend. Other planes use the arc style's
            // shapes, with that style's default widths and limits.
            if (ClassifyBendPlane(params_) != BendPlane::kHorizontal) return ArcStylePolyline();
            return SegmentedPolyline();
        }
        if (*outline == Outline::kArc) return ArcStylePolyline();
        return SharpPolyline(*outline);
    }

private:
    // The polyline lies square to up_ through the given point, so the point chosen by the caller
    // sets its level.
    std::unique_ptr<AcDbPolyline> Closed(const std::vector<PolylineVertex>& vertices, const AcGePoint3d& on) const {
        return MakePolyline(vertices, {on, up_}, Closure::kClosed);
    }

    // Arc styles.

    std::unique_ptr<AcDbPolyline> ArcStylePolyline() const {
        const int section = params_.SectionCode(1);
        const double startWidth = params_.StartWidth(300.0);
        const bool round = section == 1;
        // A missing end width is 100 for section 0 whatever the start width is, while a round duct
        // leaves the choice to EndWidthOrStart.
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(100.0);
        const BendPlane plane = ClassifyBendPlane(params_);
        if (section != 0 && section != 1) return nullptr;
        if (plane == BendPlane::kHorizontal) {
            const HalfWidths halves =
                SingleLineRule(params_, WidenedHalves(startWidth, endWidth, Widens(Outline::kArc, 0)));
            return round ? RoundArcPolyline(halves) : RectArcPolyline(halves);
        }
        const HalfWidths halves = SingleLineRule(params_, {startWidth / 2, endWidth / 2});
        if (plane == BendPlane::kVertical) {
            if (round) return VerticalRoundPolyline(halves);
            return RiserPolyline(true, halves);
        }
        // A sloped bend has an outline only when it is round; with section 0 the result is null.
        if (plane == BendPlane::kSloped && round) return SlopedRoundPolyline(halves);
        return nullptr;
    }

    // Walls, stubs and corners of the horizontal shapes are all read from this one bend. It is
    // empty when no bend can be made from the three points and half widths, and the callers then
    // return null.
    std::optional<Bend> CoverBend(HalfWidths halves) const {
        return Bend::Make(params_.start, params_.corner, params_.end, kCoverStub, halves.start, halves.end);
    }

    std::unique_ptr<AcDbPolyline> RectArcPolyline(HalfWidths halves) const {
        const auto bend = CoverBend(halves);
        if (!bend) return nullptr;
        const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
        // A bulge belongs to the segment that starts at its vertex. The outer arc is measured from
        // start to end and the inner one from end to start, as the outline travels them, so their
        // signs are opposite; for a quarter turn both have the size tan(22.5°), about 0.414.
        const double outerBulge = GetArcBulge(outer.startStub, outer.middle, outer.endStub, &up_);
        const double innerBulge = GetArcBulge(inner.endStub, inner.middle, inner.startStub, &up_);
        // The start port's centre closes the outline, so it is not marked closed.
        return MakePolyline({params_.start,
                             outer.startPort,
                             {outer.startStub, outerBulge},
                             outer.endStub,
                             outer.endPort,
                             inner.endPort,
                             {inner.endStub, innerBulge},
                             inner.startStub,
                             inner.startPort,
                             params_.start},
                            {bend->startStub, up_}, Closure::kOpen);
    }

    std::unique_ptr<AcDbPolyline> RoundArcPolyline(HalfWidths halves) const {
        const auto first = CoverBend(halves);
        if (!first) return nullptr;
        // The end stub is brought into the plane of the start stub, square to the bend's normal.
        const AcGePoint3d endStub = ProjectedOnPlane(first->endStub, first->startStub, first->normal);
        // The bend is made a second time because its end has moved: the new end port is the
        // projected stub plus one stub length along the first bend's end leg. Walls and bulges
        // below must come from this second bend, or they would miss the projected stub.
        const auto bend = Bend::Make(params_.start, params_.corner, endStub + first->endLeg * kCoverStub, kCoverStub,
                                     halves.start, halves.end);
        if (!bend) return nullptr;
        const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
        // The end ports follow the first bend's end leg, the same direction that placed the second
        // bend's end.
        const AcGePoint3d outerEndPort = outer.endStub + first->endLeg * kCoverStub;
        const AcGePoint3d innerEndPort = inner.endStub + first->endLeg * kCoverStub;
        const double outerBulge = GetArcBulge(outer.startStub, outer.middle, outer.endStub, &up_);
        const double innerBulge = GetArcBulge(inner.endStub, inner.middle, inner.startStub, &up_);
        // The stubs at both ends of the outer arc and at the start of the inner arc appear twice,
        // giving 13 vertices. Where a bulge is set, it sits on the second of the pair; on the
        // first it would belong to a segment without length and the arc would come out straight.
        return MakePolyline({params_.start,
                             outer.startPort,
                             outer.startStub,
                             {outer.startStub, outerBulge},
                             outer.endStub,
                             outer.endStub,
                             outerEndPort,
                             innerEndPort,
                             inner.endStub,
                             {inner.endStub, innerBulge},
                             inner.startStub,
                             inner.startStub + bend->startLeg * kCoverStub,
                             params_.start},
                            {bend->startStub, up_}, Closure::kOpen);
    }

    std::unique_ptr<AcDbPolyline> SlopedRoundPolyline(HalfWidths halves) const {
        const AcGePoint3d level = params_.corner;
        // Section points are made at the port's true position and then projected to the corner's
        // level, so a round port appears foreshortened as the leg's slope demands.
        const auto section = [&](const AcGePoint3d& center, double half, const AcGeVector3d& leg) {
            AcGePoint3dArray points;
            MakeRoundSectionPoints(points, center, 2 * half, leg, up_, leg);
            std::vector<AcGePoint3d> flat;
            for (const AcGePoint3d& p : points) flat.push_back(ProjectedOnPlane(p, level, up_));
            return flat;
        };
        const std::vector<AcGePoint3d> start = section(params_.start, halves.start, params_.StartLeg());
        const std::vector<AcGePoint3d> end = section(params_.end, halves.end, params_.EndLeg());
        const auto silhouette = MakeSlopedRoundSilhouette(params_);
        if (!silhouette) {
            acutPrintf(kSilhouetteFailed);
            // This failure gives an empty polyline and a message, not null, so a caller that tests
            // only the pointer goes on with a polyline without vertices.
            return std::make_unique<AcDbPolyline>();
        }
        std::vector<PolylineVertex> vertices(silhouette->outer.begin(), silhouette->outer.end());
        // The points of a section may run either way. The end that touches the meeting point goes
        // first, which keeps the outline from crossing itself; if neither end lies within the
        // tolerance, the section is left out and a straight segment bridges the port.
        const auto attach = [&](const std::vector<AcGePoint3d>& points, const AcGePoint3d& meeting) {
            if (points.empty()) return;
            if (meeting.isEqualTo(points.front(), g_globalTol)) {
                vertices.insert(vertices.end(), points.begin(), points.end());
            } else if (meeting.isEqualTo(points.back(), g_globalTol)) {
                vertices.insert(vertices.end(), points.rbegin(), points.rend());
            }
        };
        // The order of these steps is the order of the boundary: outer wall, end section, inner
        // wall backwards, start section. Each meeting point is the vertex where the outline stands
        // at that moment, so the calls cannot be swapped.
        attach(end, silhouette->outer.back());
        vertices.insert(vertices.end(), silhouette->inner.rbegin(), silhouette->inner.rend());
        attach(start, silhouette->inner.front());
        return Closed(vertices, level);
    }

    std::unique_ptr<AcDbPolyline> VerticalRoundPolyline(HalfWidths halves) const {
        const AcGeVector3d normal = params_.Normal().normal();
        const AcGePoint3d start = WithZ(params_.start, params_.corner.z);
        const AcGePoint3d end = WithZ(params_.end, params_.corner.z);
        const double storedEndHalf = params_.endWidth.value_or(0.0) / 2;
        // The outline stays open while it is built, since each further part is added behind the
        // last vertex. It is closed only after the start section has been joined.
        auto outline =
            MakePolyline({start + normal * halves.start, end + normal * storedEndHalf}, {start, up_}, Closure::kOpen);
        const auto joinSection = [&](const AcGePoint3d& port, double half, const AcGeVector3d& axis,
                                     const AcGeVector3d& other) {
            AcDbPolyline section;
            // An upright leg has no direction of its own when seen from above. The other leg's
            // direction stands in for it, running from the opposite port towards the corner, so
            // the section is placed on the side away from that port.
            const AcGeVector3d side = axis.isParallelTo(up_) ? other : axis;
            MakeRoundSectionPolyline(port, 2 * half, axis, up_, section, side);
            JoinPolylines(*outline, section);
        };
        joinSection(params_.end, halves.end, params_.end - params_.corner, (params_.corner - params_.start).normal());
        const std::vector<PolylineVertex> back = {end - normal * storedEndHalf, start - normal * halves.start};
        // The way back uses the same half widths on the opposite side of the axis, so the two long
        // edges mirror each other.
        AppendVertices(back, {start, up_}, *outline);
        joinSection(params_.start, halves.start, params_.start - params_.corner,
                    (params_.corner - params_.end).normal());
        outline->setClosed(true);
        return outline;
    }

    /// The arc styles take a height of 100 where the map has none, the others one of 50.
    std::unique_ptr<AcDbPolyline> RiserPolyline(bool arcStyle, HalfWidths halves) const {
        const double height = arcStyle ? 100.0 : 50.0;
        const RiserFootprint riser =
            RiserFootprint::ForStyle(params_, arcStyle, halves.start, halves.end,
                                     params_.startHeight.value_or(height) / 2, params_.EndHeightOrStart(height) / 2);
        // With cross points the boundary has eight corners, going out along the up side and back
        // along the down side. Without them four corners are enough. As in the faces, crossDown is
        // read on the strength of crossUp alone.
        if (riser.crossUp) {
            return Closed({riser.levelUp, *riser.crossUp, riser.nearUp, riser.farUp, riser.farDown, riser.nearDown,
                           *riser.crossDown, riser.levelDown},
                          riser.level);
        }
        return Closed({riser.levelUp, riser.farUp, riser.farDown, riser.levelDown}, riser.level);
    }

    // The styles with a sharp outer corner.

    std::unique_ptr<AcDbPolyline> SharpPolyline(Outline outline) const {
        // The style assumed for the widening depends on the outline kind here, whereas the arc
        // style passes 0.
        const int fallback = DefaultStyle(outline);
        const double startWidth = params_.StartWidth(300.0);
        const double endWidth = params_.endWidth.value_or(100.0);
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: {
                const HalfWidths halves =
                    SingleLineRule(params_, WidenedHalves(startWidth, endWidth, Widens(outline, fallback)));
                const auto bend = CoverBend(halves);
                if (!bend) return nullptr;
                const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
                std::vector<PolylineVertex> vertices = {outer.startPort, bend->OuterCorner(), outer.endPort,
                                                        inner.endPort};
                if (outline == Outline::kRightAngle) {
                    // The right angle goes through the inner corner itself and ends on its first
                    // point again, so it has seven vertices for six corners.
                    vertices.insert(vertices.end(), {bend->InnerCorner(), inner.startPort, outer.startPort});
                } else {
                    // A bulge of 0 makes the segment between the inner stubs straight, so the
                    // bevel and the inner arc share one vertex list.
                    const double bulge = outline == Outline::kInnerArc ? InnerArcBulge(*bend) : 0.0;
                    vertices.insert(vertices.end(), {{inner.endStub, bulge}, inner.startStub, inner.startPort});
                }
                return Closed(vertices, bend->startStub);
            }
            case BendPlane::kVertical:
                // Upright bends in the sharp styles are never widened; only the single line rule
                // acts on their half widths.
                return RiserPolyline(false, SingleLineRule(params_, {startWidth / 2, endWidth / 2}));
            default: return nullptr;
        }
    }

    /// The inner arc turns through the bend's own angle, whatever the walls' widths; it runs from the end stub back
    /// to the start stub, so a bend that turns clockwise seen from above has a negative bulge.
    static double InnerArcBulge(const Bend& bend) {
        // A bulge is the tangent of a quarter of the arc's angle: a sweep of 90° gives tan(22.5°),
        // about 0.414, and one of 60° gives tan(15°), about 0.268. With the corner at (0, 0), the
        // start stub at (-300, 0) and the end stub at (0, 300), the way from start to end is
        // clockwise, so the first value becomes -0.414.
        const double bulge = std::tan(bend.Sweep() / 4);
        return IsArcClockwiseInUcs(bend.corner, bend.startStub, bend.endStub) ? -bulge : bulge;
    }

    // Style 3.

    std::unique_ptr<AcDbPolyline> SegmentedPolyline() const {
        const auto rows = SegmentedWalls::Make(params_);
        if (!rows) return nullptr;
        // The outer row runs forwards and the inner one backwards, so the last vertex lies across
        // the start port from the first and closing the polyline draws that port's edge.
        std::vector<PolylineVertex> vertices(rows->outer.begin(), rows->outer.end());
        vertices.insert(vertices.end(), rows->inner.rbegin(), rows->inner.rend());
        return Closed(vertices, rows->outer[0]);
    }
};

}  // namespace

// Null means that the elbow has no outline for its style, section and bend plane, or that its bend
// could not be made. A polyline that does come back belongs to the caller.
std::unique_ptr<AcDbPolyline> MakeOutline(const TDbXDataMap& map) {
    return OutlineBuilder(map).Build();
}

}  // namespace elbow
