// The 3D body of a tray run: a trough or tray of sheet metal, open or covered, or a ladder of two rails and rungs;
// an arc run is drawn as straight pieces of at most 5°. Also its plain box, and the cables laid on its floor.
#pragma once

#include <vector>

#include "core/quad.h"
#include "electrical/tray/tray_run_shape.h"

class AcDbExtents;
class QXGiExplodeDrawBase;

/// Draws the body in the stream's present colour. A style that is none of the three draws nothing.
void DrawRunBody(const TrayRunShape& run, QXGiExplodeDrawBase& stream);

/// The six faces of the straight box between the ends, from the floor to the height of the walls.
std::vector<Quad> RunBoxFaces(const TrayRunShape& run);
AcDbExtents RunBodyBox(const TrayRunShape& run);

/// A cable laid in the tray, as its section shows.
struct LaidCable {
    AcGePoint3d center;  ///< At the run's end.
    double radius = 0;
};

/// Side by side on the floor at the run's end, the thickest at the right-hand edge, with equal gaps between them.
std::vector<LaidCable> GetCableCentres(const TrayRunShape& run, std::vector<double> radii);
/// The section of a cable about a point, square to the run: 32 chords in turn, each as its two ends, so 64 points.
std::vector<AcGePoint3d> MakeCableCircle(const TrayRunShape& run, const AcGePoint3d& center, double radius);
