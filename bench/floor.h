// Generated floors of joined, crossing ducts and trays with fittings and air outlets, built through console steps as
// a user's commands would build them.
#pragma once

#include <string>

#include "script/console.h"

namespace bench {

/// Runs one step, given as JSON text, and throws with its answer when it fails.
cadhost::JsonView Run(cadhost::Console& console, const std::string& step);

/// The objects of one bay of a floor: a duct run through a flange, a tee with a branch, a reducer, an elbow and a
/// valve, with an air outlet under it (12 objects), and a tray cross above it with a tray run at each of its four
/// ports, one turning through a tray elbow and one stepping aside through an offset, crossing the ducts in plan (9
/// objects).
constexpr int kObjectsPerBay = 21;

/// Adds bays until the drawing holds at least `objects` more objects, in rows of a hundred bays. The first bay's
/// duct after the flange is named "duct", its elbow "elbow" and its cross "cross".
void AddFloor(cadhost::Console& console, int objects);

/// The objects of one bay of a crowded floor: twelve runs along X and twelve along Y, ducts and trays in turn, each
/// run two pieces joined end to end, at four heights (ducts along X lowest, then ducts along Y, trays along X, and
/// trays along Y highest). Each piece crosses the six pieces of the other direction that span its half of the bay,
/// and no bay reaches another, so that an object crosses as many others whatever the floor's size.
constexpr int kObjectsPerCrowdedBay = 48;

/// Adds crowded bays until the drawing holds at least `objects` more objects, in rows of a hundred bays. The first
/// bay's first duct along X is named "crowded".
void AddCrowdedFloor(cadhost::Console& console, int objects);

/// Adds a straight run of `ducts` ducts joined end to end along X, the first of them named "first".
void AddDuctRun(cadhost::Console& console, int ducts);

/// The process's resident memory, in bytes.
long ResidentBytes();

}  // namespace bench
