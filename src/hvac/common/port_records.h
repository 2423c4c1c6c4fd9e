// The ports of HVAC equipment, which its map keeps as a list of small maps, and the rectangle that it stands on.
//
// A reader that answers 0 leaves its output as it was.
#pragma once

#include "cad/geometry/point.h"
#include "core/keys.h"
#include "core/quad.h"

class AcGeMatrix3d;
class CString;
class TDbXDataMap;

namespace port_keys {

using keys::Key;

// In the equipment's map.
inline constexpr Key kRecords = L"XData1";
inline constexpr Key kCount = L"I13";

// In one record.
inline constexpr Key kPoint = L"HEQUIF_ptPoint";
inline constexpr Key kDirection = L"HEQUIF_ptVector";
inline constexpr Key kType = L"HEQUIF_nType";
inline constexpr Key kWidth = L"HEQUIF_dWidht";
inline constexpr Key kHeight = L"HEQUIF_dHeight";
inline constexpr Key kName = L"HEQUIF_sName";
inline constexpr Key kNumber = L"HEQUIF_sNumber";

}  // namespace port_keys

/// The stored count, but no more than there are records.
int GetInterfaceRecordCount(const TDbXDataMap& map);

/// The first record whose point is closer than 0.3. When there is none, `index` becomes -1.
int FindInterfaceRecordByPoint(const TDbXDataMap& map, int& index, const AcGePoint3d& point);

/// Replaces `points` by those of the records and answers whether there are any.
int GetInterfaceRecordPoints(const TDbXDataMap& map, AcGePoint3dArray& points);

/// Where there is no such record, the middle of the equipment's top stands in for its point.
int GetInterfaceRecordPoint(const TDbXDataMap& map, int index, AcGePoint3d& point);
int GetInterfaceRecordVector(const TDbXDataMap& map, int index, AcGeVector3d& direction);
int GetInterfaceRecordType(const TDbXDataMap& map, int index, int& type);
/// A size that the record lacks is 0.
int GetInterfaceRecordSize(const TDbXDataMap& map, int index, double& width, double& height);
int GetInterfaceRecordName(const TDbXDataMap& map, int index, CString& name);

/// Transforms the point and the direction of every record. Sizes stay as they are.
void TransformInterfaceRecords(TDbXDataMap& map, const AcGeMatrix3d& transform);

/// The corners of the plan rectangle: first across its back, then along its length.
Quad GetEquipFootprint(const TDbXDataMap& map);
