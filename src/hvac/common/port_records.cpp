/*
 * Reads an equipment's port records, finds one by position, carries them through a transform and
 * lays out the rectangle below the equipment. Single values are fetched through `ReadRecord`,
 * which answers false alike for a missing record and for a record without that value. The loops
 * stop at the clamped count, and since a record inside it can still lack a value, they skip such
 * gaps instead of stopping.
 */
#include "hvac/common/port_records.h"

#include <algorithm>

#include "cad/geometry/matrix.h"
#include "kernel/xdata_map.h"

namespace {

constexpr double kPortReach = 0.3;

const TDbXDataMap* Record(const TDbXDataMap& map, int index) {
    return map.MapAt(port_keys::kRecords, index);
}

template <class T>
bool ReadRecord(const TDbXDataMap& map, int index, keys::Key key, T& value) {
    const TDbXDataMap* record = Record(map, index);
    return record && record->GetAt(key, value);
}

template <class T>
void TransformIfPresent(TDbXDataMap& record, keys::Key key, const AcGeMatrix3d& transform) {
    if (const auto value = record.Find<T>(key)) record.SetAt(key, transform * *value);
}

}  // namespace

int GetInterfaceRecordCount(const TDbXDataMap& map) {
    // The stored count can disagree with the list: 5 stored over 3 records gives 3, and -1 gives
    // 0. Without a stored count the answer is 0, even if there are records.
    return std::clamp(map.Get(port_keys::kCount, 0), 0, map.Count(port_keys::kRecords));
}

int FindInterfaceRecordByPoint(const TDbXDataMap& map, int& index, const AcGePoint3d& point) {
    // The caller's `index` is itself the loop counter, so on a match it already holds the answer.
    // The first match wins, not the nearest: with ports 0.25 and 0.1 away, in that order, the
    // first is taken.
    for (index = 0; index < GetInterfaceRecordCount(map); ++index) {
        AcGePoint3d port;
        if (ReadRecord(map, index, port_keys::kPoint, port) && port.distanceTo(point) < kPortReach) return 1;
    }
    index = -1;
    return 0;
}

int GetInterfaceRecordPoints(const TDbXDataMap& map, AcGePoint3dArray& points) {
    points.removeAll();
    for (int i = 0; i < GetInterfaceRecordCount(map); ++i) {
        // Points are packed together, so after a record without a point, a position in `points` is
        // no longer the record's index.
        if (AcGePoint3d port; ReadRecord(map, i, port_keys::kPoint, port)) points.append(port);
    }
    return !points.isEmpty();
}

int GetInterfaceRecordPoint(const TDbXDataMap& map, int index, AcGePoint3d& point) {
    // The fallback below is for a missing record only. A record that exists but has no point
    // answers 0.
    if (Record(map, index)) return ReadRecord(map, index, port_keys::kPoint, point);
    if (!map.GetAt(keys::kOrigin, point)) return 0;
    // Normalising makes the height a true distance: origin (0,0,0), normal (0,0,2) and height 500
    // give (0,0,500).
    point += map.Get(keys::kNormal, AcGeVector3d::kZAxis).normal() * map.Get(keys::kHeight, 0.0);
    return 1;
}

int GetInterfaceRecordVector(const TDbXDataMap& map, int index, AcGeVector3d& direction) {
    return ReadRecord(map, index, port_keys::kDirection, direction);
}

int GetInterfaceRecordType(const TDbXDataMap& map, int index, int& type) {
    return ReadRecord(map, index, port_keys::kType, type);
}

int GetInterfaceRecordSize(const TDbXDataMap& map, int index, double& width, double& height) {
    const TDbXDataMap* record = Record(map, index);
    if (!record) return 0;
    width = record->Get(port_keys::kWidth, 0.0);
    height = record->Get(port_keys::kHeight, 0.0);
    return 1;
}

int GetInterfaceRecordName(const TDbXDataMap& map, int index, CString& name) {
    return ReadRecord(map, index, port_keys::kName, name);
}

void TransformInterfaceRecords(TDbXDataMap& map, const AcGeMatrix3d& transform) {
    for (int i = 0; i < GetInterfaceRecordCount(map); ++i) {
        TDbXDataMap record;
        if (!map.GetAt(port_keys::kRecords, i, record)) continue;
        TransformIfPresent<AcGePoint3d>(record, port_keys::kPoint, transform);
        TransformIfPresent<AcGeVector3d>(record, port_keys::kDirection, transform);
        // The changes were made in the local `record`, so they reach the equipment only by this
        // write.
        map.SetAt(port_keys::kRecords, i, record);
    }
}

Quad GetEquipFootprint(const TDbXDataMap& map) {
    const AcGeVector3d along = map.Get(keys::kLengthDirection, AcGeVector3d());
    const AcGeVector3d across = along.crossProduct(map.Get(keys::kNormal, AcGeVector3d()));
    // With length along X, normal Z, length 2000 and width 1000, the half sides are (-1000,0,0)
    // and (0,500,0).
    return RectangleAbout(map.Get(keys::kOrigin, AcGePoint3d()), along * (-map.Get(keys::kLength, 1.0) / 2),
                          across * (-map.Get(keys::kWidth, 1.0) / 2));
}
