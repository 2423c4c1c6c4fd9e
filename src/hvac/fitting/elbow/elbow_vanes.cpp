/*
 * Picks the row of vane spacings that suits a duct's width from a fixed table sorted by width.
 */
#include "hvac/fitting/elbow/elbow_vanes.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace elbow {

namespace {

struct VaneRow {
    int width;
    std::vector<int> spacings;
};

const std::vector<VaneRow>& VaneRows() {
    // The table is static, so the spans handed out stay valid after the call.
    static const std::vector<VaneRow> kRows = {
        {500, {95, 120, 140, 165}},
        {630, {115, 145, 170, 200}},
        {800, {105, 125, 140, 160, 175, 195}},
        {1000, {115, 130, 150, 165, 180, 200, 215}},
        {1250, {125, 140, 155, 170, 190, 205, 220, 235}},
        {1600, {135, 150, 160, 175, 190, 205, 215, 230, 245, 255}},
        {2000, {145, 155, 170, 180, 195, 205, 215, 230, 240, 255, 265, 280}},
    };
    return kRows;
}

}  // namespace

std::span<const int> VaneSpacings(double width) {
    const auto& rows = VaneRows();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        // An exact 630 passes its own row and is won back from the 800 row, being nearer. At 565
        // both neighbours are 65 away, and the tie goes to 630.
        if (row->width <= width) continue;
        if (row != rows.begin()) {
            const auto below = std::prev(row);
            if (std::abs(below->width - width) < std::abs(row->width - width)) return below->spacings;
        }
        return row->spacings;
    }
    return rows.back().spacings;
}

}  // namespace elbow
