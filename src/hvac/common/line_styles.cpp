/*
 * Turns the entries of an object's map into line widths, layers and on/off switches for its plan.
 * The widths all pass through one helper, so the display setting acts on them alike, and an entry
 * that is absent reads as zero or off.
 */
#include "hvac/common/line_styles.h"

#include "core/settings.h"
#include "kernel/xdata_map.h"

namespace {

double ShownWidth(const TDbXDataMap& map, keys::Key key) {
    // A stored 35 is answered as 35 while the setting is on and as 0 while it is off. A zero width
    // skips the setting altogether.
    const double width = map.Get(key, 0.0);
    return width != 0 && DrawingSetting(context::kShowWidth, 0) ? width : 0;
}

}  // namespace

double GetEdgeLineWidth(const TDbXDataMap& map) {
    return ShownWidth(map, keys::kEdgeWidth);
}

double GetCenLineWidth(const TDbXDataMap& map) {
    return ShownWidth(map, keys::kCenterLineWidth);
}

double GetEndLineWidth(const TDbXDataMap& map) {
    return ShownWidth(map, keys::kEndLineWidth);
}

bool IsSingleLine(const TDbXDataMap& map) {
    return map.Get(keys::kSingleLine, 0) != 0;
}

bool ShowsCenterLine(const TDbXDataMap& map) {
    return map.Get(keys::kShowCenterLine, 0) != 0;
}

LineStyles LineStyles::Read(const TDbXDataMap& map, AcDbObjectId centerLayer) {
    // The edge names no layer; the centre layer comes from the caller, not from this map.
    return {.edge = {.width = GetEdgeLineWidth(map)},
            .end = {.width = GetEndLineWidth(map), .layer = map.Get(keys::kEndLineLayer, AcDbObjectId())},
            .center = {.width = GetCenLineWidth(map), .layer = centerLayer}};
}

double SingleLineBandWidth() {
    return ContextValue(context::kHideWidth, 50.0);
}
