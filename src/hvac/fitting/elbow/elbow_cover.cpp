/*
 * Works out the area an elbow covers in plan, either as one polyline or as a set of four-cornered
 * faces. Both requests build a fresh Cover from the parameters and the current UCS Z axis, and
 * ChooseOutline picks the outline family. The plane of the bend then decides the builder: level
 * bends use their two walls, vertical ones a riser footprint or round sections seen from above,
 * and sloped ones points projected to the corner's level. Where both apply, the silencer margin is
 * added before the single-line rule, so that the band replaces the widened width.
 */
#include "hvac/fitting/elbow/elbow_cover.h"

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
#include "hvac/fitting/elbow/elbow_rings.h"
#include "hvac/fitting/elbow/elbow_shape.h"
#include "kernel/xdata_map.h"

namespace elbow {

namespace {

/// The straight piece at each port of the outline: always the full one.
constexpr double kCoverStub = 50.0;
// Shared by the polyline and the faces, which both depend on the same silhouette.
constexpr const wchar_t* kSilhouetteFailed = L"\n倾斜弯头消隐面计算失败!";

// Measured from the centre line to one wall, at the start port and the end port.
struct HalfWidths {
    double start = 0;
    double end = 0;
};

/// A single-line elbow covers the band of the setting "HideWidth", where that is set.
HalfWidths SingleLineRule(const ElbowParams& params, HalfWidths halves) {
    const double band = ContextValue(context::kHideWidth, 0.0);
    if (params.singleLine && band > 0.0) return {band / 2, band / 2};
    return halves;
}

/// Half the widths, grown by the silencer margin where the style's family widens its outline.
HalfWidths WidenedHalves(double startWidth, double endWidth, bool widen) {
    // The margin comes from the start width alone and is used at both ends, so the taper is kept.
    // With a margin of 50, widths 200 and 100 become 300 and 200, and the halves 150 and 100.
    if (widen) {
        const double margin = OutlineSilencerMargin(startWidth);
        startWidth += 2 * margin;
        endWidth += 2 * margin;
    }
    return {startWidth / 2, endWidth / 2};
}

// The shapes drawn in plan. They differ from the style families because a single-line elbow is
// reduced to two of them.
enum class Outline { kArc, kSegmented, kInnerBevel, kInnerArc, kRightAngle };

// An empty result means the elbow covers nothing: MakeOutline then gives null and AppendCoverFaces
// gives 0.
std::optional<Outline> ChooseOutline(const ElbowParams& params) {
    const auto style = params.Style();
    if (!style) return std::nullopt;
    if (params.singleLine) {
        // A single-line elbow in a vertical plane has no cover at all, so the riser builders below
        // are not reached for it.
        if (ClassifyBendPlane(params) == BendPlane::kVertical) return std::nullopt;
        // The inner arc and segmented families are not counted as sharp here; drawn as a single
        // line they take the arc outline.
        const bool sharp = style->family == ElbowFamily::kInnerBevel || style->family == ElbowFamily::kRightAngle;
        return sharp ? Outline::kRightAngle : Outline::kArc;
    }
    switch (style->family) {
        case ElbowFamily::kArc: return Outline::kArc;
        case ElbowFamily::kSegmented: return Outline::kSegmented;
        case ElbowFamily::kInnerBevel: return Outline::kInnerBevel;
        case ElbowFamily::kInnerArc: return Outline::kInnerArc;
        case ElbowFamily::kRightAngle: return Outline::kRightAngle;
    }
    return std::nullopt;
}

/// The style whose silencer form widens the outline of a family.
int WidenedStyle(Outline outline) {
    switch (outline) {
        case Outline::kArc: return 2;
        case Outline::kInnerBevel: return 5;
        case Outline::kInnerArc: return 9;
        case Outline::kRightAngle: return 14;
        // The segmented outline has no widened form. Its walls come from SegmentedWalls, and
        // Widens is not asked about it.
        case Outline::kSegmented: return 0;
    }
    return 0;
}

// Stands in for a style code that is not stored. None of these codes equals the widened one of its
// family, so an elbow without a code keeps its plain width.
int DefaultStyle(Outline outline) {
    switch (outline) {
        case Outline::kInnerBevel: return 4;
        case Outline::kInnerArc: return 8;
        case Outline::kRightAngle: return 13;
        default: return 0;
    }
}

// Holds what both results need. Polyline and Faces choose the outline and the plane in the same
// way but take their own fallback sizes, so a change to one does not carry over to the other.
class Cover {
public:
    // The UCS axis is read once, so all projections, bulges and planes of one result refer to the
    // same direction.
    explicit Cover(const TDbXDataMap& map) : params_(ElbowParams::Read(map)), up_(GetUcsZAxis()) {}

