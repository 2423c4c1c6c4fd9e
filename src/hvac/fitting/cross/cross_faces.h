// The faces with which a cross covers what lies below it, where its style lays its own.
#pragma once

#include <optional>
#include <vector>

#include "core/quad.h"
#include "hvac/fitting/cross/cross_shape.h"

namespace cross {

/// The rectangular rounded, inserted rounded and mitred styles seen in plan: level through the lowest port. None
/// where the rounded shape cannot be formed.
std::vector<Quad> RoundedPlanFaces(const CrossShape& cross);

/// The rectangular normal style seen in plan: a face from each port to the corners beside it, and the centre
/// between the four corners.
std::vector<Quad> NormalPlanFaces(const CrossShape& cross);

/// The round normal style seen in plan: a collar at each port, the main run from each collar to the corners where the
/// branches meet its walls, each branch from its collar to those corners, and the centre between them.
std::vector<Quad> RoundPlanFaces(const CrossShape& cross);

/// The rectangular socket styles seen in plan: the start's collar, the main run and the end, each branch's collar and
/// its slanting joint to the start's collar, level through the start. A collar of no depth is kept, as a face of no
/// area, so that every socket cross gives its seven faces in one order.
std::vector<Quad> SocketPlanFaces(const CrossShape& cross);

/// The right-angle and crossing styles seen in plan, of either section: a collar at each port, the main run in
/// three pieces between the collars and the branches' inner corners, and each branch's collar.
std::vector<Quad> RightAnglePlanFaces(const CrossShape& cross);

/// The round socket style seen in plan: the collars of the main ports, the main run between them, and each branch
/// down to the main run's wall. None where a branch's side runs along the main run.
std::vector<Quad> RoundSocketPlanFaces(const CrossShape& cross);

/// The round mitred style seen in plan: a collar at each port, the main run between its collars, and each branch's
/// mitre from its collar to the start's collar and the mitre corner. None where a mitre cannot be formed.
std::vector<Quad> MitredPlanFaces(const CrossShape& cross);

/// The plan faces of the cross's style and section; nothing where the style lays no list of its own and its outline
/// is filled instead.
std::optional<std::vector<Quad>> PlanFaces(const CrossShape& cross);

}  // namespace cross
