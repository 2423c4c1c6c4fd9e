// What the HVAC equipment kinds share in describing themselves.
#pragma once

#include "cad/database/object_id.h"
#include "cad/database/types.h"
#include "cad/runtime/status.h"
#include "core/keys.h"
#include "entity/xml_description.h"
#include "system/wide_string.h"

class TDbXDataMap;

/// "x, y, z" with six decimals each, or empty when the map has no such point.
CString SpacedPointText(const TDbXDataMap& map, keys::Key key);

/// The elevation of "Pt0" in whole metres, on a line of the list.
void ListElevation(const TDbXDataMap& map);

/// The one class id of all HVAC equipment, which names the palette's wrapper for it.
Acad::ErrorStatus GetEquipmentClassID(CLSID* classId);

// XML rows that the equipment kinds share.

/// "NormalDir", "CenterPoint" (transformed) and "MainDir".
XmlRows PlacementRows(const XmlValues& value);
/// "Part2D", "Part3D" and "PartSys", by the blocks' names. The last row's comment differs from kind to kind.
XmlRows BlockNameRows(const XmlValues& value, const wchar_t* systemBlockComment);
/// The label's settings, which the XML carries: "HasText" to "ReversalY", with "Kind" where asked.
XmlRows LabelRows(const XmlValues& value, bool withKind);

/// The extra lines of the list that a sibling module keeps in "XData2", each a caption and the text under its key.
void ListExtraLines(const TDbXDataMap& map);
