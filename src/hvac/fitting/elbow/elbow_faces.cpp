// The hiding faces of an elbow: the area of its outline in faces, laid where the cover relation looks for them.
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
#include "hvac/fitting/elbow/elbow_cover.h"
#include "hvac/fitting/elbow/elbow_cover_rules.h"
#include "hvac/fitting/elbow/elbow_rings.h"

namespace elbow {

namespace {

// Covers the area of an elbow, seen from above, with quads appended to the caller's list. Build
// picks an outline kind and hands it to the arc, segmented or sharp branch, and each of these
// splits again by the plane in which the bend lies. Pairs of walls become strips through AddBand,
// round sections become fans of triangles around a hub, and vertical bends may take their corners
// from a RiserFootprint. The parameters are only read, so the list is the one thing that grows
// from step to step. GetMinDiffAng sets how finely curves are stepped.
class FaceBuilder : public CoverBase {
public:
    using CoverBase::CoverBase;

    // The result is 1 or 0, not a number of faces. The arc and segmented branches are judged by
    // whether the list holds anything, the sharp branch by its own answer; without an outline the
    // list stays as it was.
    int Build(std::vector<Quad>& faces) const {
        const auto outline = ChooseOutline(params_);
        if (!outline) return 0;
        switch (*outline) {
            case Outline::kArc: ArcStyleFaces(faces); break;
            case Outline::kSegmented: SegmentedFaces(faces); break;
            default: return SharpFaces(*outline, faces) ? 1 : 0;
        }
        return !faces.empty();
    }

private:
    // Both rows run from the start port to the end port, and points with the same index face each
    // other across the duct.
    struct Rows {
        std::vector<AcGePoint3d> outer, inner;
    };

    void AddBand(const std::vector<AcGePoint3d>& outer, const std::vector<AcGePoint3d>& inner,
                 std::vector<Quad>& faces) const {
        // Two rows of n points give n - 1 quads, and the shorter row sets the limit, so an empty
        // row adds nothing. The corners go along the outer wall and back along the inner one,
        // which keeps a quad's edges from crossing.
        for (size_t k = 1; k < outer.size() && k < inner.size(); ++k) {
            faces.push_back({outer[k - 1], outer[k], inner[k], inner[k - 1]});
        }
    }

    void ArcStyleFaces(std::vector<Quad>& faces) const {
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: HorizontalArcFaces(faces); break;
            case BendPlane::kVertical: VerticalArcFaces(faces); break;
            case BendPlane::kSloped: SlopedArcFaces(faces); break;
            case BendPlane::kNone: break;
        }
    }

    void HorizontalArcFaces(std::vector<Quad>& faces) const {
        const int section = params_.SectionCode(1);
        const bool round = section == 1;
        const double startWidth = params_.StartWidth(round ? 300.0 : 150.0);
        // Only a round bend lets a missing end width follow the start. With section 0, a start
        // width of 400 and no end width go into WidenedHalves as 400 and 150.
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(150.0);
        const bool widen = params_.StyleCode(0) == 2;
        if (const auto rows = ArcFaceRows(WidenedHalves(startWidth, endWidth, widen), false)) {
            AddBand(rows->outer, rows->inner, faces);
        }
    }

