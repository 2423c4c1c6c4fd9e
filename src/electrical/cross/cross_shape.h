// The geometry of a four-way tray cross: where its ports are and the outline that it shows in each view.
//
// A level cross is one ring of sixteen points in plan (twelve when its arms meet at a slant), which its plan outline,
// walls and rails all follow. A cross whose normal is not upright is seen edge-on, and a vertical one ("Cross" 2) in
// its own two-axis frame.
//
// The plan outlines write back what they work out: the minor axis of a square cross, the port points and the arm
// widths that a reducing cross left unset. Stored drawings and the XML rely on those keys.
#pragma once

#include <array>
#include <optional>

#include "core/curve_chain.h"
#include "electrical/common/tray_keys.h"

namespace tray::cross {

/// Under "Cross". Codes 0 and 1 are alike.
enum class CrossCode { kLevel = 0, kLevelToo = 1, kVertical = 2 };

enum class View { kNone, kPlan, kEdgeOn, kVertical };

/// How the cross is seen from the world's Z axis, by "Cross" and "Normal".
View ViewOf(const TDbXDataMap& map);
/// Whether "Cross" is 0 or 1.
bool IsLevel(const TDbXDataMap& map);
bool IsVertical(const TDbXDataMap& map);

/// The ports in index order and the point from which they face out.
struct CrossPorts {
    std::array<AcGePoint3d, 4> at;
    AcGePoint3d center;
};

/// Nothing when "Mid", "L" or "Normal" is absent, or "Cross" is none of the known codes.
std::optional<CrossPorts> ReadPorts(const TDbXDataMap& map);

/// Whether the ports take the stored minor branch, rather than the perpendicular of the main direction.
bool HasStoredMinorAxis(const TDbXDataMap& map);

/// Port 1 faces along −u, port 2 along u, port 3 along v and port 4 along −v. The minor axis is the stored one only
/// where the map says so.
AcGeVector3d MinorAxis(const TDbXDataMap& map, const AcGeVector3d& main, const AcGeVector3d& normal);

/// Whether the stored minor branch runs at a slant to the main direction: neither along nor across it.
bool IsInclined(const AcGeVector3d& main, const AcGeVector3d& minor, double tolerance);
/// Whether the plan outline is drawn with slanted arms, which the 3D body follows in every view.
bool IsDrawnInclined(const TDbXDataMap& map);

/// The outline for the view, in the corner style given. Answers how many of the leading elements are the outline
/// proper; the edge-on view appends inner lines after them.
int MakeOutline(TDbXDataMap& map, Corner corner, int color, TComplexCurve& chain);
int MakePlanOutline(TDbXDataMap& map, Corner corner, TComplexCurve& chain);
int MakeInclinedOutline(TDbXDataMap& map, Corner corner, TComplexCurve& chain);
int MakeEdgeOnOutline(const TDbXDataMap& map, TComplexCurve& chain);
/// Its elements take the owner's colour.
int MakeVerticalOutline(const TDbXDataMap& map, int color, TComplexCurve& chain);

/// The centre lines, or the inner lines of the edge-on view, for the view.
void MakeInnerLines(const TDbXDataMap& map, TComplexCurve& chain);
void MakePlanCentreLines(const TDbXDataMap& map, TComplexCurve& chain);
/// Where the chamfers start, the sides of the minor arm and its cover.
void MakeEdgeOnInnerLines(const TDbXDataMap& map, TComplexCurve& chain);
void MakeVerticalCentreLines(const TDbXDataMap& map, TComplexCurve& chain);

}  // namespace tray::cross