    std::unique_ptr<AcDbPolyline> Polyline() {
        const auto outline = ChooseOutline(params_);
        if (!outline) return nullptr;
        if (*outline == Outline::kSegmented) {
            // Joints between the pieces are drawn only in a level bend; in any other plane the
            // segmented elbow is outlined like the arc style.
            if (ClassifyBendPlane(params_) != BendPlane::kHorizontal) return ArcStylePolyline();
            return SegmentedPolyline();
        }
        if (*outline == Outline::kArc) return ArcStylePolyline();
        return SharpPolyline(*outline);
    }

    // Appends behind whatever the vector already holds. The result is 1 or 0 as a yes or no, not
    // the number of faces added.
    int Faces(std::vector<Quad>& faces) {
        const auto outline = ChooseOutline(params_);
        if (!outline) return 0;
        const size_t before = faces.size();
        switch (*outline) {
            case Outline::kArc: ArcStyleFaces(faces); break;
            case Outline::kSegmented: SegmentedFaces(faces); break;
            // The sharp styles report for themselves whether they could be built.
            default:
                if (!SharpFaces(*outline, faces)) return 0;
                return 1;
        }
        return faces.size() > before || !faces.empty();
    }

private:
    // The fallback is used as the style code when none is stored, and it has to differ from the
    // widened code or unset elbows would be widened.
    bool Widens(Outline outline, int fallback) const { return params_.StyleCode(fallback) == WidenedStyle(outline); }

    // The outline lies in the plane through `on` that is square to the UCS Z axis.
    std::unique_ptr<AcDbPolyline> Closed(const std::vector<PolylineVertex>& vertices, const AcGePoint3d& on) const {
        return MakePolyline(vertices, {on, up_}, Closure::kClosed);
    }

    // Arc styles.

    std::unique_ptr<AcDbPolyline> ArcStylePolyline() {
        const int section = params_.SectionCode(1);
        const double startWidth = params_.StartWidth(300.0);
        const bool round = section == 1;
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(100.0);
        const BendPlane plane = ClassifyBendPlane(params_);
        // Section codes other than 0 and 1 have no outline, whatever the plane.
        if (section != 0 && section != 1) return nullptr;
        if (plane == BendPlane::kHorizontal) {
            const HalfWidths halves =
                SingleLineRule(params_, WidenedHalves(startWidth, endWidth, Widens(Outline::kArc, 0)));
            return round ? RoundArcPolyline(halves) : RectArcPolyline(halves);
        }
        // Outside the level plane the silencer margin is not added; the single-line rule still
        // applies.
        const HalfWidths halves = SingleLineRule(params_, {startWidth / 2, endWidth / 2});
        if (plane == BendPlane::kVertical) {
            if (round) return VerticalRoundPolyline(halves);
            return RiserPolyline(true, halves);
        }
        if (plane == BendPlane::kSloped && round) return SlopedRoundPolyline(halves);
        return nullptr;
    }

    // Empty when no bend can be made from the three points; the callers then return nothing.
    std::optional<Bend> CoverBend(HalfWidths halves) const {
        return Bend::Make(params_.start, params_.corner, params_.end, kCoverStub, halves.start, halves.end);
    }

