#include "cad/database/extents.h"

#include <algorithm>
#include <vector>

#include "cad/database/block_walks.h"
#include "cad/database/entity.h"
#include "cad/database/id_table.h"
#include "cad/database/symbol_tables.h"

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
    *this = {min, max};
    return isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

void AcDbExtents::addPoint(const AcGePoint3d& point) {
    for (int axis = 0; axis < 3; ++axis) {
        min_[axis] = std::min(min_[axis], point[axis]);
        max_[axis] = std::max(max_[axis], point[axis]);
    }
}

void AcDbExtents::addExt(const AcDbExtents& other) {
    if (!other.isValid()) return;
    addPoint(other.min_);
    addPoint(other.max_);
}

namespace {

/// The blocks whose extents are being added, the outermost first.
std::vector<const AcDbBlockTableRecord*>& Enclosing() {
    static std::vector<const AcDbBlockTableRecord*> enclosing;
    return enclosing;
}

}  // namespace

int& OtherBlockWalks() {
    static int walks = 0;
    return walks;
}

int AcDbExtents::blockExtsInProgress() {
    return static_cast<int>(Enclosing().size()) + OtherBlockWalks();
}

Acad::ErrorStatus AcDbExtents::addBlockExt(const AcDbBlockTableRecord* block) {
    if (!block) return Acad::eNullObjectPointer;
    // A file can make a block contain itself, or nest blocks deeper than the stack.
    constexpr std::size_t kDeepestNesting = 64;
    std::vector<const AcDbBlockTableRecord*>& enclosing = Enclosing();
    if (enclosing.size() >= kDeepestNesting || std::ranges::count(enclosing, block) > 0) return Acad::eInvalidExtents;
    struct Level {
        ~Level() { Enclosing().pop_back(); }
    };
    enclosing.push_back(block);
    const Level level;

    for (const AcDbObjectId id : block->entityIds()) {
        AcDbExtents extents;
        if (Peek<AcDbEntity>(id)->getGeomExtents(extents) == Acad::eOk) addExt(extents);
    }
    return Acad::eOk;
}

void AcDbExtents::transformBy(const AcGeMatrix3d& matrix) {
    if (!isValid()) return;
    AcDbExtents transformed;
    for (int corner = 0; corner < 8; ++corner) {
        AcGePoint3d point((corner & 1 ? max_ : min_).x, (corner & 2 ? max_ : min_).y, (corner & 4 ? max_ : min_).z);
        transformed.addPoint(point.transformBy(matrix));
    }
    *this = transformed;
}
