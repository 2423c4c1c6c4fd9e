/*
 * Works out the skirt for the current print scale, takes over the size that a message brings, and
 * supplies the palette rows and list text that its fittings share. Sizes are kept in the map, so
 * the listing shows what the last message stored there. The skirt is scaled anew at each call and
 * never written back.
 */
#include "hvac/common/skirted_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/editor/transcript.h"
#include "hvac/common/port_change.h"

// A skirt of 50 at print scale 200 becomes 50 * 200 / 100 = 100. A scale below 0.001, zero and
// negatives included, counts as 1.
double SkirtedFitting::ScaledSkirt() const {
    constexpr double kSmallestPrintScale = 0.001;
    const double printScale = Owner().GetPrintScale();
    const double factor = printScale < kSmallestPrintScale ? 1.0 : printScale;
    const double skirt = Map().Get(fitting_keys::kSkirt, 0.0);
    const double scaled = skirt * factor / 100;
    if (std::isfinite(scaled)) return scaled;
    // A skirt near the largest double can overflow on its way: it stays as large as a number can be.
    constexpr double kLargest = std::numeric_limits<double>::max();
    // Dividing first avoids a needless overflow: 1e307 * 200 is infinite, but 1e307 * 2 still
    // fits.
    return std::clamp(skirt * (factor / 100), -kLargest, kLargest);
}

std::int64_t SkirtedFitting::UserCall(long, void*) {
    ClearPartners(Map(), GetInterfaceCount());
    return 1;
}

int SkirtedFitting::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (Section() == SectionShape::kRectangular || IsRound()) {
        const PortSize size = SizeFromMessage(message, Section(), normal());
        Map().SetAt(keys::kWidth, size.width);
        Map().SetAt(keys::kHeight, size.height);
    } else {
        Map().SetAt(keys::kHeight, 0.0);
    }
    // Passed on before the move below, while the fitting still stands at its old place.
    PassOn(message, answers);
    if (const AcGeVector3d offset = message.GetMoveGripOffset(); !offset.isZeroLength()) Translate(offset);
    return 1;
}

PaletteRows SkirtedFitting::BasicRows(PaletteRequest& request, const wchar_t* name) const {
    // The last row's callback holds `request` by reference, so the rows must not be used after the
    // request is gone.
    return {
        request.KindRow(name, Layout().kind),
        {keys::kSection, true, true, kRectangularOrRound},
        {keys::kShowCenterLine, false, true, kHiddenOrShown},
        {keys::kSingleLine, true, true, kDoubleOrSingle, [&request] { request.Commit(); }},
    };
}

void SkirtedFitting::ListBasics(const wchar_t* name) const {
    ListHeading(name, Section());
    acutPrintf(L"\n\t\t\t\t\t\t\t\t\t出头量：%.2f", ScaledSkirt());
    ListSize(Section(), Map().Get(keys::kWidth, 0.0), Map().Get(keys::kHeight, 0.0));
}