    // Goes out along the outer wall, across the end port and back along the inner wall, starting
    // and ending at the centre of the start port.
    std::unique_ptr<AcDbPolyline> RectArcPolyline(HalfWidths halves) const {
        const auto bend = CoverBend(halves);
        if (!bend) return nullptr;
        const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
        // A bulge is the tangent of a quarter of the arc's angle, about 0.414 for a right angle,
        // and its sign gives the direction of turn. It sits on the vertex where the arc begins.
        const double outerBulge = GetArcBulge(outer.startStub, outer.middle, outer.endStub, &up_);
        // The inner wall is walked from end to start, so its points are passed in that order.
        // Passed the other way, the arc would bow to the wrong side.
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

    // Makes the bend twice: the first gives the legs and the end stub, the second uses that stub
    // after it has been brought into the start's plane, so that all points of the outline can lie
    // in one plane.
    std::unique_ptr<AcDbPolyline> RoundArcPolyline(HalfWidths halves) const {
        const auto first = CoverBend(halves);
        if (!first) return nullptr;
        // The end stub is brought into the plane of the start stub, square to the bend's normal.
        const AcGePoint3d endStub = ProjectedOnPlane(first->endStub, first->startStub, first->normal);
        // The end port is rebuilt one stub length beyond the projected point, which replaces the
        // stored end port.
        const auto bend = Bend::Make(params_.start, params_.corner, endStub + first->endLeg * kCoverStub, kCoverStub,
                                     halves.start, halves.end);
        if (!bend) return nullptr;
        const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
        // The end corners are set off along the first bend's leg, the same direction that placed
        // the new end port.
        const AcGePoint3d outerEndPort = outer.endStub + first->endLeg * kCoverStub;
        const AcGePoint3d innerEndPort = inner.endStub + first->endLeg * kCoverStub;
        const double outerBulge = GetArcBulge(outer.startStub, outer.middle, outer.endStub, &up_);
        const double innerBulge = GetArcBulge(inner.endStub, inner.middle, inner.startStub, &up_);
        // The stub points stand twice: the first closes the straight piece, the second begins the
        // arc or the next straight. Only the vertex where an arc starts carries a bulge.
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
                            {bend->startStub, bend->normal}, Closure::kOpen);
    }

    // Joins four chains into one loop: the outer silhouette, the end port's section, the inner
    // silhouette backwards and the start port's section. The given half widths shape the port
    // sections only, since the silhouette is computed from the parameters.
    std::unique_ptr<AcDbPolyline> SlopedRoundPolyline(HalfWidths halves) const {
        const AcGePoint3d level = params_.corner;
        const auto section = [&](const AcGePoint3d& center, double half, const AcGeVector3d& leg) {
            AcGePoint3dArray points;
            MakeRoundSectionPoints(points, center, 2 * half, leg, up_, leg);
            std::vector<AcGePoint3d> flat;
            // All points are dropped along the UCS Z axis to the corner's level, because a
            // polyline of this kind is flat.
            for (const AcGePoint3d& p : points) flat.push_back(ProjectedOnPlane(p, level, up_));
            return flat;
        };
        const std::vector<AcGePoint3d> start = section(params_.start, halves.start, params_.StartLeg());
        const std::vector<AcGePoint3d> end = section(params_.end, halves.end, params_.EndLeg());
        const auto silhouette = MakeSlopedRoundSilhouette(params_);
        if (!silhouette) {
            acutPrintf(kSilhouetteFailed);
            // A missing silhouette gives a polyline without vertices, not a null pointer, so
            // callers cannot tell this case by testing for null.
            return std::make_unique<AcDbPolyline>();
        }
        std::vector<PolylineVertex> vertices(silhouette->outer.begin(), silhouette->outer.end());
        // A section may be listed from either side. The end that touches the chain decides whether
        // it is added forwards or backwards; if neither end touches, the section is left out.
        const auto attach = [&](const std::vector<AcGePoint3d>& points, const AcGePoint3d& meeting) {
            if (points.empty()) return;
            if (meeting.isEqualTo(points.front(), g_globalTol)) {
                vertices.insert(vertices.end(), points.begin(), points.end());
            } else if (meeting.isEqualTo(points.back(), g_globalTol)) {
                vertices.insert(vertices.end(), points.rbegin(), points.rend());
            }
        };
        // The order of these steps is the order of the loop, since each chain is expected to begin
        // where the vertices so far leave off.
        attach(end, silhouette->outer.back());
        vertices.insert(vertices.end(), silhouette->inner.rbegin(), silhouette->inner.rend());
        attach(start, silhouette->inner.front());
        return Closed(vertices, level);
    }

