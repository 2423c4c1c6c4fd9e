/*
 * Turns two rows of cell flags and a list of text widths into the cell widths and points of a
 * table. GridColumnWidths resolves the flags itself and wants one text width for each filled cell,
 * the upper row's first; LayGridTable then places the result from the leader point. Flags or texts
 * that do not fit give empty widths and a total of 0, which a caller has to check before it draws.
 * No state is kept between calls.
 */
#include "annotation/grid_label/grid_layout.h"
#include "annotation/duct_label/duct_label_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cad/geometry/angles.h"
#include "kernel/globals.h"

namespace {

/// Moves each flag left into the first hole before it, for a row whose first cell is empty.
void CloseUp(GridFlags& row) {
    // A row that starts filled keeps its inner holes: 1, 0, 1 stays as it is.
    if (row.empty() || row[0] != 0) return;
    int hole = -1;
    for (int c = 0; c < std::ssize(row); ++c) {
        if (row[c] == 0) {
            if (hole < 0) hole = c;
        } else if (hole >= 0) {
            row[hole] = row[c];
            row[c] = 0;
            // The cell just emptied is not taken as the next hole, so 0, 1, 1 becomes 1, 0, 1.
            hole = -1;
        }
    }
}

AcGeVector3d Along(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

// Answers 0 and leaves the rows alone when their lengths differ from `columns`. Otherwise 1, 1, 0
// over 1, 0, 1 becomes 1, 1 over 1, 1: both rows hold two cells, so three columns shrink to two.
// 1, 1, 1 over 1, 0, 1 stays, as three cells do not pair with two.
int ResolveGridFlags(GridFlags& up, GridFlags& down, int columns) {
    if (columns < 1 || std::ssize(up) != columns || std::ssize(down) != columns) return 0;
    CloseUp(up);
    CloseUp(down);
    int n = columns;
    // Going from the right, an erased column does not shift those still to be visited.
    for (int c = n - 1; c >= 0; --c) {
        if (up[c] == 0 && down[c] == 0) {
            up.erase(up.begin() + c);
            down.erase(down.begin() + c);
            --n;
            continue;
        }
        // Flags become plain 0 or 1, because the steps below compare and add them: a 2 over a 1
        // would pass for a half-filled column.
        if (up[c] != 0) up[c] = 1;
        if (down[c] != 0) down[c] = 1;
    }
    // Runs of half-filled columns between full ones are merged where their cells pair up. The counters run on from
    // run to run, and the rows close up apart, so every index is checked against both rows.
    int ku = 0;
    int kd = 0;
    int start = -1;
    for (int i = 0; i < n && i < std::ssize(up) && i < std::ssize(down);) {
        const bool last = i == n - 1;
        if (up[i] != down[i] && !last) {
            ++i;
            continue;
        }
        // Two full columns side by side have nothing between them to merge.
        if (start >= 0 && start != i - 1) {
            // The column that closes a run is left out of it, except the last one, which may
            // itself be half filled.
            const int end =
                std::min<int>({last ? i + 1 : i, static_cast<int>(up.size()), static_cast<int>(down.size())});
            for (int c = start; c < end; ++c) {
                ku += static_cast<int>(up[c]);
                kd += static_cast<int>(down[c]);
            }
            if (ku == kd) {
                for (int c = end - 1; c >= start; --c) {
                    if (c < std::ssize(up) && up[c] == 0) up.erase(up.begin() + c);
                    if (c < std::ssize(down) && down[c] == 0) down.erase(down.begin() + c);
                }
                n = n + start - end + ku;
                i += ku;
            }
            start = -1;
            ++i;
        } else {
            start = i;
            ++i;
        }
    }
    // Callers index both rows up to this count, so it may not exceed the shorter one.
    return std::clamp(n, 0, static_cast<int>(std::min(up.size(), down.size())));
}

// The rows are taken by value because resolving changes them.
GridWidths GridColumnWidths(GridFlags up, GridFlags down, int columns, const std::vector<double>& textWidths,
                            double gap) {
    GridWidths widths;
    const int n = ResolveGridFlags(up, down, columns);
    if (n == 0) return widths;
    const int cu = static_cast<int>(std::count(up.begin(), up.begin() + n, 1u));
    const int cd = static_cast<int>(std::count(down.begin(), down.begin() + n, 1u));
    if (std::ssize(textWidths) != cu + cd) return widths;
    int nextUp = 0;
    // The lower row's texts follow the upper row's in the list.
    int nextDown = cu;
    for (int c = 0; c < n; ++c) {
        widths.up.push_back(up[c] ? textWidths[nextUp++] : 0);
        widths.down.push_back(down[c] ? textWidths[nextDown++] : 0);
    }
    const double margins = 2 * gap;
    if (cu == cd) {
        // Cells pair up column by column: 300 over 200 and 100 over 150 with a gap of 50 give 400
        // and 250 in both rows.
        for (int c = 0; c < n; ++c) widths.up[c] = widths.down[c] = std::max(widths.up[c], widths.down[c]) + margins;
    } else {
        // Between two full columns the rows are stretched to the same length.
        widths.up.push_back(1.0);
        widths.down.push_back(1.0);
        int previous = -1;
        for (int c = 0; c <= n; ++c) {
            if (widths.up[c] <= g_fZero || widths.down[c] <= g_fZero) continue;
            if (previous >= 0 && previous < c) {
                const double su = std::accumulate(widths.up.begin() + previous, widths.up.begin() + c, 0.0);
                const double sd = std::accumulate(widths.down.begin() + previous, widths.down.begin() + c, 0.0);
                const double longest = std::max(su, sd);
                for (int j = previous; j < c; ++j) {
                    // Upper texts 100, 100, 100 over 300, none, 100: up to the third column the
                    // rows measure 200 and 300, so the first two upper cells grow to 150 each.
                    if (su > g_fZero) widths.up[j] *= longest / su;
                    if (sd > g_fZero) widths.down[j] *= longest / sd;
                }
            }
            previous = c;
        }
        widths.up.pop_back();
        widths.down.pop_back();
        double carryUp = 0;
        double carryDown = 0;
        // An empty cell hands its margins to the next filled one on its left. In that example,
        // with a gap of 10, the rows become 170, 170, 120 and 340, 120, both 460 long.
        for (int c = n - 1; c >= 0; --c) {
            carryUp += margins;
            carryDown += margins;
            if (widths.up[c] > g_fZero) {
                widths.up[c] += carryUp;
                carryUp = 0;
            } else {
                widths.up.erase(widths.up.begin() + c);
            }
            if (widths.down[c] > g_fZero) {
                widths.down[c] += carryDown;
                carryDown = 0;
            } else {
                widths.down.erase(widths.down.begin() + c);
            }
        }
    }
    widths.total = std::accumulate(widths.up.begin(), widths.up.end(), 0.0);
    return widths;
}

GridTable LayGridTable(const GridWidths& widths, const AcGePoint3d& base, const AcGePoint3d& lead, double textAngle,
                       double rowHeight) {
    GridTable table;
    const double w = widths.total;
    double e = textAngle;
    AcGePoint3d o = lead;
    // For a leader running left, a text angle of a half turn and a width of 460, the origin lies
    // 460 left of the leader point and the table runs back to it, upper row on top.
    if (TableTurnsRound(lead - base, textAngle)) {
        e += kPi;
        o = lead + Along(textAngle) * w;
    }
    const AcGeVector3d along = Along(e);
    const AcGeVector3d up = Along(e + kHalfPi) * rowHeight;
    const AcGePoint3d u0 = o + up;
    const AcGePoint3d d0 = o - up;
    const auto cells = [&](const std::vector<double>& row, const AcGePoint3d& outer, bool upper) {
        double run = 0;
        for (const double width : row) {
            const AcGePoint3d a = (upper ? outer : o) + along * run;
            run += width;
            const AcGePoint3d b = (upper ? o : outer) + along * run;
            table.textPoints.push_back(a + (b - a) / 2);
        }
    };
    // Upper cells first, in the order of the texts, since the drawing pairs points and pieces by
    // index.
    cells(widths.up, u0, true);
    cells(widths.down, d0, false);
    // The drawing relies on these six places and takes what follows as divider pairs.
    table.keyPoints = {u0, u0 + along * w, o, o + along * w, d0, d0 + along * w};
    const auto dividers = [&](const std::vector<double>& row, const AcGePoint3d& first, const AcGePoint3d& second) {
        double run = 0;
        // The last cell needs no divider: widths 170, 170, 120 give lines at 170 and 340. Written
        // as i + 1, the test also holds for an empty row, where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            run += row[i];
            table.keyPoints.push_back(first + along * run);
            table.keyPoints.push_back(second + along * run);
        }
    };
    dividers(widths.up, u0, o);
    dividers(widths.down, o, d0);
    return table;
}
