// The grips that connectable entities hand to the host, each with a record of what it stands for.
#pragma once

#include "cad/database/grip_data.h"
#include "connection/protocol_types.h"
#include "system/wide_string.h"

class TDbInterfacesObj;

namespace TDb {

/// It belongs to its grip and names its owner by id, so it stays good for as long as the host holds the grip.
struct GripAppData {
    int index = 0;
    AcGePoint3d point;
    Position position = kStartGrip;
    CString text;
    AcDbObjectId owner;
};

}  // namespace TDb

/// Appends a grip, which the caller owns, for each of the first `limit` points.
void AppendGrips(const TDbInterfacesObj& owner, const AcGePoint3dArray& points, int limit, AcDbGripDataPtrArray& grips);

/// The indices that the records of dragged grips hold.
AcArray<int> GripIndices(const AcArray<void*>& gripAppData);