    // Seen from above, the elbow is a strip between its ports with a section curve at each end.
    // The normal of a vertical bend lies level, so it gives the strip's width.
    std::unique_ptr<AcDbPolyline> VerticalRoundPolyline(HalfWidths halves) const {
        const AcGeVector3d normal = params_.Normal().normal();
        // Both ports are moved to the height of the corner, which puts the strip in one level
        // plane.
        const AcGePoint3d start = WithZ(params_.start, params_.corner.z);
        const AcGePoint3d end = WithZ(params_.end, params_.corner.z);
        const double storedEndHalf = params_.endWidth.value_or(0.0) / 2;
        auto outline =
            MakePolyline({start + normal * halves.start, end + normal * storedEndHalf}, {start, up_}, Closure::kOpen);
        const auto joinSection = [&](const AcGePoint3d& port, double half, const AcGeVector3d& axis,
                                     const AcGeVector3d& other) {
            AcDbPolyline section;
            // A leg that points straight up has no direction in plan, so the other leg supplies
            // the side for its section.
            const AcGeVector3d side = axis.isParallelTo(up_) ? other : axis;
            MakeRoundSectionPolyline(port, 2 * half, axis, up_, section, side);
            JoinPolylines(*outline, section);
        };
        // The end section must be joined before the return edge is appended, and the start section
        // after it, because each join continues from the outline's open end. Closing comes last
        // for the same reason.
        joinSection(params_.end, halves.end, params_.end - params_.corner, (params_.corner - params_.start).normal());
        const std::vector<PolylineVertex> back = {end - normal * storedEndHalf, start - normal * halves.start};
        AppendVertices(back, {start, up_}, *outline);
        joinSection(params_.start, halves.start, params_.start - params_.corner,
                    (params_.corner - params_.end).normal());
        outline->setClosed(true);
        return outline;
    }

    // Half heights fall back to 50, half of 100, and are passed beside the half widths because a
    // vertical bend shows both in plan.
    RiserFootprint Riser(bool arcStyle, HalfWidths halves) const {
        return RiserFootprint::ForStyle(params_, arcStyle, halves.start, halves.end,
                                        params_.startHeight.value_or(100.0) / 2, params_.EndHeightOrStart(100.0) / 2);
    }

    std::unique_ptr<AcDbPolyline> RiserPolyline(bool arcStyle, HalfWidths halves) const {
        const RiserFootprint riser = Riser(arcStyle, halves);
        // With a crossing the footprint has eight corners, the level leg's width stepping to the
        // other leg's; without one it is a plain four-cornered shape. Both crossing points must be
        // set together, as only the upper one is tested.
        if (riser.crossUp) {
            return Closed({riser.levelUp, *riser.crossUp, riser.nearUp, riser.farUp, riser.farDown, riser.nearDown,
                           *riser.crossDown, riser.levelDown},
                          riser.level);
        }
        return Closed({riser.levelUp, riser.farUp, riser.farDown, riser.levelDown}, riser.level);
    }

    // The styles with a sharp outer corner.

    std::unique_ptr<AcDbPolyline> SharpPolyline(Outline outline) const {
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
                // A right angle needs the single inner corner. It also returns to its first
                // vertex, though the polyline is closed as well.
                if (outline == Outline::kRightAngle) {
                    vertices.insert(vertices.end(), {bend->InnerCorner(), inner.startPort, outer.startPort});
                } else {
                    // The bevel and the inner arc use the same vertices. A bulge of 0 leaves the
                    // line between the two inner stubs straight, which is the bevel; the arc's own
                    // bulge bends it.
                    const double bulge = outline == Outline::kInnerArc
                                             ? GetArcBulge(inner.endStub, inner.middle, inner.startStub, &up_)
                                             : 0.0;
                    vertices.insert(vertices.end(), {{inner.endStub, bulge}, inner.startStub, inner.startPort});
                }
                return Closed(vertices, bend->startStub);
            }
            case BendPlane::kVertical:
                return RiserPolyline(false, SingleLineRule(params_, {startWidth / 2, endWidth / 2}));
            default: return nullptr;
        }
    }

