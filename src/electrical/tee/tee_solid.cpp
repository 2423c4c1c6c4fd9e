// The upright tees' trough and tray bodies, each kind's pieces taken from its row.
#include "electrical/tee/tee_solid.h"

#include "electrical/common/tray_keys.h"
#include "kernel/draw_stream.h"

namespace tray::tee {

void DrawUprightSolid(const TeeFrame& f, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const UprightRow* row = UprightRowOf(f.kind);
    if (!row) return;
    const bool covered = map.Get(kCover, 0) == 1;
    const bool narrowed = row->narrowsBranch && map.Get(kReducing, 0) != 0;
    // The corners are computed once for the whole tee, and each piece picks its own by index. The
    // branch width counts only when the row allows narrowing and the reducing flag is set.
    const std::vector<AcGePoint3d> corners = BodyVertices(f, *row, narrowed ? map.Get(kBranchWidth, 0.0) : f.width);
    std::vector<AcGePoint3d> points;
    for (const SolidPiece& piece : row->solid) {
        // With the cover flag at 0, a `kCovered` piece compares true with false and is skipped,
        // while a `kAny` piece stays.
        if (piece.when != CoverOnly::kAny && (piece.when == CoverOnly::kCovered) != covered) continue;
        points.clear();
        for (const int i : piece.vertices) points.push_back(corners[i]);
        if (piece.faces.empty()) {
            // Eight points in two columns make a mesh of four rows.
            stream.DrawMesh(static_cast<int>(points.size()) / piece.columns, piece.columns, points);
        } else {
            stream.DrawShell(points, piece.faces);
        }
    }
}

}  // namespace tray::tee
