// An object that is drawn: its display properties and the protocol through which the host shows and edits it.
//
// Callers use the plain names (`transformBy`), classes override the `sub` forms. Entities handed out through a pointer
// or an `AcDbVoidPtrArray` are new, in no database, and the caller's to delete. Point arrays are appended to.
#pragma once

#include "cad/database/color.h"
#include "cad/database/extents.h"
#include "cad/database/object.h"
#include "cad/geometry/point.h"
#include "system/wide_string.h"

class AcDbGripData;
class AcGeMatrix3d;
class AcGePlane;
class AcGiViewportDraw;
class AcGiWorldDraw;

using AcDbGripDataPtrArray = AcArray<AcDbGripData*>;

class AcDbEntity : public AcDbObject {
public:
    RX_DECLARE_CLASS(AcDbEntity);

    AcDbObjectId blockId() const { return ownerId(); }

    // Properties. Names are looked up in the entity's drawing, else in the working one. The layer is null until it is
    // set or the entity is appended, which puts it on layer "0"; a null linetype means "by layer".

    AcDbObjectId layerId() const { return layerId_; }
    CString layer() const;
    /// Refuses an id that is no layer, the null id included, and leaves the layer as it was.
    virtual Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);
    virtual Acad::ErrorStatus setLayer(const wchar_t* name, bool doSubents = true);

    AcDbObjectId linetypeId() const { return linetypeId_; }
    CString linetype() const;
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    Acad::ErrorStatus setLinetype(const wchar_t* name, bool doSubents = true);
    double linetypeScale() const { return linetypeScale_; }
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    const AcCmColor& color() const { return color_; }
    int colorIndex() const { return color_.colorIndex(); }
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    /// Refuses an index outside 0 to 256.
    Acad::ErrorStatus setColorIndex(int index, bool doSubents = true);

    int lineWeight() const { return lineWeight_; }
    Acad::ErrorStatus setLineWeight(int hundredthsOfMillimetre, bool doSubents = true);
    AcDbObjectId materialId() const { return materialId_; }
    Acad::ErrorStatus setMaterial(AcDbObjectId materialId, bool doSubents = true);
    AcDb::Visibility visibility() const { return isVisible_ ? AcDb::kVisible : AcDb::kInvisible; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

    /// Takes all of the above from another entity.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* source, bool doSubents = true);
    /// Says that the entity looks different now, so that its place in the spatial index is worked out again; or, with
    /// false, while it is open for write, that what has been done to it since it was opened changes nothing that is
    /// kept by its change count, such as what it draws for crossing selections: the count goes back to what it was
    /// then. The index measures it again all the same.
    void recordGraphicsModified(bool modified = true);
    /// While it is open for write, says that nothing done to it since it was opened changes its extents, so that the
    /// spatial index keeps those that it measured before, unless the entity has changed in a way that it does not
    /// record (`unrecordedChanges`) since then. Writes that each say so keep them over all of them.
    void recordExtentsUnchanged();
    /// A count that moves at every change that an entity may undergo while it is open for read, which records no
    /// change; 0 for one that cannot change so.
    std::uint32_t unrecordedChanges() const { return subUnrecordedChanges(); }

    bool worldDraw(AcGiWorldDraw* draw) const { return subWorldDraw(draw); }
    void viewportDraw(AcGiViewportDraw* draw) const { subViewportDraw(draw); }
    void list() const { subList(); }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const { return subGetGeomExtents(extents); }
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const { return subExplode(entities); }
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix);
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const {
        return subGetTransformedCopy(matrix, copy);
    }
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& points, AcDbIntArray& geomIds) const {
        return subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewTransform, points, geomIds);
    }
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const {
        return subGetGripPoints(points, osnapModes, geomIds);
    }
    Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                    const AcGeVector3d& viewDirection, int flags) const {
        return subGetGripPoints(grips, viewUnitSize, gripSize, viewDirection, flags);
    }
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset, int flags);
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const { return subGetStretchPoints(points); }
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                    int thisMarker = 0, int otherMarker = 0) const {
        return subIntersectWith(other, type, points, thisMarker, otherMarker);
    }
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projection,
                                    AcGePoint3dArray& points, int thisMarker = 0, int otherMarker = 0) const {
        return subIntersectWith(other, type, projection, points, thisMarker, otherMarker);
    }

    // What a class overrides. Unless said otherwise the default does nothing and answers `eNotImplementedYet`.

    /// False asks for `subViewportDraw` as well. The default draws nothing and answers true.
    virtual bool subWorldDraw(AcGiWorldDraw* draw) const;
    virtual void subViewportDraw(AcGiViewportDraw* draw) const;
    virtual void subList() const;
    /// The host has no screen, so the default just succeeds.
    virtual Acad::ErrorStatus subHighlight() const;
    virtual bool cloneMeForDragging();
    virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
    virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
    virtual std::uint32_t subUnrecordedChanges() const { return 0; }
    /// The default answers `eNotApplicable`.
    virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const;
    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix);
    /// The default transforms a clone.
    virtual Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const;
    virtual Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pickPoint,
                                                const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                                                AcGePoint3dArray& points, AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                               AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                               const AcGeVector3d& viewDirection, int flags) const;
    /// The default moves the whole entity.
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    /// `gripAppData` holds the `appData()` of each dragged grip.
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                                  int flags);
    /// The defaults of these two use the grip points.
    virtual Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const;
    virtual Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                               int thisMarker, int otherMarker) const;
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                               const AcGePlane& projection, AcGePoint3dArray& points, int thisMarker,
                                               int otherMarker) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /// The subclass "AcDbEntity". A layer or linetype that the drawing lacks is made.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    AcDbEntity() = default;
    AcDbEntity(const AcDbEntity&) = default;

private:
    friend class ObjectStore;

    AcDbObjectId layerId_;
    AcDbObjectId linetypeId_;
    AcDbObjectId materialId_;
    AcCmColor color_;
    std::int16_t lineWeight_ = AcDb::kLineWeightByLayer;
    bool isVisible_ = true;
    double linetypeScale_ = 1.0;
};
