/*
 * Stores, measures, draws, searches and files the kernel's texts. Measuring and drawing both go
 * through the virtual row split, so a paragraph differs from a single line only in how it is
 * split. Searching and replacing work on the raw string instead. All filing passes through one map
 * of named settings, which the paragraph class shares because it adds no fields.
 */
#include "kernel/text.h"

#include "cad/database/entities/text.h"
#include "cad/geometry/angles.h"
#include "cad/graphics/text_metric.h"
#include "kernel/filing.h"

namespace {

/// The alignments come in rows of left, centre and right.
constexpr AcDb::TextHorzMode kHorizontalModes[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight};

struct VerticalAlignment {
    AcDb::TextVertMode mode;
    /// The part of a paragraph that lies above its location.
    double above;
};
// One entry for each row of alignments, in the order of the alignment values. Alignment 5 gives (5
// - 1) / 3 = 1, the middle entry, and 4 % 3 = 1, the centre column.
constexpr VerticalAlignment kVerticalAlignments[] = {
    {AcDb::kTextBase, 1}, {AcDb::kTextVertMid, 0.5}, {AcDb::kTextBottom, 1}, {AcDb::kTextTop, 0}};

AcGeVector3d Bearing(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

RX_DEFINE_CLASS(TDbText, TDbEntity, KernelClassInfo(L"VYX_TEXT"));
RX_DEFINE_CLASS(TDbMText, TDbText, KernelClassInfo(L"VYX_MTEXT"));

void TDbText::SetText(const CString& text) {
    // In this and the other setters the call comes before the change, since it is what lets the
    // host record the old state for undo.
    assertWriteEnabled();
    text_ = text;
}

void TDbText::SetStyle(AcDbObjectId style) {
    assertWriteEnabled();
    style_ = style;
}

void TDbText::SetHeight(double height, bool onPaper) {
    assertWriteEnabled();
    // The stored height is the one on paper. At a print scale of 100, a drawing height of 350 is
    // kept as 3.5. A scale near zero cannot be divided by, so the height is then stored as given.
    paperHeight_ = onPaper || std::abs(GetPScale()) <= g_fZero ? height : height / GetPScale();
}

void TDbText::SetLocation(const AcGePoint3d& location) {
    assertWriteEnabled();
    location_ = location;
}

void TDbText::SetRotation(double angle) {
    assertWriteEnabled();
    rotation_ = NormalizeAngle(angle);
}

void TDbText::SetAlignment(TextAlignment alignment) {
    assertWriteEnabled();
    // Drawing indexes its alignment tables with this value and does no check of its own.
    alignment_ = std::clamp(alignment, QXGiExplodeDrawBase::kBaseLeft, QXGiExplodeDrawBase::kTopRight);
}

void TDbText::SetBackgroundMask(bool mask) {
    assertWriteEnabled();
    backgroundMask_ = mask;
}

std::vector<std::wstring> TDbText::Rows() const {
    return {text_.str()};
}

std::vector<std::wstring> TDbMText::Rows() const {
    CString text = GetText();
    text.Replace(L"\\P", L"\n");
    // Starting with one row means that even an empty text answers a row, which the drawing relies
    // on when it takes the row count minus one.
    std::vector<std::wstring> rows(1);
    // Trailing line ends add no rows, but empty rows in between stay: "A\P\PB\P" gives "A", "" and
    // "B".
    for (const wchar_t character : text.TrimRight(L"\r\n")) {
        if (character == L'\n') {
            rows.emplace_back();
        } else if (character != L'\r') {
            rows.back() += character;
        }
    }
    return rows;
}

TADSGePoint3d TDbText::GetExtents() const {
    TADSGePoint3d size;
    for (const std::wstring& row : Rows()) {
        size.x = std::max(size.x, TextWidth(row, GetHeight(false)));
        // Rows follow each other at exactly one text height, the same step that drawing uses.
        size.y += GetHeight(false);
    }
    return size;
}

Acad::ErrorStatus TDbText::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const TPushProperty properties(*this, stream);
    const VerticalAlignment& vertical = kVerticalAlignments[(alignment_ - 1) / 3];
    const std::vector<std::wstring> rows = Rows();
    const AcGeVector3d rowUp = Bearing(rotation_ + kHalfPi) * GetHeight(false);

    // The first row's place. With three rows, a base or bottom alignment starts two heights up so
    // that the last row sits on the location, a middle one starts one height up, and a top one
    // starts at the location.
    AcGePoint3d anchor = location_ + rowUp * (static_cast<double>(rows.size() - 1) * vertical.above);
    for (const std::wstring& row : rows) {
        AcDbText drawn(anchor, row.c_str(), style_, GetHeight(false), rotation_);
        drawn.setHorizontalMode(kHorizontalModes[(alignment_ - 1) % 3]);
        drawn.setVerticalMode(vertical.mode);
        drawn.setColorIndex(stream.Color());
        // An empty row draws nothing but still moves the anchor down.
        if (!row.empty()) stream.DrawEntity(drawn);
        anchor -= rowUp;
    }
    return Acad::eOk;
}

// In "abcab" a search for "ab" from 0 matches at 0 and moves `from` to 2; the next matches at 3
// and empties `from`, as nothing is left. Callers must stop at an empty `from`, because a negative
// character searches from the beginning again. In a paragraph the positions count the characters
// of "\P" too.
TTextPosition TDbText::FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const {
    const CString wanted(pattern);
    const TTextPosition match{from.row, wanted.IsEmpty() ? -1 : text_.Find(wanted, std::max(from.character, 0))};
    const int behind = match.character + wanted.GetLength();
    from.character = !match || behind >= text_.GetLength() ? -1 : behind;
    if (!match) return {};
    if (range) range->length = wanted.GetLength();
    return match;
}

// Replacing the first "ab" of "abcab" by "x" gives "xcab" and answers 1, just behind the new text,
// so that a continued search does not find the replacement again. The `from` left by the search
// still counts in the old text.
TTextPosition TDbText::ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) {
    if (!at || !replacement || at.character > text_.GetLength()) return {};
    const CString head = text_.Left(at.character) + replacement;
    const CString tail = text_.Mid(at.character).Mid(range ? range->length : 0);
    SetText(head + tail);
    return {at.row, tail.IsEmpty() ? -1 : head.GetLength()};
}

