// The JSON forms of points, ids and parameter maps.
#pragma once

#include <string_view>

#include "kernel/xdata_map.h"
#include "script/json_view.h"

namespace cadhost {

class Session;

/// `null` reads as the empty value.
TXData ReadValue(Session& session, const JsonView& json);
/// Keys that are to be removed have the empty value, which a map itself cannot hold.
using MapChanges = std::vector<std::pair<std::wstring, TXData>>;
MapChanges ReadMapChanges(Session& session, const JsonView& json);
void ApplyChanges(const MapChanges& changes, TDbXDataMap& map);

Json ValueJson(const Session& session, const TXData& value);
Json MapJson(const Session& session, const TDbXDataMap& map);
Json PointJson(const AcGePoint3d& point);
Json PointJson(const AcGeVector3d& vector);
Json PointsJson(const AcGePoint3dArray& points);
Json TextJson(std::wstring_view text);
/// A name, "#HANDLE" or null.
Json IdJson(const Session& session, AcDbObjectId id);
Json IdsJson(const Session& session, const AcDbObjectIdArray& ids);

}  // namespace cadhost
