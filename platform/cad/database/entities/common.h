// What the plain entities have in common. Private to this folder.
#pragma once

#include <array>
#include <span>

#include "cad/database/entity.h"
#include "cad/database/filer.h"
#include "cad/graphics/world_draw.h"

Acad::ErrorStatus ExtentsOfCorners(std::span<const AcGePoint3d> corners, AcDbExtents& extents);

/// The end and middle points of a closed outline's edges, leaving out edges of no length.
void AppendOutlineSnaps(std::span<const AcGePoint3d> outline, AcDb::OsnapMode mode, AcGePoint3dArray& points);

/// Takes one of the groups 10 to 13, and answers false for any other. The third corner also stands in for a missing
/// fourth.
bool ReadCornerGroup(const AcDbDxfItem& item, std::array<AcGePoint3d, 4>& corners);

/// The unit normal; Z when it has no direction.
AcGeVector3d UsableNormal(const AcGeVector3d& normal);

/// Fills what is drawn until the end of the scope.
class ScopedFill {
public:
    explicit ScopedFill(AcGiSubEntityTraits& traits) : traits_(traits), saved_(traits.fillType()) {
        traits_.setFillType(kAcGiFillAlways);
    }
    ~ScopedFill() { traits_.setFillType(saved_); }
    ScopedFill(const ScopedFill&) = delete;
    ScopedFill& operator=(const ScopedFill&) = delete;

private:
    AcGiSubEntityTraits& traits_;
    AcGiFillType saved_;
};
