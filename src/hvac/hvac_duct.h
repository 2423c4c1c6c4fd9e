#pragma once

#include "entity/leaf_entity.h"
#include "entity/pipe_base.h"

class AcDbArc;
class THImpHvacDuct;

/// A straight or bent duct, with the labels that hang on it and the air outlets that sit on it.
class PIPEBASE_API TDbHvacDuct : public LeafEntity<TDbHvacDuct, TDbPipeBase> {
public:
    RX_DECLARE_CLASS(TDbHvacDuct);

    TDbHvacDuct();

    virtual int IsArcDuct() const;
    /// The centre of a bent duct's arc; the origin for any other duct.
    virtual AcGePoint3d GetCirCenter() const;
    /// Answers the middle of the axis and sets the ways that the two ports face.
    virtual AcGePoint3d GetDirect(AcGeVector3d& atStart, AcGeVector3d& atEnd) const;
    /// The axis of a bent duct; else 0. The arc runs counter-clockwise, so with a negative bulge it starts at the end.
    int InitArc(AcDbArc& arc) const;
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

    void NoteJointsAgain() const override;

    Status subExplode(AcDbVoidPtrArray& entities) const override;
    Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const override;
    Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const override;

    Status copyFrom(const AcRxObject* other) override;
    void erased(const AcDbObject* watched, bool erasing) override;
    Status dxfInFields(AcDbDxfFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    Status DrawIn3d(QXGiExplodeDrawBase& stream) const override;
    double CoverGap() const override;
    void FitToAxis(TDbPipeBase& run, const AcDbCurve& axis) const override;

private:
    /// Null when the map names the implementation of something else.
    const THImpHvacDuct* DuctImp() const;
    AcGePoint3dArray OutlineVertices() const;
};
