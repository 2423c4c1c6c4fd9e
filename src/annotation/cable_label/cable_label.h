// The label of cable trays, tray fittings and laid cables: a start symbol on the labelled object, a leader to a turn
// point, and a text line from there with rows of text stacked beside it.
//
// The rows are not stored: each is made afresh from the data of a labelled object. A label of data version 5 finds
// its objects among its persistent reactors; one read from versions 1 to 4 keeps their ids itself.
#pragma once

#include <vector>

#include "core/export.h"
#include "entity/class_hooks.h"
#include "kernel/entity_base.h"
#include "kernel/text.h"

/// One laid-out row.
struct PIPEBASE_API SCableDimTextInfo {
    AcGePoint3d point;
    CString text;
};

/// The number with that many decimals.
double HoldValidBit(int decimals, const CString& text);
/// The fields of a row, split at the whole separator.
std::vector<CString> SplitValue(const CString& text, const CString& separator);

class PIPEBASE_API TDbCableDim : public TDbEntity {
public:
    RX_DECLARE_CLASS(TDbCableDim);

    static constexpr int kNewestVersion = 5;
    /// The last version that keeps the labelled objects' ids in the record.
    static constexpr int kLastListedVersion = 4;

    /// The dialog that edits labels, and the kernel's match-properties protocol; sibling modules set them.
    DECLARE_CLASS_HOOKS();

    TDbCableDim();

    virtual double GetTextHeight() const { return m_dTextHeight; }
    virtual AcDbObjectId GetTextStyleId() const { return m_idTextStyle; }
    virtual void SetTextHeight(double height);
    virtual void SetTextStyleId(AcDbObjectId style);
    virtual void SetPrintScale(double scale);
    virtual void SetLayoutRotationAngle(double angle);
    virtual void SetCableLabelType(const wchar_t* type);
    virtual AcGePoint3d GetStartPt() const { return m_ptStart; }
    virtual AcGePoint3d GetTurnPt() const { return m_ptTurn; }
    virtual AcGeVector3d GetVtDir() const { return m_vtDir; }
    virtual int GetLableStyle() const { return m_nLableStyle; }
    virtual int GetLableStartStyle() const { return m_nLableStartStyle; }
    virtual int GetLableEntsType() const { return m_nLableEntsType; }
    virtual unsigned short GetDataValidPrecision() const { return m_nDataValidPrecision; }
    /// Appends the ids that the record keeps.
    virtual void GetLableEntsIds(AcArray<AcDbObjectId>& ids) const;
    virtual double GetTextRowDisFact() const { return m_dTextRowDisFact; }
    virtual CString GetLableFds(CString&) const { return m_strLableFds; }
    virtual unsigned short GetLableLineColor() const { return m_nLableLineColor; }
    virtual unsigned short GetLableTextColor() const { return m_nLableTextColor; }
    virtual double GetPrintScale() const;
    virtual double GetLayoutRotationAngle() const;
    virtual CString GetCableLabelType() const;
    /// Recomputes the length of the text line from the rows.
    virtual void RenewCableLen();

    void SetStartPt(const AcGePoint3d& point);
    void SetTurnPt(const AcGePoint3d& point);
    /// Kept unit; a zero vector stands for the UCS X axis.
    void SetVtDir(const AcGeVector3d& direction);
    double GetTextRotation() const { return m_dTextRotation; }
    void SetTextRotation(double angle);
    bool IsTextRotated() const;
    AcDbObjectId GetTextLayerId() const { return m_idTextLayer; }
    void SetTextLayerId(AcDbObjectId layer);
    void SetTextRowDisFact(double factor);
    void SetLableLineColor(unsigned short color);
    void SetLableTextColor(unsigned short color);
    void SetLableStyle(int style);
    void SetLableStartStyle(int style);
    void SetLableEntsType(int type);
    void SetDataValidPrecision(unsigned short decimals) { m_nDataValidPrecision = decimals; }
    void SetLableFds(const CString& separator);
    void SetCabSign(const wchar_t* sign) { m_strCabSign = sign ? sign : L""; }
    void GetDownLeadXData(AcArray<AcGePoint3d>& points) const { points = m_arrDownLeadPts; }
    /// Also stores them in the label's extended data, where they are kept, when the label is open for write.
    void SetDownLeadXData(const AcArray<AcGePoint3d>& points);
    void SetIsDimPipeFlow(int flag) { m_bIsDimPipeFlow = flag; }
    void SetIsMulitCableLayDim(int flag) { m_bIsMultiCableLayDim = flag; }
    /// Appends ids to a label of an old version, and takes its content from the first; a new label keeps its
    /// objects among its reactors and ignores this.
    void SetLableEntsIds(const AcArray<AcDbObjectId>& ids);
    void RenewCableEnts(const AcArray<AcDbObjectId>& ids);
    double GetStartLineLen() const;
    void SetStartLineLen(double length);
    CString GetSysKeyFire() const;
    CString GetSysKeyForce() const;
    CString GetSysKeyOther() const;
    CString GetSysKeyWeak() const;
    void SetSysKeyFire(const CString& key);
    void SetSysKeyForce(const CString& key);
    void SetSysKeyOther(const CString& key);
    void SetSysKeyWeak(const CString& key);
    int GetVersion() const { return m_nVersion; }

