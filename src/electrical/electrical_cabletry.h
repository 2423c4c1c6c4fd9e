#pragma once

#include "entity/class_hooks.h"
#include "entity/leaf_entity.h"
#include "entity/pipe_base.h"

/// A cable-tray run. It starts with a tray run's implementation, which its map may later replace.
class PIPEBASE_API TDbECabletry : public LeafEntity<TDbECabletry, TDbPipeBase> {
public:
    RX_DECLARE_CLASS(TDbECabletry);
    DECLARE_CLASS_HOOKS();

    TDbECabletry();

    /// The unit direction of the partition boards at a point of an arc run; left as it is without a tray run's
    /// implementation or a board direction.
    void GetClapDirByPt(const AcGePoint3d& point, AcGeVector3d& direction) const;
    /// Shows for a moment which end is which: the edge across the end in green, the one across the start in red. The
    /// lines are temporary graphics, no part of the drawing.
    void SetCabletryColor() const;
};
