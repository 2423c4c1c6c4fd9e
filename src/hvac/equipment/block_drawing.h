// Equipment drawn from blocks: a block placed by a full transform, so that it turns and tilts with its equipment, and
// the lines of a block caught as curves for outlines.
#pragma once

#include <functional>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "core/curve_chain.h"

class AcDbEntity;
class AcDbExtents;
class QXGiExplodeDrawBase;
class TDbEquWorldDraw;

/// Whether the id names a block table record.
bool IsBlock(AcDbObjectId block);

/// One block reference, in the stream's colour. False, and nothing drawn, when the id names no block.
bool DrawPlacedBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const AcGeMatrix3d& transform);

/// Lets each entity of the block draw its lines into the adapter under the transform; nested blocks and areas are
/// passed over. `keep` may turn entities away.
void CollectBlockCurves(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
                        const std::function<bool(const AcDbEntity&)>& keep = {});

/// The same, but a hatch gives the lines of its boundary.
void CollectBlockCurvesWithHatches(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter);

/// The block's own extents, in its coordinates; false for no block or an empty one.
bool GetBlockExtents(AcDbObjectId block, AcDbExtents& extents);
