/*
 * Corner, outline and normal helpers that hold no state, so entities pass in their own points and
 * receive the result through references.
 */
#include "cad/database/entities/common.h"

Acad::ErrorStatus ExtentsOfCorners(std::span<const AcGePoint3d> corners, AcDbExtents& extents) {
    extents = {};
    for (const AcGePoint3d& corner : corners) extents.addPoint(corner);
    return Acad::eOk;
}

void AppendOutlineSnaps(std::span<const AcGePoint3d> outline, AcDb::OsnapMode mode, AcGePoint3dArray& points) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const AcGePoint3d& start = outline[i];
        // The remainder closes the outline: of four points, the last is paired with the first.
        const AcGePoint3d& end = outline[(i + 1) % outline.size()];
        if (start == end) continue;
        if (mode == AcDb::kOsModeEnd) points.append(start);
        if (mode == AcDb::kOsModeMid) points.append(Midpoint(start, end));
    }
}

bool ReadCornerGroup(const AcDbDxfItem& item, std::array<AcGePoint3d, 4>& corners) {
    if (item.code < 10 || item.code > 13) return false;
    corners[item.code - 10] = item.point;
    // A group 13 that follows overwrites this copy.
    if (item.code == 12) corners[3] = item.point;
    return true;
}

// A zero vector still has no length after normalizing, which selects Z.
AcGeVector3d UsableNormal(const AcGeVector3d& normal) {
    const AcGeVector3d unit = normal.normal();
    return unit.lengthSqrd() > 0 ? unit : AcGeVector3d::kZAxis;
}
