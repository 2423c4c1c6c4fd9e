// The label of a piece of HVAC equipment: a leader and a table of at most two rows of texts, made from a format
// whose fields name the equipment's data. It keeps the duct label's settings, grips and transforms, and has its own
// fields, text split, table, palette and filing.
#pragma once

#include "annotation/duct_label/duct_label.h"
#include "annotation/grid_label/grid_layout.h"
#include "entity/class_hooks.h"
#include "system/arrays.h"

/// The flags of a grid row, one for each column.
using CUIntArray = CArray<unsigned>;

class PIPEBASE_API TDbHvacDimensionEx : public TDbHvacDimension {
public:
    RX_DECLARE_CLASS(TDbHvacDimensionEx);

    /// The dialog that edits labels, and the kernel's match-properties protocol; sibling modules set them.
    DECLARE_CLASS_HOOKS();

    TDbHvacDimensionEx();

    /// 3 when missing or below 1.
    int GetColumnCount() const;
    void SetColumnCount(int count);
    /// One flag for each column; all 1 where the stored ones do not fit the columns.
    void GetUpGrid(CUIntArray& flags) const;
    void GetDownGrid(CUIntArray& flags) const;
    /// Stored only when there is one flag for each column.
    void SetUpGrid(const CUIntArray& flags);
    void SetDownGrid(const CUIntArray& flags);
    /// The rows' flags resolved into visible columns: holes closed up, empty columns dropped, half-filled runs
    /// merged where their cells pair up; answers the number of columns.
    int GetValidGridFlag(CUIntArray& up, CUIntArray& down) const;
    CString GetGridMask() const;
    void SetGridMask(const wchar_t* mask);
    int GetLeadShow() const;
    void SetLeadShow(int shown);

    double GetEquipWidth() const;
    double GetEquipHeight() const;
    double GetEquipLength() const;
    CString GetEquipName() const;
    double GetEquipAirVol() const;
    int IsSideEquip() const;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    int InitDuctXData() override;
    int TransTextToResult() override;
    /// The pieces between "|", the empty ones left out.
    int GetEachStr(const CString& text, CStringArray& parts) const override;
    void TranslateDimText(CString& piece) const;
    void ChangeTextIdByValue(CString& text, const CString& id) const;

    /// The widths of the upper and lower cells that the texts fill, upper ones first; answers the table's width, 0
    /// when the texts do not fit the cells.
    double GetTextsLen(const std::vector<CString>& texts, std::vector<double>& upWidths,
                       std::vector<double>& downWidths) const;
    /// The middle of each text's cell, the upper cells' first.
    void GetTextPoint(const std::vector<CString>& texts, std::vector<AcGePoint3d>& points) const;
    /// The frame's corners and the lines' ends: upper start and end, middle start and end, lower start and end, then
    /// a pair for each divider of the upper row and of the lower row.
    void GetKeyPoint(const std::vector<CString>& texts, std::vector<AcGePoint3d>& points) const;
    /// Where text `index` of a leader label stands in its table; the base point otherwise.
    AcGePoint3d GetTextBasePt(unsigned index) const;

    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    int GetFirstVersion() const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::optional<TDbXDataMap> EquipmentMap() const;
    std::vector<CString> Pieces() const;
    GridTable Table(const std::vector<CString>& texts, GridWidths& widths) const;
};
