// The pieces of a tray's 3D body: plates and walls of sheet metal, and the rails and rungs of a ladder.
#pragma once

#include <span>
#include <vector>

#include "core/quad.h"

class AcDbExtents;
class QXGiExplodeDrawBase;

namespace tray {

inline constexpr double kRailWidth = 30;
inline constexpr double kRungDepth = 50;
inline constexpr double kRungThickness = 10;

/// Four corners in mesh order: the two ends of one edge, then those of the opposite edge, running the same way.
using Profile = std::array<AcGePoint3d, 4>;

std::vector<AcGePoint3d> Shifted(std::span<const AcGePoint3d> points, const AcGeVector3d& offset);

void DrawQuad(const Profile& corners, QXGiExplodeDrawBase& stream);
/// One face with any number of corners, given in order around it.
void DrawPlate(std::span<const AcGePoint3d> ring, QXGiExplodeDrawBase& stream);
/// A mesh of two rows: the path, and the path moved by `rise`.
void DrawWall(std::span<const AcGePoint3d> path, const AcGeVector3d& rise, QXGiExplodeDrawBase& stream);

/// The closed box that a profile sweeps: a band of four faces, then the two ends.
void DrawExtrudedQuad(const Profile& profile, const AcGeVector3d& sweep, QXGiExplodeDrawBase& stream);
/// A rung that lies on the floor between the edge `from`–`to` and that edge moved by `depth`. `up` is a unit vector.
void DrawRung(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& depth, const AcGeVector3d& up,
              QXGiExplodeDrawBase& stream);

/// The outer edge of a rail that runs along a path, to the left of it seen from `normal`: a point for each of the
/// path's, mitred at its bends and square at its ends.
std::vector<AcGePoint3d> RailEdge(std::span<const AcGePoint3d> path, const AcGeVector3d& normal);

/// Sets `box` to that of the faces' corners. Answers 0, and leaves it, when there are none.
int GetFacesBox(std::span<const Quad> faces, AcDbExtents& box);

}  // namespace tray