    /// The walls in steps of "MinDiffAng", from the start port to the end port. A sloped bend is first laid flat.
    std::optional<Rows> ArcFaceRows(HalfWidths halves, bool flatten) const {
        AcGePoint3d start = params_.start, corner = params_.corner, end = params_.end;
        // Both ports are moved along up_ to the corner's level, so the bend is built from the plan
        // view of its legs and the corner itself stays put.
        if (flatten) {
            start = ProjectedOnPlane(start, params_.corner, up_);
            end = ProjectedOnPlane(end, params_.corner, up_);
        }
        halves = SingleLineRule(params_, halves);
        const auto bend = Bend::Make(start, corner, end, kCoverStub, halves.start, halves.end);
        if (!bend) return std::nullopt;
        const double step = GetMinDiffAng();
        const int steps = StepCount(bend->Sweep(), step);
        Rows rows;
        // One step count serves both sides, which is what lets AddBand pair the rows by index.
        // With 6 steps each row holds 9 points (start port, start stub, 6 turned points, end port)
        // and the band gets 8 faces.
        for (const int side : {+1, -1}) {
            const BendWall wall = bend->Wall(side);
            const AcGeCircArc3d arc(wall.startStub, wall.middle, wall.endStub);
            // Three points that define no circle, such as coinciding ones on a wall without
            // radius, leave the arc invalid; the bend's own centre then takes over.
            const AcGePoint3d center = arc.isValid() ? arc.center() : bend->center;
            auto& row = side > 0 ? rows.outer : rows.inner;
            row = {wall.startPort, wall.startStub};
            // Every point is turned from the start stub by i whole steps rather than from the
            // point before it, so rounding does not add up. The end stub is not in the row: the
            // last turned point is joined straight to the end port.
            for (int i = 1; i <= steps; ++i) row.push_back(Rotated(wall.startStub, step * i, -bend->normal, center));
            row.push_back(wall.endPort);
        }
        return rows;
    }

    void SlopedArcFaces(std::vector<Quad>& faces) const {
        // Section 0 is covered by one flattened band. Other sections need the two port fans and
        // the band between the silhouette's walls.
        if (params_.SectionCode(0) == 0) {
            if (const auto rows =
                    ArcFaceRows({params_.StartWidth(150.0) / 2, params_.endWidth.value_or(150.0) / 2}, true)) {
                AddBand(rows->outer, rows->inner, faces);
            }
            return;
        }
        // The fans go in before the silhouette is tried. If that fails, they stay in the list, a
        // message is printed and Build still returns 1.
        SlopedPortFans(faces);
        const auto silhouette = MakeSlopedRoundSilhouette(params_);
        if (!silhouette) {
            acutPrintf(kSilhouetteFailed);
            return;
        }
        AddBand(silhouette->outer, silhouette->inner, faces);
    }

    /// Half of each port's section, seen from above, as a fan. The two fans grow step by step together: each step
    /// adds the start port's face, then the end port's.
    void SlopedPortFans(std::vector<Quad>& faces) const {
        const AcGePoint3d level = params_.corner;
        // The added 1 keeps the divisor below above zero even when the step count is 0.
        const int steps = StepCount(kPi, GetMinDiffAng()) + 1;
        const double step = kPi / steps;
        struct Fan {
            AcGePoint3d hub;
            std::vector<AcGePoint3d> rim;
        };
        const auto fan = [&](const AcGePoint3d& port, double half, const AcGeVector3d& toCorner, double turn) {
            // The leg is flattened before the quarter turn, so the rim starts level with the port,
            // at the side of the duct.
            const AcGeVector3d across = Rotated(ProjectedOnPlane(toCorner, up_), turn, up_).normal();
            // Turning the axis round for a port above the corner keeps it pointing upward. The
            // half circle, once projected, then bulges away from the corner whether the leg climbs
            // or drops; with a fixed axis one of the two cases would bulge into the duct.
            const AcGeVector3d axis = port.z > params_.corner.z ? -toCorner : toCorner;
            Fan result{ProjectedOnPlane(port, level, up_), {}};
            AcGePoint3d point = port + across * half;
            for (int i = 0; i <= steps; ++i) {
                result.rim.push_back(ProjectedOnPlane(point, level, up_));
                point = Rotated(point, turn > 0 ? step : -step, axis, port);
            }
            return result;
        };
        const Fan start =
            fan(params_.start, params_.StartWidth(200.0) / 2, (params_.corner - params_.start).normal(), -kHalfPi);
        const Fan end =
            fan(params_.end, params_.endWidth.value_or(200.0) / 2, (params_.corner - params_.end).normal(), kHalfPi);
        // Each rim holds steps + 1 points, so starting at 1 makes one triangle for each step. The
        // hub is given twice to fill the quad's four corners.
        for (int i = 1; i <= steps; ++i) {
            for (const Fan* each : {&start, &end})
                faces.push_back({each->hub, each->rim[i], each->rim[i - 1], each->hub});
        }
    }