    /// Refreshes the content and the text line's length from the labelled objects.
    void UpdateDimData();
    /// The labelled objects, in row order: the ids of the record of an old version, else the entities among the
    /// label's persistent reactors.
    AcArray<AcDbObjectId> LabelledObjects() const;
    /// The entities among the label's persistent reactors, in their order.
    void ReadReactorID(AcArray<AcDbObjectId>& ids) const;
    /// The row text of one labelled object by the label's mode: its tray row, or in laying mode the text of its cable
    /// `index`.
    CString GetTextString(AcDbObjectId id, int index = 0) const;
    /// The rows of leader mode at their places.
    AcArray<SCableDimTextInfo> GetTextAndPt() const;
    /// The cells of laying mode at their places, the sign last.
    AcArray<SCableDimTextInfo> GetTextAndPtForLay() const;
    /// The extended-data application of the cables' names.
    static CString CableLayAppName(int multi);
    /// The strings that follow the application's name in the object's extended data; 0 without any.
    static int ReadXData(AcDbObjectId id, const wchar_t* application, std::vector<CString>& items);
    /// The far corner of the laying-mode table, and the height of its cable rows.
    AcGePoint3d GetSizePt() const;
    double GetDimHeight() const;
    /// Columns as many as a table of that height needs, each as wide as the text line.
    void CalcGripPntForLay(double height);
    /// At most ten cables to a column.
    void InitGripPntsForLay();
    const std::vector<double>& ColumnWidths() const { return m_arrLayColWidths; }
    double GetTextLen(const wchar_t* text) const;
    /// The angle in the world of the direction at that angle from the UCS X axis in the UCS XY plane.
    static double UcsAngleToWcs(double angle);
    /// The length of the longest row that the mode gives for the objects (a two-line row's head); 0 for none.
    double GetMaxTextLen(const AcArray<AcDbObjectId>& objects) const;
    /// The same over the ids that the record of an old version keeps.
    double GetMaxTextLen() const;

    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Acad::ErrorStatus ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetFirstVersion() const override;
    long GetSubTextNum() const override;
    std::unique_ptr<TDbText> GetSubText(long index) const override;
    std::unique_ptr<TDbText> HitTestText(const AcGePoint3d&) const override { return nullptr; }
    /// Writes the edited row back into its tray; only tray labels do.
    void SetSubText(long index, const CString& text) override;
    TTextPosition FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const override;
    /// Writes the edited row back as `SetSubText` does, and measures the text line again.
    TTextPosition ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus subGetClassID(CLSID* classId) const override;
    Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                   bool isPrimary = true) const override;
    Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                     bool isPrimary = true) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

private:
    /// What the layout, the lines and the grips share; lengths in the drawing.
    struct Frame {
        double textHeight = 0;  ///< H
        double rowStep = 0;     ///< s = 1.5 H f
        double lineStep = 0;    ///< t = 1.5 H, the second line of a two-line row
        double lineLength = 0;  ///< L
        AcGeVector3d along;     ///< d, the text line's direction
        AcGeVector3d across;    ///< n, along which rows stack, away from the start point
        bool pointsRight = true;
        bool up = true;
    };

    /// 1 when every labelled object took its row.
    int SetText(const AcArray<SCableDimTextInfo>& rows);
    int SetCableTrayString(AcDbObjectId id, const CString& text);
    /// Warns that the edit changes the labelled object's own data; the edit goes on, so it answers 1.
    int MakeSureModify() const;
    /// The names of the fields that the object's row shows, in the row's order.
    std::vector<CString> ShownFields(AcDbObjectId id) const;
    Frame LayoutFrame() const;
    CString FieldSeparator() const;
    void InitLableContent(int runtime);
    CString SysKey(const wchar_t* field, const wchar_t* fallback) const;
    /// The label's key of the system class that the package's services give the system's name; empty without one.
    CString GetCableTrayStringSysType(const CString& systemName) const;
    void ReadDownLeadData();
    void WriteDownLeadData();
    /// The text, the text line, the columns and the start tick, for a scaled label.
    void ScaleSizes(double scale);
    void ReadIsDimPipeFlow();
    void ReadIsMulitCableLayDim();
    std::unique_ptr<TDbText> RowTextEntity(const SCableDimTextInfo& row) const;
    int CableCount() const;
    CString GetCableLayString(AcDbObjectId id, int index) const;
    /// The fields of a tray or tray fitting that the content names, each but the last followed by the separator.
    CString GetCableTrayString(AcDbObjectId id) const;
    /// The texts of the first object's cables, the empty ones left out.
    std::vector<CString> CableTexts() const;
    int RowsPerColumn() const;
    void DrawLayingTable(QXGiExplodeDrawBase& stream) const;
    /// The rows of the label's mode.
    AcArray<SCableDimTextInfo> Rows() const;

    AcGePoint3d m_ptStart;
    AcGePoint3d m_ptTurn;
    AcGeVector3d m_vtDir;
    double m_dMaxTextLen = 0;
    double m_dTextRowDisFact = 1.2;
    CString m_strLableContent;
    CString m_strLableFds;
    CString m_strCableLabelType = L"Lable_CabNo";
    unsigned short m_nLableLineColor = 0;
    unsigned short m_nLableTextColor = 0;
    unsigned short m_nLableStyle = 0;
    unsigned short m_nLableStartStyle = 0;
    unsigned short m_nLableEntsType = 0;
    AcArray<AcDbObjectId> m_arrLableEntsIds;
    AcArray<AcGePoint3d> m_arrDownLeadPts;
    int m_bIsDimPipeFlow = 0;
    int m_bIsMultiCableLayDim = 0;
    AcDbObjectId m_idTextStyle;
    double m_dTextHeight = 0;
    double m_dTextRotation = 0;
    AcDbObjectId m_idTextLayer;
    unsigned short m_nDataValidPrecision = 1;
    unsigned short m_nSpare = 0;
    double m_dSpare = 0;
    std::vector<double> m_arrLayColWidths;
    CString m_strCabSign;
    int m_nVersion = kNewestVersion;
};
