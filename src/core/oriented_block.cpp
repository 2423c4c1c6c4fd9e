/*
 * Keeps turned copies of a block in the working drawing and converts scale factors to suit them.
 * The direction is reduced to three turns, which both rotate the contents and name the copy, so a
 * later call with the same orientation finds the block by its name. The contents are turned once
 * unscaled to fill a new copy, and on each call once more at the wanted scale to measure the box.
 */
#include "core/oriented_block.h"

#include <memory>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "core/text.h"

namespace {

using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

/// The three turns that bring a block to face a direction.
struct Orientation {
    AcGeVector3d tiltAxis;
    double tilt = 0;
    double spin = 0;
    bool flipped = false;

    Orientation(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& direction)
        : tiltAxis(direction.crossProduct(x)), spin(x.crossProduct(y).angleTo(direction, x)) {
        // The tilt below is measured about an axis whose sign depends on this flag, so the flag
        // has to be set first.
        flipped = spin > kHalfPi && spin < 3 * kHalfPi;
        tilt = x.angleTo(direction, flipped ? -tiltAxis : tiltAxis);
    }

    AcGeMatrix3d Rotation() const {
        // The rightmost matrix acts first: tilt, then spin about Z, then the half turn about X.
        return AcGeMatrix3d::rotation(flipped ? kPi : 0, AcGeVector3d::kXAxis) *
               AcGeMatrix3d::rotation(-spin, AcGeVector3d::kZAxis) * AcGeMatrix3d::rotation(tilt, tiltAxis);
    }

    CString NameOfCopy(const CString& sourceName) const {
        // This text is the key by which a copy is found again, so another format would miss the
        // copies already in a drawing. The scale is left out because one copy serves every scale.
        return Format(L"%s_%d%d%d%.6f%.6f%.6f", sourceName, flipped, StepCount(tilt, Radians(1)),
                      StepCount(spin, Radians(1)), tiltAxis.x, tiltAxis.y, tiltAxis.z);
    }
};

Entities TurnedContents(AcDbObjectId block, const AcGeScale3d& scale, const Orientation& orientation) {
    AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
    reference.setScaleFactors(scale);
    // The scale is set before the turn, so it acts along the block's own axes.
    reference.transformBy(orientation.Rotation());
    AcDbVoidPtrArray pieces;
    reference.explode(pieces);
    Entities entities;
    // Exploding creates new entities that belong to the caller; the list takes them over at once.
    for (void* piece : pieces) entities.emplace_back(static_cast<AcDbEntity*>(piece));
    return entities;
}

AcDbExtents ExtentsOf(const Entities& entities) {
    AcDbExtents all;
    for (const auto& entity : entities) {
        if (AcDbExtents one; entity->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    return all;
}

AcGeVector3d SizeOf(const AcDbExtents& extents) {
    return extents.isValid() ? extents.maxPoint() - extents.minPoint() : AcGeVector3d();
}

AcGeVector3d SizeOfBlock(AcDbObjectId id) {
    AcDbExtents extents;
    if (const TAcDbObjectPtr<AcDbBlockTableRecord> block(id); block) extents.addBlockExt(block.get());
    return SizeOf(extents);
}

}  // namespace

AcDbObjectId MakeSpecEquipmentFrame(AcDbObjectId sourceBlock, const AcGeVector3d& x, const AcGeVector3d& y,
                                    const AcGeVector3d& direction, AcGeScale3d& scale, AcDbExtents* extents) {
    AcDbDatabase* database = acdbCurDwg();
    const CString sourceName = GetBlockName(sourceBlock);
    if (!database || sourceName.IsEmpty()) return {};

    const Orientation orientation(x, y, direction);
    const CString name = orientation.NameOfCopy(sourceName);
    AcDbObjectId copy = database->findBlock(name);
    if (copy.isNull()) {
        copy = database->ensureBlock(name);
        if (copy.isNull()) return {};
        for (auto& entity : TurnedContents(sourceBlock, {}, orientation)) database->append(std::move(entity), copy);
    }

    // This needs the scale as it came in, so it must run before the loop below overwrites it.
    const AcDbExtents scaled = ExtentsOf(TurnedContents(sourceBlock, scale, orientation));
    if (extents && scaled.isValid()) extents->addExt(scaled);
    const AcGeVector3d size = SizeOfBlock(copy);
    // A block of 2 by 1 by 1 scaled by 3 along X and turned to stand along Z measures 1, 1, 6
    // against the copy's 1, 1, 2, so the factors become 1, 1, 3.
    for (int axis = 0; axis < 3; ++axis) {
        // Along an axis on which the block is flat, any factor will do.
        scale[axis] = size[axis] > AcGeContext::gTol.equalPoint() ? SizeOf(scaled)[axis] / size[axis] : 1;
    }
    return copy;
}
