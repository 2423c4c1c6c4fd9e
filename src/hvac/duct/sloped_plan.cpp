// The plan of a straight duct that is neither level nor a riser. Its ends are square to its axis, so from above its
// top and bottom stand out past them, and the upper end shows its opening.
#include "cad/database/curves/polyline.h"
#include "cad/geometry/line.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/duct/duct_plan.h"

namespace {

class SlopedPlan : public DuctPlan {
public:
    SlopedPlan(const DuctShape& duct, const DuctLook& look)
        : duct_(duct),
          look_(look),
          up_(GetUcsZAxis()),
          upper_(duct.UpperEnd()),
          downhill_(ProjectedOnPlane(-duct.Outward(upper_), up_).normal()) {}

    bool Outline(TComplexCurve& lines) const override {
        if (look_.singleLine) return AppendSingleLine(lines);
        if (!CheckNormal(duct_)) return false;
        if (duct_.IsRectangular()) {
            const Quad corners = Overhanging(Corners(duct_.width));
            for (int i = 0; i < 4; ++i) {
                lines.append(LineElement(corners[i], corners[(i + 1) % 4], i % 2 ? EndStyle() : look_.lines.edge));
            }
        } else if (duct_.IsRound()) {
            const Quad corners = Corners(duct_.width);
            lines.append(LineElement(corners[0], corners[1], look_.lines.edge));
            lines.append(LineElement(corners[2], corners[3], look_.lines.edge));
            AppendPath(OuterRim(kDuctEnd, duct_.width), EndStyle(), lines);
            AppendPath(OuterRim(kDuctStart, duct_.width), EndStyle(), lines);
            AppendPath(InnerRim(duct_.width), EndStyle(), lines);
        }
        return true;
    }

    bool InnerLines(TComplexCurve& lines) const override {
        if (look_.singleLine) return AppendSingleLine(lines);
        if (look_.lined) AppendLining(lines);
        if (!CheckNormal(duct_)) return false;
        if (!duct_.IsRectangular() && !duct_.IsRound()) return true;

        // What is seen is the duct's top.
        const AcGeVector3d toTop = downhill_ * Overhang();
        if (look_.centerLine) {
            lines.append(LineElement(Level(duct_.start) + toTop, Level(duct_.end) + toTop, look_.lines.center));
        }
        if (duct_.IsRectangular()) {
            const Quad top = Translated(Corners(duct_.width), toTop);
            lines.append(upper_ == kDuctStart ? LineElement(top[0], top[3], EndStyle())
                                              : LineElement(top[1], top[2], EndStyle()));
        }
        return true;
    }

    std::unique_ptr<AcDbPolyline> Boundary() const override {
        if (!CheckNormal(duct_)) return nullptr;
        const PolylinePlane plane = {duct_.Middle(), up_};
        if (duct_.IsRectangular()) return MakePolyline(Overhanging(CoverCorners()), plane, Closure::kClosed);
        if (!duct_.IsRound()) return nullptr;

        // Once round the outside, on to the upper end, and across its opening.
        AcGePoint3dArray points = OuterRim(kDuctEnd, CoverDiameter());
        AcGePoint3dArray back = OuterRim(kDuctStart, CoverDiameter());
        back.reverse();
        points.append(back);
        points.append(points.first());
        if (upper_ == kDuctStart) points.append(back.last());
        AcGePoint3dArray opening = InnerRim(CoverDiameter());
        if (upper_ == kDuctEnd) opening.reverse();
        points.append(opening);
        return MakePolyline(points, plane, Closure::kOpen);
    }

