// The bases of the package's entities.
//
// `TEntityBase` is the kernel's half of an entity: its parameter map, named fields, print scale and layout rotation,
// and the operations that the package's modules ask of any entity. `TDbEntity` and `TDbCurveEntity` join it to the
// host's entity and curve. A subclass draws itself once, into a stream, and gets its display, its explode and its
// extents from that: in 2D when the view runs along the UCS Z axis, else in 3D.
#pragma once

#include <memory>
#include <vector>

#include "cad/database/curve.h"
#include "kernel/globals.h"
#include "kernel/ptr_list.h"
#include "kernel/section.h"
#include "kernel/text_position.h"
#include "kernel/xdata_map.h"

class AcGiViewportDraw;
class AcGiWorldDraw;
class QXGiExplodeDrawBase;
class TDbText;

/// One line of the tip shown when the cursor rests on an entity.
struct TObjInfoUnit {
    CString name;
    CString value;
};

class TEntityBase {
public:
    /// Opens the dialog that edits an entity.
    using EditMethod = int (*)(AcDbObjectId);

    /// Null for an object that is no kernel entity.
    static TEntityBase* From(AcDbObject* object);
    static const TEntityBase* From(const AcDbObject* object);

    virtual ~TEntityBase() = default;

    /// The parameter map; never null, and at one address for the entity's life. It may be written while the entity is
    /// open for read, which leaves no undo record and notifies nobody.
    TDbXDataMap* GetSpecialtyData() const { return &map_; }
    const TDbXDataMap* GetSpecialtyDataReadOnly() const { return &map_; }
    /// Writes one parameter as an edit of the entity.
    void SetAt(std::wstring_view key, const TXData& value);

    const TEntityFields* GetFields() const { return &fields_; }
    /// For writing, as an edit of the entity.
    TEntityFields* Fields();

    /// A new entity has the working drawing's.
    double GetPScale() const { return printScale_; }
    void SetPScale(double scale);
    double GetLayoutRotation() const { return layoutRotation_; }
    void SetLayoutRotation(double angle);

    /// The cover relation as other modules' entities keep it. Neither list is filed.
    TDPtrList<AcDbObjectId>& CoveringIds() const { return Covers().covering; }
    TDPtrList<AcDbObjectId>& CoveredIds() const { return Covers().covered; }

    virtual Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const;
    /// By default the 2D drawing.
    virtual Acad::ErrorStatus ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const;

    /// Answers false, which asks the host to call `ViewportDraw` for each view.
    bool WorldDraw(AcGiWorldDraw* context) const;
    void ViewportDraw(AcGiViewportDraw* context) const;
    /// Appends what the current view shows, as entities that the caller owns; an error when that is nothing.
    Acad::ErrorStatus Explode(AcDbVoidPtrArray& entities) const;

    /// Whether the other entity may hide this one, and whether this one hides what lies under it.
    virtual bool IsClipMe(const TEntityBase* other) const;
    virtual bool IsMeClip() const;
    virtual Acad::ErrorStatus GetClipBoundary(QXGePoly2D& boundary) const;
    virtual Acad::ErrorStatus GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const;
    /// Appends what the cut shows of the entity, looking along `view`.
    virtual bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                            TSectionFills& fills) const;
    /// The base's own text is empty.
    virtual CString GetXml(const AcGeMatrix3d& transform) const;
    virtual void GetTips(TDPtrList<TObjInfoUnit>& tips) const;
    virtual Acad::ErrorStatus GetGripText(int index, CString& text) const;

    virtual EditMethod GetEditMethod() const;
    /// The first save version that knows the entity's class.
    virtual int GetFirstVersion() const;
    /// Takes the properties that the flags of the host's match-properties protocol name, and a kernel entity's print
    /// scale and layout rotation.
    virtual void CopyPropertiesFrom(AcDbEntity* source, unsigned flags);

    /// The sub-texts are by default the texts of the 2D drawing, in order, and cannot be changed.
    virtual long GetSubTextNum() const;
    /// Null when there is no such sub-text.
    virtual std::unique_ptr<TDbText> GetSubText(long index) const;
    virtual void SetSubText(long index, const CString& text);
    /// The sub-text at a point, or null.
    virtual std::unique_ptr<TDbText> HitTestText(const AcGePoint3d& point) const;
    /// The first match at or after `from`, which moves behind it.
    virtual TTextPosition FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const;
    /// Replaces a match and answers the position behind the new text.
    virtual TTextPosition ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range);

protected:
    TEntityBase();

    Acad::ErrorStatus ReadBase(AcDbDwgFiler* filer);
    Acad::ErrorStatus WriteBase(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus ReadBase(AcDbDxfFiler* filer);
    Acad::ErrorStatus WriteBase(AcDbDxfFiler* filer) const;
    /// The box of the 2D and the 3D drawing together.
    Acad::ErrorStatus GetDrawnExtents(AcDbExtents& extents) const;
    void CopyScaleFrom(const AcDbEntity* source);

private:
    struct CoverLists {
        TDPtrList<AcDbObjectId> covering;
        TDPtrList<AcDbObjectId> covered;
    };

    virtual AcDbEntity& HostEntity() const = 0;
    CoverLists& Covers() const;
    void DrawAsSeen(const AcGeVector3d& viewDirection, QXGiExplodeDrawBase& stream) const;

    mutable TDbXDataMap map_;
    TEntityFields fields_;
    double printScale_;
    double layoutRotation_ = 0;
    mutable std::unique_ptr<CoverLists> covers_;
};

/// Routes the host's protocol to the entity base.
template <class Host>
class TKernelEntity : public Host, public TEntityBase {
public:
    /// Takes a kernel entity's print scale and layout rotation too.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* source, bool doSubents = true);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    bool subWorldDraw(AcGiWorldDraw* context) const override;
    void subViewportDraw(AcGiViewportDraw* context) const override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    /// The parameter map's writes, which may happen while the entity is open for read.
    std::uint32_t subUnrecordedChanges() const override { return GetSpecialtyDataReadOnly()->Writes(); }
    /// The base has no geometry of its own: this only records the edit.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;

private:
    AcDbEntity& HostEntity() const final { return const_cast<TKernelEntity&>(*this); }
};

extern template class TKernelEntity<AcDbEntity>;
extern template class TKernelEntity<AcDbCurve>;

class TDbEntity : public TKernelEntity<AcDbEntity> {
public:
    RX_DECLARE_CLASS(TDbEntity);

    /// The working drawing's layer of this name, made when it is missing and `create` is set.
    static AcDbObjectId InitLayer(const wchar_t* name, bool create = true);
};

class TDbCurveEntity : public TKernelEntity<AcDbCurve> {
public:
    RX_DECLARE_CLASS(TDbCurveEntity);

    /// A transform on behalf of another module. By default the host's.
    virtual Acad::ErrorStatus TransformBy(const AcGeMatrix3d& transform);
};
