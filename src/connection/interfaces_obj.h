// The base of every connectable entity: the protocol through which the connection system and the cover relation talk
// to ducts, trays, fittings and equipment alike.
//
// The protocol's operations answer 1 for done or found and 0 otherwise; here they have nothing to offer. What this
// level does for all its subclasses is keep their entries in the connection record and their cover display fresh.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/database/extents.h"
#include "connection/interface.h"
#include "connection/protocol_types.h"
#include "core/export.h"
#include "core/quad.h"
#include "kernel/entity_base.h"

class AcDbPolyline;
class CoverArea;
class TComplexCurve;
class TInterfaceModifyMsgs;
class TXShell;

class PIPEBASE_API TDbInterfacesObj : public TDbCurveEntity, public PortSource {
public:
    RX_DECLARE_CLASS(TDbInterfacesObj);

    /// Answers the previous method.
    static EditMethod SetEditMethod(EditMethod method);
    /// Switches the kernel's match-properties protocol on or off for this class.
    static void InitMatchProtocol(int on);
    /// Enters the objects' ports in the record where they are missing, and joins each to a port that faces it.
    static int UpdateRecInterface(const AcDbObjectIdArray& ids);

    // Ports and joints.
    int GetInterfaceCount() const override { return 0; }
    int GetInterface(int /*index*/, TInterface& /*port*/) const override { return 0; }
    virtual int GetInterface(const AcGePoint3d& /*at*/, TInterface& /*port*/) const { return 0; }
    /// Whether `GetInterface(at, port)` finds a port, without describing it.
    virtual int HasInterfaceAt(const AcGePoint3d& at) const;
    virtual int HasInterface(const AcGePoint3d& /*at*/, const AcGeVector3d& /*direction*/) const { return 0; }
    virtual int SetInterfaceRelation(const AcGePoint3d& /*at*/, AcDbObjectId /*partner*/) { return 0; }
    virtual int SetInterfaceRelation(const AcGePoint3d& /*at*/, AcDbObjectId /*first*/, AcDbObjectId /*second*/) {
        return 0;
    }
    virtual int RemoveInterfaceRelation(const AcGePoint3d& /*at*/, AcDbObjectId /*partner*/) { return 0; }
    /// The map key that keeps the partner of port `index`: "IdCNT1" for the first, unless the object numbers its keys
    /// otherwise.
    virtual std::wstring PartnerKey(int index) const;
    /// Whether port `index` may answer that it is joined to the partner while the connection record names the partner
    /// there: false only where the object's own data rules that out, whatever the record holds.
    virtual bool MayAnswerPartner(int /*index*/, AcDbObjectId /*partner*/) const { return true; }
    /// A neighbour has changed. The object is open for write; it adapts itself and appends a message for each of its
    /// own neighbours that must follow in turn.
    virtual int NotifyInterfaceToModify(const TInterfaceModifyMsg& /*message*/, TInterfaceModifyMsgs& /*answers*/) {
        return 0;
    }
    /// Notes in the map again what the object's drawing notes there of its joints, where undo or redo may have joined
    /// or parted them since it was last drawn. Most objects note nothing.
    virtual void NoteJointsAgain() const {}
    /// Notes the commands started when the object came into its drawing. Undoing the command that appended it erases
    /// it without reading back a state, and so without the count that undo files with one; the object tells it then.
    void NoteAppended() const;

    // This object's entries in the connection record. An object without an id has none.
    virtual int FindInterfaceRec(const AcGePoint3d& at, TInterface& port) const;
    virtual int UpdateInterfaceRec(const AcGePoint3d& at, const AcGeVector3d& outDir) const;
    virtual int UpdateInterfaceRec(const AcGePoint3d& from, const AcGePoint3d& to) const;
    /// Transforms the entry at `port`, or all. An object that has none yet enters its ports as they are and answers 0.
    virtual int UpdateInterfaceRec(const AcGeMatrix3d& transform, const AcGePoint3d* port = nullptr) const;

