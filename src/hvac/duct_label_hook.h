#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

class AcDbEntity;

/// Where a duct's label stands and how its text lies, as far as a turn of the duct changes them.
struct LabelPose {
    AcGePoint3d base;      ///< "Pt6"
    AcGePoint3d lead;      ///< "Pt7"
    int type = 0;          ///< The label's type, "I4".
    double textAngle = 0;  ///< "R25", in radians.
};

/// The pose after the duct turned by `angle` about the UCS Z axis through `pivot`. The base point turns with it. The
/// text of a label of a type below 3 turns too; any other keeps its angle unless its text would then face away from
/// its leader, and is turned half round then.
LabelPose TurnedWithDuct(const LabelPose& pose, const AcGePoint3d& pivot, double angle);

/// What a duct asks of the labels among its persistent reactors. A label class takes part by deriving from this.
class DuctLabelHook {
public:
    /// Whether the label's runtime class is the duct label's or one registered below it. Only these follow a duct: a
    /// class that derives from a duct label in C++ but is registered apart from it is passed by.
    virtual bool IsDuctLabel() const = 0;

    /// The duct's parameters have changed: reads them again and recomputes the text.
    virtual void UpdateDataMap(const class TDbHvacDuct& duct) = 0;

    /// One end of the duct was dragged, so that it turned by `angle` about the UCS Z axis through `pivot`. The label
    /// takes the pose that `TurnedWithDuct` gives.
    virtual void TurnWithDuct(const AcGePoint3d& pivot, double angle) = 0;

protected:
    ~DuctLabelHook() = default;
};

/// The entity as a duct label that follows its duct, or null.
DuctLabelHook* AsDuctLabel(AcDbEntity* entity);
