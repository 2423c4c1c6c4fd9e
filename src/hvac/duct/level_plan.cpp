// The plan of a duct that lies level, straight or bent. An arc's normal is the UCS Z axis here.
#include <optional>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/duct/duct_plan.h"
#include "hvac/duct/soft_sides.h"

namespace {

/// The corners of an arc, slid along its sides to where its ports' own directions cut them. A cut that misses a side
/// leaves that corner and the following ones square.
Quad GetArcCornerPoints(const DuctShape& duct) {
    Quad corners = BandCorners(duct, duct.width);
    for (int i = 0; i < 4; ++i) {
        const DuctEnd which = i == 0 || i == 3 ? kDuctStart : kDuctEnd;
        if (!duct.storedPortDirections[which]) continue;
        const AcGeLine3d cut(duct.At(which), LeftOf(duct.PortDirection(which), duct.normal));
        const AcGeCircArc3d side(duct.Center(), duct.normal, corners[i].distanceTo(duct.Center()));
        int count = 0;
        AcGePoint3d first;
        AcGePoint3d second;
        if (!side.intersectWith(cut, count, first, second)) break;
        corners[i] = count == 1 || first.distanceTo(corners[i]) < second.distanceTo(corners[i]) ? first : second;
    }
    return corners;
}

class LevelPlan : public DuctPlan {
public:
    LevelPlan(const DuctShape& duct, const DuctLook& look, const DuctJoints& joints)
        : duct_(duct), look_(look), joints_(joints) {}

    bool Outline(TComplexCurve& lines) const override {
        const Ends ends = AskEnds(true);
        switch (ends.kind) {
            case OutlineKind::kAxis: return AppendAxis(look_.lines.edge, lines);
            case OutlineKind::kSoft: return AppendSoftOutline(ends, lines);
            case OutlineKind::kNone: return false;
            case OutlineKind::kBand: break;
        }
        const Quad corners = duct_.IsBent() ? GetArcCornerPoints(duct_) : BandCorners(duct_, duct_.width);
        lines.append(Side(corners[0], duct_.width / 2, corners[1]));
        if (ends.endStyle) lines.append(LineElement(corners[1], corners[2], *ends.endStyle));
        lines.append(Side(corners[2], -duct_.width / 2, corners[3]));
        if (ends.startStyle) lines.append(LineElement(corners[3], corners[0], *ends.startStyle));
        return true;
    }

    void NoteJoints() const override { AskEnds(false); }

    bool InnerLines(TComplexCurve& lines) const override {
        if (look_.singleLine) return AppendAxis(look_.lines.edge, lines);
        if (look_.soft) {
            if (look_.centerLine) SoftSides(duct_).AppendTies({.width = look_.lines.center.width}, lines);
        } else if (duct_.IsTooTight()) {
            return false;
        } else if (look_.lined) {
            for (const double side : {1, -1}) {
                lines.append(BesideAxis(duct_, side * kLiningOffset * duct_.width, look_.lining));
            }
        }
        if (look_.centerLine) AppendAxis(look_.lines.center, lines);
        return true;
    }

    std::unique_ptr<AcDbPolyline> Boundary() const override {
        const auto corners = CoverCorners();
        if (!corners) return nullptr;
        const auto& [first, second, third, fourth] = *corners;
        const AcGeVector3d normal = duct_.normal.isParallelTo(GetUcsZAxis()) ? duct_.normal : GetUcsZAxis();
        return MakePolyline({{first, duct_.bulge}, second, {third, -duct_.bulge}, fourth}, {first, normal},
                            Closure::kClosed);
    }

    std::vector<Quad> Faces() const override {
        const auto corners = CoverCorners();
        if (!corners) return {};
        if (!duct_.IsBent()) return {*corners};

        const Revolution bend = duct_.Bend(GetMinDiffAng());
        const auto outer = bend.Stations(corners->front());
        const auto inner = bend.Stations(corners->back());
        std::vector<Quad> faces;
        for (int j = 1; j <= bend.steps; ++j) faces.push_back({outer[j], inner[j], inner[j - 1], outer[j - 1]});
        return faces;
    }

private:
    bool AppendAxis(const ElementStyle& style, TComplexCurve& lines) const {
        lines.append(BesideAxis(duct_, 0, style));
        return true;
    }

    TDb::TCurveElement Side(const AcGePoint3d& from, double offset, const AcGePoint3d& to) const {
        return ArcElement(from, duct_.IsBent() ? BesideAxis(duct_, offset).second : to, to, look_.lines.edge);
    }

    /// None where the duct runs on into its neighbour without a seam.
    std::optional<ElementStyle> EndLineStyle(DuctEnd which) const {
        if (!duct_.IsBent()) {
            const bool plain = !joints_.IsInDrawing() || (!joints_.IsPortJoined(which) && !look_.alwaysEndLines);
            if (plain) return look_.lines.edge;
        }
        if (joints_.IsThroughJoined(which)) return std::nullopt;
        return look_.lines.end;
    }

    enum class OutlineKind { kAxis, kSoft, kBand, kNone };

    /// What the outline is, and its answers to the joint questions that it asks.
    struct Ends {
        OutlineKind kind = OutlineKind::kNone;
        bool endRunsOn = false;
        bool startRunsOn = false;
        std::optional<ElementStyle> endStyle;
        std::optional<ElementStyle> startStyle;
    };

    /// The guards that decide what outline the duct has, and the joint questions that it asks, in its order, the end
    /// first: whether each end of a soft duct runs on, or each end line's style across a band. A single line and a
    /// duct without an outline ask none. Drawing the outline and noting the joints again both come here, so that the
    /// notes left are the same; `tell` says whether the user is told of a missing normal.
    Ends AskEnds(bool tell) const {
        if (look_.singleLine) return {.kind = OutlineKind::kAxis};
        if (look_.soft) {
            const bool endRunsOn = joints_.IsContinued(kDuctEnd);
            const bool startRunsOn = joints_.IsContinued(kDuctStart);
            return {.kind = OutlineKind::kSoft, .endRunsOn = endRunsOn, .startRunsOn = startRunsOn};
        }
        if (duct_.IsTooTight() || !(tell ? CheckNormal(duct_) : HasNormal(duct_))) return {};
        const std::optional<ElementStyle> endStyle = EndLineStyle(kDuctEnd);
        const std::optional<ElementStyle> startStyle = EndLineStyle(kDuctStart);
        return {.kind = OutlineKind::kBand, .endStyle = endStyle, .startStyle = startStyle};
    }

    bool AppendSoftOutline(const Ends& ends, TComplexCurve& lines) const {
        const SoftSides sides(duct_);
        AppendArcs(sides.first, look_.lines.edge, lines);
        if (!ends.endRunsOn) lines.append(LineElement(sides.first.back(), sides.second.back(), look_.lines.end));
        AppendArcs(sides.second, look_.lines.edge, lines);
        if (!ends.startRunsOn) {
            lines.append(LineElement(sides.first.front(), sides.second.front(), look_.lines.end));
        }
        return true;
    }

    std::optional<Quad> CoverCorners() const {
        if (duct_.IsTooTight() || !CheckNormal(duct_)) return std::nullopt;
        return BandCorners(duct_, look_.singleLine ? SingleLineBandWidth() : duct_.width);
    }

    DuctShape duct_;
    DuctLook look_;
    DuctJoints joints_;
};

}  // namespace

std::unique_ptr<DuctPlan> MakeLevelPlan(const DuctShape& duct, const DuctLook& look, const DuctJoints& joints) {
    return std::make_unique<LevelPlan>(duct, look, joints);
}
