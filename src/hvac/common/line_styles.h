// The three kinds of line that HVAC objects draw in plan, and the switches that say which are drawn.
#pragma once

#include "core/curve_chain.h"
#include "core/keys.h"

class TDbXDataMap;

namespace keys {
inline constexpr Key kEndLineLayer = L"Id0";
}

/// Each is 0 while the setting "ShowWidth" is off.
double GetEdgeLineWidth(const TDbXDataMap& map);
double GetCenLineWidth(const TDbXDataMap& map);
double GetEndLineWidth(const TDbXDataMap& map);

bool IsSingleLine(const TDbXDataMap& map);
bool ShowsCenterLine(const TDbXDataMap& map);

/// All three have marker 0: a centre line gets to its layer by naming it.
struct LineStyles {
    ElementStyle edge;    ///< The outline, on the object's own layer.
    ElementStyle end;     ///< A line across a port, on the layer "Id0".
    ElementStyle center;  ///< On the owner's centre layer.

    static LineStyles Read(const TDbXDataMap& map, AcDbObjectId centerLayer);
};

/// The width of the band that a single-line object hides.
double SingleLineBandWidth();