    // Shape.
    virtual AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
    virtual Acad::ErrorStatus setNormal(const AcGeVector3d& /*normal*/) { return Acad::eNotImplementedYet; }
    virtual void UpdateNormal(const AcGePoint3d& /*from*/, const AcGePoint3d& /*to*/) {}
    /// Half way between the heights of the first two ports; 0 with fewer.
    virtual double GetElevation() const;
    virtual int MakeCurves(TComplexCurve& /*outline*/) const { return 0; }
    virtual int GetCurvesInSide(TComplexCurve& /*innerLines*/) const { return 0; }
    /// Appends what `MakeCurves` gives to `outline`, unless it is null, and then what `GetCurvesInSide` gives to
    /// `innerLines`, as the two would one after the other. A plan drawing asks for both at once, so that a family
    /// can work them out of one reading of its shape.
    virtual void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const;
    /// The outline as a polyline that the caller owns, or null.
    virtual AcDbPolyline* MakePolyCurve() const { return nullptr; }
    /// Appends the outline's area as `AcDbFace` entities that the caller owns.
    virtual int MakePolyCurveFaces(AcDbVoidPtrArray& /*faces*/) const { return 0; }
    /// Appends the corners of the faces that `MakePolyCurveFaces` gives, in order, and answers as it does.
    virtual int MakePolyCurveQuads(std::vector<Quad>& quads) const;
    /// The two above from one reading of the shape, where a family reads it for both; by default the two questions.
    /// Never null.
    virtual std::unique_ptr<CoverArea> MakeCoverArea() const;
    virtual int GetXBaseShell(TXShell& /*shell*/) const { return 0; }
    virtual int GetBodyBox(AcDbExtents& /*box*/) const { return 0; }

    // The cover relation. A cover edge holds the pieces of this object that one other object hides.
    virtual int GetGeomExtentsEdge(TComplexCurve& /*outline*/) const { return 0; }
    /// Appends the outline that `GetGeomExtentsEdge` gives, and answers whether `MakePolyCurve` gives a polyline with
    /// extents, which it then sets: both from one polyline where the outline is the polyline's.
    virtual bool GetOutlineWithExtents(TComplexCurve& outline, AcDbExtents& polylineExtents) const;
    virtual int AddCoverEdge(AcDbObjectId /*coveredBy*/, const TComplexCurve& /*pieces*/) { return 0; }
    virtual int RemoveCoverEdge(AcDbObjectId /*coveredBy*/) { return 0; }
    virtual int GetCoverEdgeIds(AcDbObjectIdArray& /*coveredBy*/) const { return 0; }
    virtual int AddIdsCoverByMe(AcDbObjectId /*covered*/) { return 0; }
    virtual int GetIdsCoverByMe(AcDbObjectIdArray& /*covered*/) const { return 0; }
    /// Has the covers and joints of this object, and the covers of those under it, redone when the command ends.
    virtual int UpdateCoverDisplay() const;
    /// Recomputes this object's covers now.
    virtual int FlashCoverDisplay();