    // Style 3.

    std::unique_ptr<AcDbPolyline> SegmentedPolyline() const {
        const auto rows = SegmentedWalls::Make(params_);
        if (!rows) return nullptr;
        std::vector<PolylineVertex> vertices(rows->outer.begin(), rows->outer.end());
        vertices.insert(vertices.end(), rows->inner.rbegin(), rows->inner.rend());
        return Closed(vertices, rows->outer[0]);
    }

    // Faces.

    struct Rows {
        std::vector<AcGePoint3d> outer, inner;
    };

    // Makes one face between each pair of neighbouring points. Rows of five points give four
    // faces; if one row is longer, its surplus is ignored, and rows of fewer than two points add
    // nothing.
    void AddBand(const std::vector<AcGePoint3d>& outer, const std::vector<AcGePoint3d>& inner,
                 std::vector<Quad>& faces) const {
        for (size_t k = 1; k < outer.size() && k < inner.size(); ++k) {
            faces.push_back({outer[k - 1], outer[k], inner[k], inner[k - 1]});
        }
    }

    // Also decides how much is added: a bend whose plane is kNone adds no faces.
    void ArcStyleFaces(std::vector<Quad>& faces) const {
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: HorizontalArcFaces(faces); break;
            case BendPlane::kVertical: VerticalArcFaces(faces); break;
            case BendPlane::kSloped: SlopedArcFaces(faces); break;
            case BendPlane::kNone: break;
        }
    }

    // The faces of a level bend. Fallback widths are 300 for a round duct and 150 otherwise. The
    // single-line rule is missing here because ArcFaceRows applies it.
    void HorizontalArcFaces(std::vector<Quad>& faces) const {
        const int section = params_.SectionCode(1);
        const bool round = section == 1;
        const double startWidth = params_.StartWidth(round ? 300.0 : 150.0);
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(150.0);
        // The same test as Widens makes for the arc outline.
        const bool widen = params_.StyleCode(0) == 2;
        if (const auto rows = ArcFaceRows(WidenedHalves(startWidth, endWidth, widen), false)) {
            AddBand(rows->outer, rows->inner, faces);
        }
    }

    /// The walls in steps of "MinDiffAng", from the start port to the end port. A sloped bend is first laid flat.
    std::optional<Rows> ArcFaceRows(HalfWidths halves, bool flatten) const {
        // The corner is not projected below, because the projection plane passes through it
        // already.
        AcGePoint3d start = params_.start, corner = params_.corner, end = params_.end;
        if (flatten) {
            start = ProjectedOnPlane(start, params_.corner, up_);
            end = ProjectedOnPlane(end, params_.corner, up_);
        }
        // Applied after any widening by the caller, so a set band replaces the widened halves of a
        // single-line elbow.
        halves = SingleLineRule(params_, halves);
        const auto bend = Bend::Make(start, corner, end, kCoverStub, halves.start, halves.end);
        if (!bend) return std::nullopt;
        const double step = GetMinDiffAng();
        // One count taken from the bend's own sweep serves both walls, which keeps the rows
        // equally long for AddBand.
        const int steps = StepCount(bend->Sweep(), step);
        Rows rows;
        for (const int side : {+1, -1}) {
            const BendWall wall = bend->Wall(side);
            const AcGeCircArc3d arc(wall.startStub, wall.middle, wall.endStub);
            // Each wall turns about the centre of its own arc, since the walls of a tapering elbow
            // do not share one. The bend's centre is used where the three points form no arc.
            const AcGePoint3d center = arc.isValid() ? arc.center() : bend->center;
            auto& row = side > 0 ? rows.outer : rows.inner;
            row = {wall.startPort, wall.startStub};
            // Each point is turned from the stub itself and not from the previous point, so
            // rounding does not build up. Two steps of 45° give five points in the row: port,
            // stub, two turned points and the end port.
            for (int i = 1; i <= steps; ++i) row.push_back(Rotated(wall.startStub, step * i, -bend->normal, center));
            row.push_back(wall.endPort);
        }
        return rows;
    }

    // A rectangular duct is laid flat and treated like a level bend, without a silencer margin. A
    // round one is covered by a fan at each port and a band between its silhouette lines.
    void SlopedArcFaces(std::vector<Quad>& faces) const {
        if (params_.SectionCode(0) == 0) {
            if (const auto rows =
                    ArcFaceRows({params_.StartWidth(150.0) / 2, params_.endWidth.value_or(150.0) / 2}, true)) {
                AddBand(rows->outer, rows->inner, faces);
            }
            return;
        }
        // The fans are added before the silhouette is tried, so they remain in the vector if it
        // fails.
        SlopedPortFans(faces);
        const auto silhouette = MakeSlopedRoundSilhouette(params_);
        if (!silhouette) {
            acutPrintf(kSilhouetteFailed);
            return;
        }
        AddBand(silhouette->outer, silhouette->inner, faces);
    }

    /// Half of each port's section, seen from above, as a fan.
    void SlopedPortFans(std::vector<Quad>& faces) const {
        const AcGePoint3d level = params_.corner;
        // One step more than the half turn needs, with the angle divided again to fit exactly:
        // four steps of 45° become five of 36°.
        const int steps = StepCount(kPi, GetMinDiffAng()) + 1;
        const double step = kPi / steps;
        const auto fan = [&](const AcGePoint3d& port, double half, const AcGeVector3d& toCorner, double turn) {
            const AcGeVector3d across = Rotated(ProjectedOnPlane(toCorner, up_), turn, up_).normal();
            // Turning the axis round for a port above the corner keeps the swept half on the side
            // away from the corner in plan. Without it, a raised port would get the half that
            // falls inside the elbow.
            const AcGeVector3d axis = port.z > params_.corner.z ? -toCorner : toCorner;
            const AcGePoint3d hub = ProjectedOnPlane(port, level, up_);
            AcGePoint3d point = port + across * half;
            AcGePoint3d previous;
            for (int i = 0; i <= steps; ++i) {
                const AcGePoint3d flat = ProjectedOnPlane(point, level, up_);
                // A triangle written as a quad, with the hub as both first and last corner. The
                // first pass only records a point, so n steps give n triangles.
                if (i > 0) faces.push_back({hub, flat, previous, hub});
                previous = flat;
                // The point moves on the real, tilted circle and is flattened only for the face,
                // which gives the foreshortened shape seen from above.
                point = Rotated(point, turn > 0 ? step : -step, axis, port);
            }
        };
        // The two fans start on opposite sides, with the turning sense following the sign, because
        // each leg is looked at from its own port.
        fan(params_.start, params_.StartWidth(200.0) / 2, (params_.corner - params_.start).normal(), -kHalfPi);
        fan(params_.end, params_.endWidth.value_or(200.0) / 2, (params_.corner - params_.end).normal(), kHalfPi);
    }

    // Serves the arc and the segmented families alike. No single-line rule is needed, as
    // ChooseOutline gives no outline for a single-line elbow in a vertical plane.
    void VerticalArcFaces(std::vector<Quad>& faces) const {
        const int section = params_.SectionCode(1);
        const bool round = section == 1;
        const double startWidth = params_.StartWidth(round ? 300.0 : 150.0);
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(150.0);
        if (section == 0) {
            RiserFaces(
                RiserFootprint::Make(params_, startWidth / 2, endWidth / 2, params_.startHeight.value_or(150.0) / 2,
                                     params_.EndHeightOrStart(150.0) / 2, RiserHalfHeight(150.0)),
                faces);
        } else if (round) {
            VerticalRoundFaces(startWidth / 2, endWidth / 2, faces);
        }
    }

    // Picks the height of the leg that is not level: with a level start leg and an end height of
    // 200 the result is 100. The test uses the world Z axis, not that of the UCS.
    double RiserHalfHeight(double fallback) const {
        const bool startIsLevel = (params_.start - params_.corner).isPerpendicularTo(AcGeVector3d::kZAxis);
        return (startIsLevel ? params_.EndHeightOrStart(fallback) : params_.startHeight.value_or(fallback)) / 2;
    }

    // With a crossing the level leg and the other leg get a face each, together covering the
    // eight-cornered outline; otherwise one face is enough.
    static void RiserFaces(const RiserFootprint& riser, std::vector<Quad>& faces) {
        if (riser.crossUp) {
            faces.push_back({riser.levelUp, *riser.crossUp, *riser.crossDown, riser.levelDown});
            faces.push_back({riser.nearUp, riser.farUp, riser.farDown, riser.nearDown});
        } else {
            faces.push_back({riser.levelUp, riser.farUp, riser.farDown, riser.levelDown});
        }
    }

    // Covers the strip between the two ports with one face and closes each end with a fan about
    // the port's centre.
    void VerticalRoundFaces(double startHalf, double endHalf, std::vector<Quad>& faces) const {
        const AcGeVector3d normal = params_.Normal().normal();
        const AcGePoint3d start = WithZ(params_.start, params_.corner.z);
        const AcGePoint3d end = WithZ(params_.end, params_.corner.z);
        faces.push_back(
            {start + normal * startHalf, end + normal * endHalf, end - normal * endHalf, start - normal * startHalf});
        const auto fan = [&](const AcGePoint3d& hub, double half, const AcGeVector3d& axis, const AcGePoint3d& other) {
            AcDbPolyline scratch;
            AcGePoint3dArray points;
            // The polyline is only scratch space; what counts is how the section appears from
            // above. A view that is neither face-on nor oblique leaves the list empty, and no fan
            // is added.
            const SectionView view = MakeRoundSectionPolyline(hub, 2 * half, axis, up_, scratch, axis);
            if (view == SectionView::kFaceOn) {
                // At least one step, because the half turn is divided by this number.
                const int steps = std::max(1, StepCount(kPi, GetMinDiffAng()));
                // Starts a quarter turn to one side and sweeps across the direction away from the
                // other port, so the half circle lies outside the strip.
                AcGePoint3d point = hub + Rotated(hub - other, kHalfPi, up_).normal() * half;
                for (int i = 0; i <= steps; ++i) {
                    points.append(point);
                    point = Rotated(point, kPi / steps, -up_, hub);
                }
            } else if (view == SectionView::kOblique) {
                GetPolylineOutlinePoints(scratch, points);
            }
            for (int i = 0; i + 1 < points.length(); ++i) faces.push_back({hub, points[i], points[i + 1], hub});
        };
        fan(start, startHalf, params_.start - params_.corner, end);
        fan(end, endHalf, params_.end - params_.corner, start);
    }

    // Only a level bend shows its pieces; the vertical and sloped cases are covered as if the bend
    // were an arc, as in Polyline.
    void SegmentedFaces(std::vector<Quad>& faces) const {
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal:
                if (const auto rows = SegmentedWalls::Make(params_)) AddBand(rows->outer, rows->inner, faces);
                break;
            case BendPlane::kVertical: VerticalArcFaces(faces); break;
            case BendPlane::kSloped: SlopedArcFaces(faces); break;
            case BendPlane::kNone: break;
        }
    }

    // Returns false without adding anything when the bend cannot be made or its plane is neither
    // level nor vertical.
    bool SharpFaces(Outline outline, std::vector<Quad>& faces) const {
        const double startWidth = params_.StartWidth(150.0);
        const double endWidth = params_.endWidth.value_or(150.0);
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: {
                HalfWidths halves = WidenedHalves(startWidth, endWidth, Widens(outline, 0));
                // Only the right angle needs this rule, because a single-line elbow reaches the
                // sharp outlines in that form alone.
                if (outline == Outline::kRightAngle) halves = SingleLineRule(params_, halves);
                const auto bend = CoverBend(halves);
                if (!bend) return false;
                const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
                const AcGePoint3d sharp = bend->OuterCorner();
                // Where the start leg's inner wall meets the end leg's outer wall.
                const AcGePoint3d meeting = params_.corner - bend->startLeg * halves.end + bend->endLeg * halves.start;
                if (outline == Outline::kRightAngle) {
                    // The first face takes the start leg right through to the outer wall, and the
                    // second covers what is left of the end leg, so the two do not overlap.
                    faces.push_back({outer.startPort, sharp, meeting, inner.startPort});
                    faces.push_back({bend->InnerCorner(), meeting, outer.endPort, inner.endPort});
                } else if (outline == Outline::kInnerBevel) {
                    faces.push_back({outer.startPort, sharp, meeting, inner.startPort});
                    // Fills the slanted part between the start leg's inner wall and the end stub;
                    // the last face then covers the straight end piece.
                    faces.push_back({inner.startStub, meeting, outer.endStub, inner.endStub});
                    faces.push_back({inner.endStub, outer.endStub, outer.endPort, inner.endPort});
                } else {
                    InnerArcFaces(*bend, sharp, faces);
                }
                return true;
            }
            case BendPlane::kVertical: {
                const RiserFootprint riser = RiserFootprint::ForStyle(params_, false, startWidth / 2, endWidth / 2,
                                                                      params_.startHeight.value_or(150.0) / 2,
                                                                      params_.EndHeightOrStart(150.0) / 2);
                RiserFaces(riser, faces);
                return true;
            }
            default: return false;
        }
    }

    // Covers the straight pieces with a quad each and the bend between them with triangles that
    // all share the sharp outer corner. There are five faces plus one for each step along the
    // inner arc, so seven for two steps.
    void InnerArcFaces(const Bend& bend, const AcGePoint3d& sharp, std::vector<Quad>& faces) const {
        const BendWall outer = bend.Wall(+1), inner = bend.Wall(-1);
        faces.push_back({outer.startPort, inner.startPort, inner.startStub, outer.startStub});
        // Triangles repeat a corner, each as the hiding faces have always had it.
        faces.push_back({outer.startStub, sharp, inner.startStub, outer.startStub});
        const AcGeCircArc3d arc(inner.startStub, inner.middle, inner.endStub);
        // The inner wall's own centre is preferred, as the inner arc need not share the bend's
        // centre.
        const AcGePoint3d center = arc.isValid() ? arc.center() : bend.center;
        const double step = GetMinDiffAng();
        const int steps = StepCount(bend.Sweep(), step);
        AcGePoint3d point = inner.startStub;
        for (int i = 0; i < steps; ++i) {
            const AcGePoint3d next = Rotated(point, step, -bend.normal, center);
            faces.push_back({sharp, point, next, sharp});
            point = next;
        }
        // Closes the gap between the last stepped point and the exact stub, so the fan meets the
        // end piece whatever the step size.
        faces.push_back({sharp, point, inner.endStub, sharp});
        faces.push_back({inner.endStub, sharp, outer.endStub, inner.endStub});
        faces.push_back({outer.endPort, inner.endPort, inner.endStub, outer.endStub});
    }

    ElbowParams params_;
    // The UCS Z axis, taken as the direction of view for plan projections.
    AcGeVector3d up_;
};

}  // namespace

// Null when the style, section or plane has no outline. A failed silhouette of a sloped round
// elbow gives an empty polyline instead.
std::unique_ptr<AcDbPolyline> MakeOutline(const TDbXDataMap& map) {
    return Cover(map).Polyline();
}

// The caller's vector is extended, not cleared, so the faces of several fittings can be gathered
// in it.
int AppendCoverFaces(const TDbXDataMap& map, std::vector<Quad>& faces) {
    return Cover(map).Faces(faces);
}

}  // namespace elbow
