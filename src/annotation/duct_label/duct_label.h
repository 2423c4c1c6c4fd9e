// The label that hangs on a duct: up to four texts made from a format whose fields name the duct's data, drawn on the
// duct or at the end of a leader in a two-by-two table.
//
// Its settings live in its own parameter map. It and its duct are persistent reactors of each other; the label keeps
// the duct's id and reads the duct's map through it, so an erased or missing duct leaves it with its last text.
#pragma once

#include "annotation/duct_label/duct_fields.h"
#include "annotation/duct_label/duct_label_layout.h"
#include "connection/protocol_types.h"
#include "core/export.h"
#include "hvac/duct_label_hook.h"
#include "kernel/entity_base.h"

class AcDbArc;

namespace TDb {

enum HvacDimType {
    kDimOnDuctMiddle = 0,
    kDimOnDuctLeftUp = 1,
    kDimOnDuctRightDown = 2,
    kDimLeaderWithoutFrame = 3,
    kDimLeaderWithFrame = 4,
};

}  // namespace TDb

class PIPEBASE_API TDbHvacDimension : public TDbEntity, public DuctLabelHook {
public:
    RX_DECLARE_CLASS(TDbHvacDimension);

    /// Air density (kg/m³) and kinematic viscosity (1e-6 m²/s) of the friction-loss field.
    static double m_dDensity;
    static double m_dMoveVis;

    TDbHvacDimension();

    virtual int OPMInfo(const wchar_t* key, TDb::OPMInfo* info);

    virtual AcGePoint3d GetBasePoint() const;
    virtual AcGePoint3d GetLeadPoint() const;
    virtual TDb::HvacDimType GetType() const;
    virtual CString GetText() const;
    virtual CString GetFormatStr() const;
    virtual AcDbObjectId GetTextStyle() const;
    virtual double GetTextHeigh() const;
    virtual double GetTextAngle() const;
    virtual double GetArrowLen() const;
    virtual int GetArrowStyle() const;
    virtual int GetEleType() const;
    virtual void SetBasePoint(const AcGePoint3d& point);
    virtual void SetLeadPoint(const AcGePoint3d& point);
    virtual void SetType(TDb::HvacDimType type);
    virtual void SetText(const CString& text);
    virtual void SetFormatStr(const CString& format);
    virtual void SetTextStyle(AcDbObjectId style);
    virtual void SetTextHeigh(double height);
    virtual void SetTextAngle(double angle);
    virtual void SetArrowLen(double length);
    virtual void SetArrowStyle(int style);
    virtual void SetEleType(int kind);

    /// Places an on-duct label on the middle of its duct.
    virtual void ResetDimLoct();
    /// Finds the duct among the label's reactors; 0 without one.
    virtual int InitDuctXData();
    /// Regenerates the text from the format; 0 when there is no duct or the format has no four parts.
    virtual int TransTextToResult();
    virtual int GetEachStr(const CString& text, CStringArray& parts) const;
    virtual AcGePoint3d GetDirectPoint() const;

    double GetDuctWidth() const { return Fields().Width(); }
    double GetDuctHeigh() const { return Fields().Height(); }
    double GetDuctLength() const { return Fields().Length(); }
    double GetDuctEle() const { return Fields().Elevation(); }
    double GetDuctAirVol() const { return Fields().AirVolume(); }
    double GetDuctWayResis() const { return Fields().FrictionLoss(); }
    double GetDuctVelocity() const { return Fields().Velocity(); }
    CString GetDuctMaterial() const { return Fields().Material(); }
    double GetDuctSectArea() const { return Fields().SectionArea(); }

    /// The duct's axis for a bent duct; false for any other or without a duct.
    bool GetDuctArc(AcDbArc& arc) const;
    AcGePoint3d GetArcDuctCenter() const;
    int GetArcDuctClosePt(const AcGePoint3d& point, AcGePoint3d& closest) const;

    /// The most parts that the in-place editor reaches.
    static constexpr std::size_t kSubTextParts = 4;
    /// The kernel text of part `index` at its place; null past the parts or the first four.
    std::unique_ptr<TDbText> GetPartText(unsigned index) const;
    AcGePoint3d GetTextBasePt(unsigned index) const;
    /// The labelled duct; null while there is none.
    AcDbObjectId DuctId() const { return duct_; }

    // DuctLabelHook
    bool IsDuctLabel() const override;
    void UpdateDataMap(const TDbHvacDuct& duct) override;
    void TurnWithDuct(const AcGePoint3d& pivot, double angle) override;

    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Acad::ErrorStatus ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetFirstVersion() const override;
    long GetSubTextNum() const override;
    std::unique_ptr<TDbText> GetSubText(long index) const override;
    void SetSubText(long index, const CString& text) override;
    TTextPosition FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const override;
    TTextPosition ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    void erased(const AcDbObject* watched, bool erasing) override;
    Acad::ErrorStatus subGetClassID(CLSID* classId) const override;

    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                       const AcGeVector3d& viewDirection, int flags) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& kinds, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int flags) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pickPoint,
                                        const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                                        AcGePoint3dArray& points, AcDbIntArray& geomIds) const override;

    /// Whether the label's own grips may move: not while its duct is being stretched, which moves it itself.
    int AllowMoveGirp() const;

protected:
    /// The fields' view of the labelled duct, through `map` when the caller has the duct open.
    DuctFieldSource Fields(const TDbXDataMap* map = nullptr) const;
    /// What the drawing, the grips and the sub-texts share.
    DuctLabelLayout Layout() const;
    /// The first reactor of the labelled class.
    AcDbObjectId FindLabelled(AcRxClass* labelledClass) const;
    void SetLabelled(AcDbObjectId id) { duct_ = id; }
    /// Stores the text made from the format; the duct's map when the caller has it open.
    int Regenerate(const TDbXDataMap* ductMap);

    void DrawArrow(QXGiExplodeDrawBase& stream) const;

private:
    const TDbXDataMap& Own() const { return *GetSpecialtyData(); }
    /// The parts of the text as the class splits it; none when it does not split.
    std::vector<CString> SubTextParts() const;
    /// Stores the text with part `index` replaced, when there is such a part.
    void ReplaceSubTextPart(long index, const CString& text);

    AcDbObjectId duct_;
};
