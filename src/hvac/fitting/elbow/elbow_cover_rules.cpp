/*
 * Settles the two things that the cover's polyline and faces have to share: the family of the
 * outline and the half width at each port. The drawn style picks the family, and the same style
 * decides whether the silencer margin is added to the widths. Single-line drawing overrides both,
 * with fewer outlines and, where a positive band is set, with half that band at both ports.
 */
#include "hvac/fitting/elbow/elbow_cover_rules.h"

#include "core/settings.h"
#include "core/ucs.h"

namespace elbow {

HalfWidths SingleLineRule(const ElbowParams& params, HalfWidths halves) {
    const double band = ContextValue(context::kHideWidth, 0.0);
    if (params.singleLine && band > 0.0) return {band / 2, band / 2};
    return halves;
}

HalfWidths WidenedHalves(double startWidth, double endWidth, bool widen) {
    if (widen) {
        // The margin comes from the start width alone and goes on both sides of both ports: with a
        // margin of 20, widths 400 and 300 give halves 220 and 170.
        const double margin = OutlineSilencerMargin(startWidth);
        startWidth += 2 * margin;
        endWidth += 2 * margin;
    }
    return {startWidth / 2, endWidth / 2};
}

std::optional<Outline> ChooseOutline(const ElbowParams& params) {
    const auto style = params.Style();
    if (!style) return std::nullopt;
    if (params.singleLine) {
        if (ClassifyBendPlane(params) == BendPlane::kVertical) return std::nullopt;
        // Segmented and inner-arc elbows thus count as plain arcs when drawn single-line.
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
namespace {

int WidenedStyle(Outline outline) {
    switch (outline) {
        case Outline::kArc: return 2;
        case Outline::kInnerBevel: return 5;
        case Outline::kInnerArc: return 9;
        case Outline::kRightAngle: return 14;
        case Outline::kSegmented: return 0;
    }
    return 0;
}

}  // namespace

// The named defaults differ from the codes in WidenedStyle, so an absent style there adds no
// margin.
int CoverBase::DefaultStyle(Outline outline) {
    switch (outline) {
        case Outline::kInnerBevel: return 4;
        case Outline::kInnerArc: return 8;
        case Outline::kRightAngle: return 13;
        default: return 0;
    }
}

CoverBase::CoverBase(const TDbXDataMap& map) : params_(ElbowParams::Read(map)), up_(GetUcsZAxis()) {}

bool CoverBase::Widens(Outline outline, int fallback) const {
    return params_.StyleCode(fallback) == WidenedStyle(outline);
}

}  // namespace elbow