    void VerticalArcFaces(std::vector<Quad>& faces) const {
        const int section = params_.SectionCode(1);
        const bool round = section == 1;
        const double startWidth = params_.StartWidth(round ? 300.0 : 150.0);
        const double endWidth = round ? params_.EndWidthOrStart(300.0) : params_.endWidth.value_or(150.0);
        // Sections other than 0 and 1 add no face in a vertical bend.
        if (section == 0) {
            ArcRiserFaces(
                RiserFootprint::Make(params_, startWidth / 2, endWidth / 2, params_.startHeight.value_or(150.0) / 2,
                                     params_.EndHeightOrStart(150.0) / 2, RiserHalfHeight(150.0)),
                faces);
        } else if (round) {
            VerticalRoundFaces(startWidth / 2, endWidth / 2, faces);
        }
    }

    // The height that counts is that of the leg which is not level. With a level start leg and an
    // end height of 400 the result is 200; when the start leg is not level, the start height is
    // halved instead.
    double RiserHalfHeight(double fallback) const {
        const bool startIsLevel = (params_.start - params_.corner).isPerpendicularTo(AcGeVector3d::kZAxis);
        return (startIsLevel ? params_.EndHeightOrStart(fallback) : params_.startHeight.value_or(fallback)) / 2;
    }

    /// The arc styles start each face at the level port's upper edge.
    static void ArcRiserFaces(const RiserFootprint& riser, std::vector<Quad>& faces) {
        // crossUp decides for both cross points: crossDown is read without a test of its own, so a
        // footprint must set the two together. With them the area is two quads, without them a
        // single one from the level port to the far edge.
        if (riser.crossUp) {
            faces.push_back({riser.levelUp, *riser.crossUp, *riser.crossDown, riser.levelDown});
            faces.push_back({riser.nearUp, riser.farUp, riser.farDown, riser.nearDown});
        } else {
            faces.push_back({riser.levelUp, riser.farUp, riser.farDown, riser.levelDown});
        }
    }

    /// The styles with a sharp corner start each face at its lower edge on the level port's side.
    static void SharpRiserFaces(const RiserFootprint& riser, std::vector<Quad>& faces) {
        // These are the same corners in the same direction as in ArcRiserFaces, begun one corner
        // earlier.
        if (riser.crossUp) {
            faces.push_back({riser.levelDown, riser.levelUp, *riser.crossUp, *riser.crossDown});
            faces.push_back({riser.nearDown, riser.nearUp, riser.farUp, riser.farDown});
        } else {
            faces.push_back({riser.levelDown, riser.levelUp, riser.farUp, riser.farDown});
        }
    }

