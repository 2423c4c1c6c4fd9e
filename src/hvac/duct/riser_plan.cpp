// The plan of a duct whose ends lie one above the other: the section at its upper end, with the riser mark. The end of
// an arc is tilted by half its sweep, and so is seen foreshortened.
#include "cad/database/curves/polyline.h"
#include "cad/editor/transcript.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/duct/duct_plan.h"

namespace {

// Everything is built round the upper end and brought to its level. CheckSection stands before
// each of the four results, so an unsupported section gives false, null or no faces, with nothing
// appended.
class RiserPlan : public DuctPlan {
public:
    RiserPlan(const DuctShape& duct, const DuctLook& look)
        : duct_(duct),
          look_(look),
          top_(duct.At(duct.UpperEnd())),
          upwards_(Direction(duct.At(Opposite(duct.UpperEnd())), top_)),
          across_(duct.IsBent() ? duct.Radial(top_) : LeftOf(duct.normal, upwards_)) {}

    bool Outline(TComplexCurve& lines) const override {
        if (duct_.IsTooTight() || !CheckSection()) return false;
        const ElementStyle& style = look_.lines.edge;
        if (duct_.IsRectangular()) {
            AppendRing(Rectangle(across_), style, lines);
        } else if (!duct_.IsBent()) {
            AppendArcs(ClosedProfile(QuarterPoints(duct_.normal, across_)), style, lines);
        } else {
            AcGePoint3dArray rim;
            const SectionView view = MakeRoundSectionPoints(rim, top_, duct_.width, TiltedAxis(), GetUcsZAxis());
            // Any other view adds no lines, yet the method still returns true.
            if (view == SectionView::kOblique) AppendPath(rim, style, lines);
        }
        return true;
    }

    bool InnerLines(TComplexCurve& lines) const override {
        if (duct_.IsTooTight() || !CheckSection()) return false;
        AppendRiserMark(look_.riserMark, duct_.IsRound() ? RoundMarkCorners() : Rectangle(across_), duct_.IsRound(),
                        look_.lines.end, lines);
        return true;
    }

    std::unique_ptr<AcDbPolyline> Boundary() const override {
        if (!CheckSection()) return nullptr;
        const PolylinePlane plane = {top_, duct_.IsBent() ? GetUcsZAxis() : upwards_};
        if (duct_.IsRectangular()) return MakePolyline(CoverRectangle(), plane, Closure::kClosed);
        if (!duct_.IsBent()) {
            const Quad quarters = QuarterPoints(duct_.normal, across_);
            // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. Two
            // opposite quarter points joined by two such arcs make the whole circle.
            return MakePolyline({{quarters[0], 1.0}, {quarters[2], 1.0}}, plane, Closure::kClosed);
        }
        auto ellipse = std::make_unique<AcDbPolyline>();
        MakeRoundSectionPolyline(top_, duct_.width, TiltedAxis(), plane.normal, *ellipse);
        return ellipse;
    }

    std::vector<Quad> Faces() const override {
        if (!CheckSection()) return {};
        if (duct_.IsRectangular()) return {CoverRectangle()};
        const AcGeVector3d axis = duct_.IsBent() ? TiltedAxis() : duct_.Chord();
        const AcGeVector3d towardsFirst = duct_.IsBent() ? duct_.normal : LeftOf(duct_.normal, axis);
        const int steps = 1 + StepCount(kTwoPi, GetMinDiffAng());
        // The circle is built square to the axis and then flattened to the top's level, which
        // turns the tilted end of an arc into its foreshortened shape.
        return Fan(top_, AllAtLevelOf(ClosedCircle(top_, towardsFirst * (duct_.width / 2), axis, steps), top_));
    }

private:
    /// Only rectangular and round risers have a symbol. The user is told of any other.
    bool CheckSection() const {
        // A duct that fails here is refused before the section is looked at, so the alert below is
        // not reached.
        if (!CheckNormal(duct_)) return false;
        if (duct_.IsRectangular() || duct_.IsRound()) return true;
        acedAlert(L"The pointArray returned NULL");
        return false;
    }

    // For arcs only: square to both the radius and the arc's normal, this is the tangent at the
    // upper end.
    AcGeVector3d TiltedAxis() const { return across_.crossProduct(duct_.normal); }
    Quad Rectangle(const AcGeVector3d& across) const { return AllAtLevelOf(duct_.SectionAt(top_, across), top_); }
    // With a negative bulge the width is taken the other way for the boundary and the faces;
    // Outline and InnerLines keep `across_` as it is.
    Quad CoverRectangle() const { return Rectangle(duct_.bulge < 0 ? -across_ : across_); }

    /// Against `first`, against `second`, along `first`, along `second`.
    Quad QuarterPoints(const AcGeVector3d& first, const AcGeVector3d& second) const {
        const double radius = duct_.width / 2;
        // Opposite points are two places apart, as AppendRiserMark and Boundary expect. For a
        // width of 200 with X and Y as directions, the offsets from the top are (-100,0),
        // (0,-100), (100,0) and (0,100).
        return {top_ - first * radius, top_ - second * radius, top_ + first * radius, top_ + second * radius};
    }

    /// The mark of a round riser lies at 45° to its normal.
    Quad RoundMarkCorners() const {
        const auto diagonal = [&](double angle) {
            // The order matters: first a turn in plan away from the normal, then the tilt about
            // the normal by half the sweep, which brings the direction into the plane of the arc's
            // end.
            return Rotated(Rotated(duct_.normal, angle, GetUcsZAxis()), duct_.Sweep() / 2, duct_.normal);
        };
        return AllAtLevelOf(QuarterPoints(diagonal(-kPi / 4), diagonal(kPi / 4)), top_);
    }

    DuctShape duct_;
    DuctLook look_;
    // Must stay declared before `upwards_`, and that before `across_`: members are initialised in
    // order of declaration, and each initialiser uses the one before.
    AcGePoint3d top_;
    AcGeVector3d upwards_;
    AcGeVector3d across_;  ///< The direction of the width at the top.
};

}  // namespace

std::unique_ptr<DuctPlan> MakeRiserPlan(const DuctShape& duct, const DuctLook& look) {
    return std::make_unique<RiserPlan>(duct, look);
}