    // Layers and scale. The dash and centre layers default to the first layer that the object is put on.
    virtual AcDbObjectId DashLayer() const;
    virtual void SetDashLayer(AcDbObjectId layer);
    virtual AcDbObjectId CenterLayer() const;
    virtual void SetCenterLayer(AcDbObjectId layer);
    Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true) override;
    Acad::ErrorStatus setLayer(const wchar_t* name, bool doSubents = true) override;
    virtual double GetPrintScale() const;
    virtual void SetPrintScale(double scale);
    virtual double GetLayoutRotationAngle() const;
    virtual void SetLayoutRotationAngle(double angle);

    // Description and editing.
    virtual void GetKindName(CString& name) const;
    virtual void GetTips(CMapStringToString& /*tips*/) const {}
    void GetTips(TDPtrList<TObjInfoUnit>& tips) const override;
    virtual TDb::Position ExplainGripIndex(int /*index*/) const { return TDb::kStartGrip; }
    Acad::ErrorStatus GetGripText(int index, CString& text) const override;
    virtual int OPMInfo(const wchar_t* /*key*/, TDb::OPMInfo* /*info*/) { return 0; }
    virtual int IsValid(TDbXDataMap* /*map*/) { return 0; }
    virtual std::int64_t UserCall(long /*code*/, void* /*data*/) { return 0; }
    virtual void CopyPropertiesTo(const AcDbObjectIdArray& targets, unsigned flags);
    virtual void CopyPropertiesTo(AcDbObjectId /*target*/, unsigned /*flags*/) {}
    void CopyPropertiesFrom(AcDbEntity* source, unsigned flags) override;
    EditMethod GetEditMethod() const override;
    int GetFirstVersion() const override { return 8; }

    // The host's protocol.
    Acad::ErrorStatus copyFrom(const AcRxObject* other) override;
    Acad::ErrorStatus subErase(bool erasing) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /// The area within the outline; `area` stays as it is when there is none.
    Acad::ErrorStatus getArea(double& area) const override;

    // Not every connectable object is a curve. These succeed and leave their outputs alone.
    using Status = Acad::ErrorStatus;
    Status getPlane(AcGePlane&, AcDb::Planarity&) const override { return Acad::eOk; }
    Status getStartPoint(AcGePoint3d&) const override { return Acad::eOk; }
    Status getEndPoint(AcGePoint3d&) const override { return Acad::eOk; }
    Status getStartParam(double&) const override { return Acad::eOk; }
    Status getEndParam(double&) const override { return Acad::eOk; }
    Status getPointAtParam(double, AcGePoint3d&) const override { return Acad::eOk; }
    Status getParamAtPoint(const AcGePoint3d&, double&) const override { return Acad::eOk; }
    Status getDistAtParam(double, double&) const override { return Acad::eOk; }
    Status getParamAtDist(double, double&) const override { return Acad::eOk; }
    Status getDistAtPoint(const AcGePoint3d&, double&) const override { return Acad::eOk; }
    Status getPointAtDist(double, AcGePoint3d&) const override { return Acad::eOk; }
    Status getFirstDeriv(double, AcGeVector3d&) const override { return Acad::eOk; }
    Status getFirstDeriv(const AcGePoint3d&, AcGeVector3d&) const override { return Acad::eOk; }
    Status getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool = false) const override { return Acad::eOk; }
    Status getClosestPointTo(const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d&, bool = false) const override {
        return Acad::eOk;
    }
    Status getOffsetCurves(double, AcDbVoidPtrArray&) const override { return Acad::eOk; }
    Status getSplitCurves(const AcArray<double>&, AcDbVoidPtrArray&) const override { return Acad::eOk; }
    Status getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&) const override { return Acad::eOk; }
    Status extend(double) override { return Acad::eOk; }
    Status extend(bool, const AcGePoint3d&) override { return Acad::eOk; }

private:
    void DefaultLayersTo(AcDbObjectId layer);

    AcDbObjectId dashLayer_;
    AcDbObjectId centerLayer_;
    /// Kept only while the object is in memory; none for an object read from a file, which no undo erases.
    mutable std::optional<int> appendedIn_;
};

/// An object's covering area, worked out of what it read of its shape when it was made: the polyline of
/// `MakePolyCurve` and the faces of `MakePolyCurveQuads`, as the object would answer them while its map and what else
/// it reads are as they were then.
class PIPEBASE_API CoverArea {
public:
    virtual ~CoverArea() = default;
    /// What `MakePolyCurve` gives, or null.
    virtual std::unique_ptr<AcDbPolyline> Boundary() const = 0;
    /// Appends what `MakePolyCurveQuads` appends, and answers as it does.
    virtual int Faces(std::vector<Quad>& faces) const = 0;
};

/// An object's `MakePolyCurve` and that polyline's extents, the box around which the cover relation looks.
struct PolyCurveWithExtents {
    std::unique_ptr<AcDbPolyline> polyline;
    /// None without a polyline, or for one that has no extents.
    std::optional<AcDbExtents> extents;
    /// What the polyline was made of, which gives the faces that go with it; only for one made to be kept.
    std::unique_ptr<const CoverArea> area;
};
/// Without the area.
PolyCurveWithExtents MakePolyCurveWithExtents(const TDbInterfacesObj& object);
/// With the area, for a polyline that is kept to give its faces later.
PolyCurveWithExtents MakePolyCurveWithArea(const TDbInterfacesObj& object);

/// The tool tip of a grip of that sort; empty for a code that has none.
const wchar_t* GripText(TDb::Position position);

/// Adds the kernel's match-properties protocol to a class, or takes it off again.
void SwitchMatchProtocol(AcRxClass* entityClass, bool on);
