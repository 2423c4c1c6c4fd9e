// What runs, fittings and equipment add to an implemented entity, as the objects that an engineer draws and edits: they
// cover each other, have grips with tool tips, keep their height when moved in plan, and describe themselves in XML.
#pragma once

#include "entity/cover_state.h"
#include "entity/implemented_entity.h"

class PIPEBASE_API NetworkEntity : public ImplementedEntity {
public:
    /// The outline of `MakePolyCurve`'s polyline.
    int GetGeomExtentsEdge(TComplexCurve& outline) const final;
    bool GetOutlineWithExtents(TComplexCurve& outline, AcDbExtents& polylineExtents) const final;
    int AddCoverEdge(AcDbObjectId coveredBy, const TComplexCurve& pieces) override;
    int RemoveCoverEdge(AcDbObjectId coveredBy) override;
    int GetCoverEdgeIds(AcDbObjectIdArray& coveredBy) const override;
    /// Answers 0 for an id that is there already.
    int AddIdsCoverByMe(AcDbObjectId covered) override;
    int GetIdsCoverByMe(AcDbObjectIdArray& covered) const override;

    Status subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                            const AcGeVector3d& viewDirection, int flags) const override;
    /// Grips are offered in the form above only.
    Status subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    Status subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset, int flags) override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subTransformBy(const AcGeMatrix3d& transform) override;

    CString GetXml(const AcGeMatrix3d& transform) const override;
    Status subGetClassID(CLSID* classId) const override;
    Status subErase(bool erasing) override;
    Status subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool isPrimary) const override;

protected:
    virtual int GripLimit() const = 0;
    /// What is left of a grip's offset when it reaches the implementation. In a plan view it is level.
    virtual AcGeVector3d GripOffset(const AcGeVector3d& offset) const;

    bool IsPlanOnly() const;
    bool IsSingleLine() const;

    const CoverState& Cover() const { return cover_; }
    /// The level of runs and fittings, which carries the covers too.
    Status WriteLevelWithCover(AcDbDwgFiler* filer) const;
    Status ReadLevelWithCover(AcDbDwgFiler* filer, const wchar_t* levelClass);
    /// The 1.0 form, which names no level's class (see `ReadDwgLevel`).
    Status ReadLevelWithCover(AcDbDwgFiler* filer);

private:
    CoverState cover_;
};
