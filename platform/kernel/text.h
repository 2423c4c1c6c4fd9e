// The kernel's texts. Their height is a size on paper, which the print scale turns into a size in the drawing.
//
// They lie in a horizontal plane and are measured by the host's one text metric.
#pragma once

#include "kernel/draw_stream.h"
#include "kernel/entity_base.h"

/// One line of text.
class TDbText : public TDbEntity {
public:
    RX_DECLARE_CLASS(TDbText);

    using TextAlignment = QXGiExplodeDrawBase::TextAlignment;

    const CString& GetText() const { return text_; }
    void SetText(const CString& text);
    AcDbObjectId GetStyle() const { return style_; }
    void SetStyle(AcDbObjectId style);
    /// With `onPaper` the height is drawn times the print scale; without, it is the height in the drawing.
    double GetHeight(bool onPaper) const { return onPaper ? paperHeight_ : paperHeight_ * GetPScale(); }
    void SetHeight(double height, bool onPaper);
    const AcGePoint3d& GetLocation() const { return location_; }
    void SetLocation(const AcGePoint3d& location);
    /// In [0, 2π).
    double GetRotation() const { return rotation_; }
    void SetRotation(double angle);
    TextAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    /// Whether the text hides what lies under it.
    bool HasBackgroundMask() const { return backgroundMask_; }
    void SetBackgroundMask(bool mask);

    /// The size in the drawing, as (width, height, 0); it is not a place.
    TADSGePoint3d GetExtents() const;
    using TEntityBase::GetExtents;

    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;

    /// The search ignores the row of `from` and keeps it in the answer. It empties `from` when the text is used up.
    TTextPosition FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const override;
    /// Without a range nothing is taken out. The answer is empty when the new text ends the whole.
    TTextPosition ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) override;
    void SetSubText(long index, const CString& text) override;

    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    virtual std::vector<std::wstring> Rows() const;
    TDbXDataMap Settings() const;
    void ApplySettings(const TDbXDataMap& settings);

    CString text_;
    AcDbObjectId style_;
    double paperHeight_ = 3.5;
    AcGePoint3d location_;
    double rotation_ = 0;
    TextAlignment alignment_ = QXGiExplodeDrawBase::kBaseLeft;
    bool backgroundMask_ = false;
};

/// A paragraph: a line feed or "\P" starts a new row.
class TDbMText : public TDbText {
public:
    RX_DECLARE_CLASS(TDbMText);

private:
    std::vector<std::wstring> Rows() const override;
};
