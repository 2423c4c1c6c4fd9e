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

/// Lets each entity of the block, and of the blocks that it holds (to a few levels), draw its lines into the adapter
/// under the transform. `keep` may turn entities away; nested references are always followed.
void CollectBlockCurves(AcDbObjectId block, const AcGeMatrix3d& transform, TDbEquWorldDraw& adapter,
                        const std::function<bool(const AcDbEntity&)>& keep = {});

/// The block's own extents, in its coordinates; false for no block or an empty one.
bool GetBlockExtents(AcDbObjectId block, AcDbExtents& extents);
