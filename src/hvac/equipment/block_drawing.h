// Equipment drawn from blocks: a block inserted as the stream's block operation inserts it, and the lines of a block
// caught as curves for outlines.
//
// A block reference of equipment keeps the default normal: it stands at a position, is scaled along the block's own
// axes and turned about the drawing's Z axis, and nothing more. The equipment's "Normal" only serves as the reference
// of that turn, so a block of equipment that lies on its side is still drawn lying in plan, and a mirrored one keeps
// the signs of its scale factors and its turn as they were given.
#pragma once

#include <functional>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "core/curve_chain.h"

class AcDbEntity;
class AcDbExtents;
class QXGiExplodeDrawBase;
class TDbEquWorldDraw;

/// Where a block reference of equipment stands, and how it is scaled and turned.
struct BlockInsert {
    AcGePoint3d position;
    AcGeScale3d scale;
    double rotation = 0;

    /// The block transform of that reference to the block. A factor of zero becomes tiny, as the stream makes it.
    AcGeMatrix3d Transform(AcDbObjectId block) const;
};

/// The angle from the world X axis to `direction`, measured about `reference` (either sense of the turn counts as
/// seen from the reference's tip), in [0, 2π).
double AngleAbout(const AcGeVector3d& direction, const AcGeVector3d& reference);
/// The same about `normal`; where the normal leans, neither along nor across the Z axis, or is zero, the angle of
/// `direction` laid level, about Z.
double AngleAboutUnlessLeaning(const AcGeVector3d& direction, const AcGeVector3d& normal);
/// How a description places the 3D block: at `origin` taken in the object coordinates of the normal that `along`
/// gives (the world X axis across `along`, where `along` climbs; else Z), turned by `along`'s angle in plan.
BlockInsert DescribedBlockInsert(const AcGePoint3d& origin, const AcGeVector3d& along, const AcGeScale3d& scale);

/// One block reference, in the stream's colour. False, and nothing drawn, when the id names no block.
bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const BlockInsert& insert);
/// A block reference placed by its whole transform, as a block nested in another comes out of it.
bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const AcGeMatrix3d& transform);

/// Lets each entity of the block draw its lines into the adapter under the transform; nested blocks and areas are
/// passed over. `keep` may turn entities away.
void CollectBlockCurves(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
                        const std::function<bool(const AcDbEntity&)>& keep = {});

/// The same, but a hatch gives the lines of its boundary.
void CollectBlockCurvesWithHatches(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter);

/// The block's own extents, in its coordinates; false for no block or an empty one.
bool GetBlockExtents(AcDbObjectId block, AcDbExtents& extents);
