/*
 * Turns the four corners of a duct seen end-on into the lines of its mark; a mark value outside
 * the three cases appends nothing.
 */
#include "hvac/duct/riser_mark.h"

#include "core/vectors.h"

void AppendRiserMark(RiserMark mark, const Quad& corners, bool round, const ElementStyle& style, TComplexCurve& lines) {
    const auto& [first, second, third, fourth] = corners;
    if (mark == RiserMark::kOld) {
        // Halfway from the centre to the fourth corner: (0,0), (2,0), (2,2), (0,2) give (0.5,
        // 1.5).
        const AcGePoint3d bend = MidPoint(MidPoint(first, third), fourth);
        if (round) {
            lines.append(ArcElement(first, bend, third, style));
        } else {
            AppendPath({first, bend, third}, style, lines);
        }
    } else if (mark == RiserMark::kSupply || mark == RiserMark::kExhaust) {
        lines.append(LineElement(first, third, style));
        if (mark == RiserMark::kExhaust) return;
        lines.append(round ? LineElement(second, fourth, style) : LineElement(fourth, second, style));
    }
}