    std::vector<Quad> Faces() const override {
        if (!CheckNormal(duct_)) return {};
        if (duct_.IsRectangular()) return {Overhanging(CoverCorners())};
        if (!duct_.IsRound()) return {};

        const std::vector<Quad> atStart = EndFan(kDuctStart);
        const std::vector<Quad> atEnd = EndFan(kDuctEnd);
        std::vector<Quad> faces = {CoverCorners()};
        for (std::size_t j = 0; j < atStart.size(); ++j) faces.insert(faces.end(), {atStart[j], atEnd[j]});
        return faces;
    }

private:
    /// The outline is drawn halfway up the duct.
    AcGePoint3d Level(const AcGePoint3d& point) const { return AtLevelOf(point, duct_.Middle()); }
    Quad Corners(double width) const { return AllAtLevelOf(BandCorners(duct_, width), duct_.Middle()); }
    Quad CoverCorners() const { return Corners(look_.singleLine ? SingleLineBandWidth() : duct_.width); }
    /// Unlike the band's width, this has no default of its own.
    double CoverDiameter() const {
        return look_.singleLine ? ContextValue(context::kHideWidth, duct_.width) : duct_.width;
    }
    const ElementStyle& EndStyle() const { return look_.alwaysEndLines ? look_.lines.end : look_.lines.edge; }

    /// How far, in plan, the top and the bottom of an end lie from its centre.
    double Overhang() const {
        const double sinSlope = std::abs(duct_.Chord().normal().dotProduct(up_));
        return (duct_.IsRound() ? duct_.width : duct_.height) / 2 * sinSlope;
    }

    Quad Overhanging(const Quad& corners) const {
        const AcGeVector3d forwards = ProjectedOnPlane(duct_.Chord(), up_).normal() * Overhang();
        return {corners[0] - forwards, corners[1] + forwards, corners[2] + forwards, corners[3] - forwards};
    }

    AcGePoint3dArray HalfRim(DuctEnd which, double diameter, const AcGeVector3d& axis, const AcGeVector3d& half) const {
        AcGePoint3dArray points;
        MakeRoundSectionPoints(points, duct_.At(which), diameter, axis, up_, half);
        return points;
    }

    /// The half of a round end that stands out past it.
    AcGePoint3dArray OuterRim(DuctEnd which, double diameter) const {
        return HalfRim(which, diameter, duct_.Outward(which), duct_.Outward(which));
    }

    /// The other half of the upper end.
    AcGePoint3dArray InnerRim(double diameter) const { return HalfRim(upper_, diameter, duct_.Chord(), downhill_); }

    /// From the right side round to the left.
    std::vector<Quad> EndFan(DuctEnd which) const {
        AcGePoint3dArray rim = AllAtLevelOf(OuterRim(which, CoverDiameter()), duct_.Middle());
        if (upper_ == kDuctStart) rim.reverse();
        return Fan(Level(duct_.At(which)), rim);
    }

    bool AppendSingleLine(TComplexCurve& lines) const {
        lines.append(LineElement(duct_.start, duct_.end, look_.lines.edge));
        return true;
    }

    /// How far the lining lines are moved downhill, so that they begin at the upper edge of the opening.
    double LiningShift() const {
        if (duct_.IsRectangular()) return Overhang();
        if (!duct_.IsRound()) return 0;
        const AcGePoint3d beside = duct_.At(upper_) - PlanLeft(duct_) * (kLiningOffset * duct_.width);
        const AcGePoint3dArray rim = InnerRim(duct_.width);
        for (int i = 1; i < rim.length(); ++i) {
            AcGePoint3d crossing;
            if (AcGeLine3d(beside, downhill_).intersectWith(AcGeLineSeg3d(rim[i - 1], rim[i]), crossing)) {
                return beside.distanceTo(crossing);
            }
        }
        return 0;
    }

    void AppendLining(TComplexCurve& lines) const {
        const AcGeVector3d shift = downhill_ * LiningShift();
        const auto placed = [&](const AcGePoint3d& point) { return AtLevelOf(point, duct_.At(upper_)) + shift; };
        for (const double side : {1, -1}) {
            const TDb::TCurveElement line = BesideAxis(duct_, side * kLiningOffset * duct_.width);
            lines.append(LineElement(placed(line.start), placed(line.end), look_.lining));
        }
    }

    DuctShape duct_;
    DuctLook look_;
    AcGeVector3d up_;
    DuctEnd upper_;
    AcGeVector3d downhill_;  ///< In plan.
};

}  // namespace

std::unique_ptr<DuctPlan> MakeSlopedPlan(const DuctShape& duct, const DuctLook& look) {
    return std::make_unique<SlopedPlan>(duct, look);
}