    void VerticalRoundFaces(double startHalf, double endHalf, std::vector<Quad>& faces) const {
        const AcGeVector3d normal = params_.Normal().normal();
        // Both ports are brought to the corner's height, so a port straight above or below the
        // corner falls onto it and the quad spans the plan length of the level leg.
        const AcGePoint3d start = WithZ(params_.start, params_.corner.z);
        const AcGePoint3d end = WithZ(params_.end, params_.corner.z);
        faces.push_back(
            {start + normal * startHalf, end + normal * endHalf, end - normal * endHalf, start - normal * startHalf});
        const auto fan = [&](const AcGePoint3d& hub, double half, const AcGeVector3d& axis, const AcGePoint3d& other) {
            AcDbPolyline scratch;
            AcGePoint3dArray points;
            // The returned view decides where the rim comes from: computed here when face-on, read
            // from the scratch polyline when oblique. For another view the points stay empty and
            // the loop below adds nothing.
            const SectionView view = MakeRoundSectionPolyline(hub, 2 * half, axis, up_, scratch, axis);
            if (view == SectionView::kFaceOn) {
                const int steps = std::max(1, StepCount(kPi, GetMinDiffAng()));
                // The rim starts a quarter turn to the side of the line from the other port and
                // sweeps half a turn, passing through the direction away from that port. With the
                // other port on the -x side it goes from +y over +x to -y, so the half disc lies
                // beyond the end of the quad.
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
        // The axes come from the ports at their true heights. Taken from the flattened points, the
        // axis of an upright leg would have no length.
        fan(start, startHalf, params_.start - params_.corner, end);
        fan(end, endHalf, params_.end - params_.corner, start);
    }

    void SegmentedFaces(std::vector<Quad>& faces) const {
        // Only a horizontal bend shows its segments; vertical and sloped ones share the faces of
        // the arc style.
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal:
                if (const auto rows = SegmentedWalls::Make(params_)) AddBand(rows->outer, rows->inner, faces);
                break;
            case BendPlane::kVertical: VerticalArcFaces(faces); break;
            case BendPlane::kSloped: SlopedArcFaces(faces); break;
            case BendPlane::kNone: break;
        }
    }

    bool SharpFaces(Outline outline, std::vector<Quad>& faces) const {
        const double startWidth = params_.StartWidth(150.0);
        const double endWidth = params_.endWidth.value_or(150.0);
        switch (ClassifyBendPlane(params_)) {
            case BendPlane::kHorizontal: {
                HalfWidths halves = WidenedHalves(startWidth, endWidth, Widens(outline, 0));
                if (outline == Outline::kRightAngle) halves = SingleLineRule(params_, halves);
                const auto bend = CoverBend(halves);
                if (!bend) return false;
                const BendWall outer = bend->Wall(+1), inner = bend->Wall(-1);
                const AcGePoint3d sharp = bend->OuterCorner();
                // Where the start leg's inner wall meets the end leg's outer wall.
                const AcGePoint3d meeting = params_.corner - bend->startLeg * halves.end + bend->endLeg * halves.start;
                if (outline == Outline::kRightAngle) {
                    // The first quad takes the whole start leg with the square at the outer
                    // corner; the second begins at the meeting line, so the two share an edge and
                    // do not overlap.
                    faces.push_back({outer.startPort, sharp, meeting, inner.startPort});
                    faces.push_back({bend->InnerCorner(), meeting, outer.endPort, inner.endPort});
                } else if (outline == Outline::kInnerBevel) {
                    faces.push_back({outer.startPort, sharp, meeting, inner.startPort});
                    // This quad fills the bevel between the two inner stubs and the outer wall,
                    // and the next one carries on from the end stub to the end port.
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
                SharpRiserFaces(riser, faces);
                return true;
            }
            // Sloped bends get no faces in the sharp styles, and Build then returns 0.
            default: return false;
        }
    }

    // A fan around the sharp outer corner fills the space up to the inner arc, with a straight
    // piece at each port. For 6 steps that makes 11 faces: 2 pieces, 6 triangles along the arc,
    // and 3 that join the fan to the stubs.
    void InnerArcFaces(const Bend& bend, const AcGePoint3d& sharp, std::vector<Quad>& faces) const {
        const BendWall outer = bend.Wall(+1), inner = bend.Wall(-1);
        faces.push_back({outer.startPort, inner.startPort, inner.startStub, outer.startStub});
        // Triangles repeat a corner, each as the hiding faces have always had it.
        faces.push_back({outer.startStub, sharp, inner.startStub, outer.startStub});
        const AcGeCircArc3d arc(inner.startStub, inner.middle, inner.endStub);
        const AcGePoint3d center = arc.isValid() ? arc.center() : bend.center;
        const double step = GetMinDiffAng();
        const int steps = StepCount(bend.Sweep(), step);
        AcGePoint3d point = inner.startStub;
        for (int i = 0; i < steps; ++i) {
            const AcGePoint3d next = Rotated(point, step, -bend.normal, center);
            faces.push_back({sharp, point, next, sharp});
            point = next;
        }
        // Whatever is left between the last turned point and the end stub is closed here, so the
        // steps need not divide the sweep evenly.
        faces.push_back({sharp, point, inner.endStub, sharp});
        faces.push_back({inner.endStub, sharp, outer.endStub, inner.endStub});
        faces.push_back({outer.endPort, inner.endPort, inner.endStub, outer.endStub});
    }
};

}  // namespace

// New faces go behind those already in the list; nothing is cleared. The builder lives only for
// this call.
int AppendCoverFaces(const TDbXDataMap& map, std::vector<Quad>& faces) {
    return FaceBuilder(map).Build(faces);
}

}  // namespace elbow