void TDbText::SetSubText(long index, const CString& text) {
    if (index == 0) SetText(text);
}

Acad::ErrorStatus TDbText::subTransformBy(const AcGeMatrix3d& transform) {
    // Taken before the rotation changes. Only its x and y are used afterwards, so the text stays
    // horizontal under a tilting transform.
    const AcGeVector3d direction = transform * Bearing(rotation_);
    SetLocation(transform * location_);
    SetRotation(std::atan2(direction.y, direction.x));
    paperHeight_ *= transform.scale();
    return Acad::eOk;
}

TDbXDataMap TDbText::Settings() const {
    TDbXDataMap settings;
    settings.SetAt(L"Text", text_);
    settings.SetAt(L"Style", style_);
    settings.SetAt(L"Height", paperHeight_);
    settings.SetAt(L"Location", location_);
    settings.SetAt(L"Rotation", rotation_);
    settings.SetAt(L"Alignment", alignment_);
    settings.SetAt(L"Mask", backgroundMask_);
    return settings;
}

// The keys must match those written by Settings.
void TDbText::ApplySettings(const TDbXDataMap& settings) {
    settings.GetAt(L"Text", text_);
    settings.GetAt(L"Style", style_);
    settings.GetAt(L"Height", paperHeight_);
    settings.GetAt(L"Location", location_);
    settings.GetAt(L"Mask", backgroundMask_);
    rotation_ = NormalizeAngle(settings.Get(L"Rotation", 0.0));
    alignment_ = static_cast<TextAlignment>(
        std::clamp<int>(settings.Get(L"Alignment", 0), QXGiExplodeDrawBase::kBaseLeft, QXGiExplodeDrawBase::kTopRight));
}

Acad::ErrorStatus TDbText::dwgInFields(AcDbDwgFiler* filer) {
    TDbXDataMap settings;
    Acad::ErrorStatus status = TDbEntity::dwgInFields(filer);
    if (status == Acad::eOk) status = ReadKernelHeader(*filer, TDbText::className());
    if (status == Acad::eOk) status = settings.dwgInFields(filer);
    // Applied only after every read has succeeded, so a failed read leaves these fields as they
    // were. The reading order mirrors the writing order.
    if (status == Acad::eOk) ApplySettings(settings);
    return status;
}

Acad::ErrorStatus TDbText::dwgOutFields(AcDbDwgFiler* filer) const {
    TDbEntity::dwgOutFields(filer);
    WriteKernelHeader(*filer);
    return Settings().dwgOutFields(filer);
}

Acad::ErrorStatus TDbText::dxfInFields(AcDbDxfFiler* filer) {
    TDbXDataMap settings;
    Acad::ErrorStatus status = TDbEntity::dxfInFields(filer);
    if (status == Acad::eOk) status = ReadKernelHeader(*filer, TDbText::className());
    if (status == Acad::eOk) status = settings.dxfInFields(filer);
    if (status == Acad::eOk) ApplySettings(settings);
    return status;
}

Acad::ErrorStatus TDbText::dxfOutFields(AcDbDxfFiler* filer) const {
    TDbEntity::dxfOutFields(filer);
    WriteKernelHeader(*filer, TDbText::className());
    return Settings().dxfOutFields(filer);
}
