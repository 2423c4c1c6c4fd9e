// One grip of an entity, with what the entity needs to recognise, explain and draw it.
#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

class AcDbGripData;
class AcGiWorldDraw;

using GripToolTipPtr = const wchar_t* (*)(AcDbGripData* grip);
using GripWorldDrawPtr = bool (*)(AcDbGripData* grip, AcGiWorldDraw* draw, const AcDbObjectId& entityId, int drawType,
                                  AcGePoint3d* imageGripPoint, double gripSize);

class AcDbGripData {
public:
    /// An entity may derive from this, so that a grip owns its application data.
    virtual ~AcDbGripData() = default;

    const AcGePoint3d& gripPoint() const { return point_; }
    void setGripPoint(const AcGePoint3d& point) { point_ = point; }

    /// Stays the entity's property, and comes back to it in `subMoveGripPointsAt`.
    void* appData() const { return appData_; }
    void setAppData(void* appData) { appData_ = appData; }

    GripToolTipPtr toolTipFunc() const { return toolTip_; }
    void setToolTipFunc(GripToolTipPtr toolTip) { toolTip_ = toolTip; }
    GripWorldDrawPtr worldDraw() const { return worldDraw_; }
    void setWorldDraw(GripWorldDrawPtr worldDraw) { worldDraw_ = worldDraw; }

private:
    AcGePoint3d point_;
    void* appData_ = nullptr;
    GripToolTipPtr toolTip_ = nullptr;
    GripWorldDrawPtr worldDraw_ = nullptr;
};

/// Whoever asked for the grips deletes them.
using AcDbGripDataPtrArray = AcArray<AcDbGripData*>;
