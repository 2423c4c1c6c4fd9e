#pragma once

#include "entity/leaf_entity.h"
#include "entity/pipe_base.h"

class AcDbArc;

/// A straight or bent duct, with the labels that hang on it and the air outlets that sit on it.
class PIPEBASE_API TDbHvacDuct : public LeafEntity<TDbHvacDuct, TDbPipeBase> {
public:
    RX_DECLARE_CLASS(TDbHvacDuct);

    TDbHvacDuct();

    // LEAD TO CORE: add GetCirCenter, GetDirect, IsArcDuct and InitArc here, StartWith(...) to the constructor, your
    // row to hvac/hvac_service.cpp, and take the keys in hvac_duct.cpp from duct_keys.h. Then delete this comment.

    /// Whether the duct runs along the UCS Z axis.
    virtual int IsVertical() const;

    /// Ask the joined objects to follow when the command ends.
    virtual void WriteMoveTransMsg(const AcGeVector3d& offset) const;
    virtual void WriteSizeChangeMsg(double width, double height, const AcGeVector3d& offset) const;
    /// Has the duct's labels read its parameters again.
    virtual void UpdateDimData() const;
    /// Moves the air outlets that sit on the duct without being joined to it.
    virtual void MoveNextToAirLet(const AcGeVector3d& offset) const;
    /// Has the covers of every HVAC object that the duct touches in plan redone.
    virtual void UpdateRalatCover() const;

    Status ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    Status subExplode(AcDbVoidPtrArray& entities) const override;
    Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const override;
    Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const override;

    Status copyFrom(const AcRxObject* other) override;
    void erased(const AcDbObject* watched, bool erasing) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    double CoverGap() const override;
    void FitToAxis(TDbPipeBase& run, const AcDbCurve& axis) const override;

private:
    AcGePoint3dArray OutlineVertices() const;
};
