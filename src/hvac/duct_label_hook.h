#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

/// What a duct asks of the labels among its persistent reactors. A label class takes part by deriving from this.
class DuctLabelHook {
public:
    /// The duct's parameters have changed: reads them again and recomputes the text.
    virtual void UpdateDataMap(const class TDbHvacDuct& duct) = 0;

    /// One end of the duct was dragged, so that it turned by `angle` about the UCS Z axis through `pivot`.
    virtual void TurnWithDuct(const AcGePoint3d& pivot, double angle) = 0;

protected:
    ~DuctLabelHook() = default;
};
