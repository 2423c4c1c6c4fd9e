// The table of an equipment grid label: which cells of its two rows hold a text, how wide each column is, and where
// the texts and the frame go. Pure geometry, for the label and its tests.
#pragma once

#include <vector>

#include "cad/geometry/point.h"

using GridFlags = std::vector<unsigned>;

/// Resolves the two rows' cell flags into visible columns and answers their number; 0 when a row has not `columns`
/// entries. Half-filled columns whose cells pair up are merged.
int ResolveGridFlags(GridFlags& up, GridFlags& down, int columns);

struct GridWidths {
    std::vector<double> up;
    std::vector<double> down;
    double total = 0;  ///< 0 when the texts do not fit the cells.
};

/// The widths of the upper and the lower cells, the texts' own widths given in order, the upper cells' first.
GridWidths GridColumnWidths(GridFlags up, GridFlags down, int columns, const std::vector<double>& textWidths,
                            double gap);

struct GridTable {
    std::vector<AcGePoint3d> textPoints;  ///< The upper cells' middles, then the lower cells'.
    /// U0, U1, O, M1, D0, D1, then a (top, middle) pair for each upper divider and a (middle, bottom) pair for each
    /// lower divider.
    std::vector<AcGePoint3d> keyPoints;
};

/// The table from the leader point along the text angle; laid out from its far end, turned half round, when the
/// leader runs against the text as it reads.
GridTable LayGridTable(const GridWidths& widths, const AcGePoint3d& base, const AcGePoint3d& lead, double textAngle,
                       double rowHeight);
