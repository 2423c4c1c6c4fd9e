// Laying mode: the label of the cables that one object carries, in a table of columns.
#include <cmath>

#include "annotation/cable_label/cable_label.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/database/resbuf.h"
#include "core/ucs.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

namespace {

/// Without a multi-label, at most this many cables go in one column at first.
constexpr int kRowsAtFirst = 10;

// An index outside the list, negative ones included, gives an empty string. GetCableLayString
// relies on this when the list of sizes is shorter than the list of names.
CString At(const std::vector<CString>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? list[index] : CString();
}

// The text after the last star is kept too, so n stars give n + 1 parts: "a*b*" becomes "a", "b"
// and an empty part. Empty text gives one empty part, and the result is never an empty list.
std::vector<CString> SplitAtStars(const CString& text) {
    std::vector<CString> parts;
    int from = 0;
    for (int star = text.Find(L'*'); star >= 0; star = text.Find(L'*', from)) {
        parts.push_back(text.Mid(from, star - from));
        from = star + 1;
    }
    parts.push_back(text.Mid(from));
    return parts;
}

// Rounds up for counts that are not negative: 11 cables at 10 a column give 2. A divisor of zero
// gives 0, which is how a table without columns ends up with no rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

CString TDbCableDim::CableLayAppName(int multi) {
    return multi ? L"MultiLay" : L"CableLay_XData_Name";
}

// The list is emptied before anything can fail, so on a return of 0 the caller holds no stale
// items. The walk starts behind the chain's first item, which names the application, and skips
// everything that is not a string. A return of 1 means the chain was found, even if it held no
// strings.
int TDbCableDim::ReadXData(AcDbObjectId id, const wchar_t* application, std::vector<CString>& items) {
    items.clear();
    if (!application || !id.isValid()) return 0;
    const TAcDbObjectPtr<AcDbObject> object(id);
    if (!object) return 0;
    const ResbufPtr chain(object->xData(application));
    if (!chain) return 0;
    for (const resbuf* item = chain->rbnext; item; item = item->rbnext) {
        if (item->restype == AcDb::kDxfXdAsciiString) items.emplace_back(item->resval.rstring);
    }
    return 1;
}

// Only the first labelled object counts. Cables whose label comes out empty are included, so
// CableTexts can return fewer entries than this.
int TDbCableDim::CableCount() const {
    const AcArray<AcDbObjectId> objects = LabelledObjects();
    std::vector<CString> names;
    if (!objects.isEmpty()) ReadXData(objects[0], CableLayAppName(m_bIsMultiCableLayDim), names);
    return static_cast<int>(names.size());
}

// Names and sizes are two lists matched by position, so the same index must mean the same cable in
// both.
CString TDbCableDim::GetCableLayString(AcDbObjectId id, int index) const {
    std::vector<CString> names;
    std::vector<CString> sizes;
    ReadXData(id, CableLayAppName(m_bIsMultiCableLayDim), names);
    ReadXData(id, m_bIsMultiCableLayDim ? L"MultiLaydata" : L"CableLay_XData_Spe", sizes);
    const CString name = At(names, index);
    CString size = At(sizes, index);
    CString flow;
    if (!m_bIsMultiCableLayDim) {
        const int star = size.Find(L'*');
        // A size may repeat the cable's name in front. With name "K1", the size "K1*3*2.5*" loses
        // "K1*", becomes "3-2.5-" and then "3-2.5". If the prefix is not the name, the size keeps
        // its stars.
        if (star >= 0 && size.Left(star).CompareNoCase(name) == 0) {
            size = size.Mid(star + 1);
            size.Replace(L"*", L"-");
            if (size.str().ends_with(L'-')) size.Delete(size.GetLength() - 1);
        }
        if (const TAcDbObjectPtr<AcDbObject> object(id); object) {
            TDbXDataMap flows;
            // The flows are keyed by cable name, not by position; a cable without an entry gets an
            // empty flow.
            if (flows.Read(object.get(), L"CablePipeFlow")) {
                flow = flows.Get(name.str(), L"");
                flow.Replace(L"*", L"");
            }
        }
    } else {
        // Here size and flow share one string: "a*b*c*d" gives the size "a-b" and the flow "cd".
        // With fewer than four parts both stay empty.
        const std::vector<CString> parts = SplitAtStars(size);
        size.Empty();
        if (parts.size() >= 4) {
            size = parts[0] + L"-" + parts[1];
            flow = parts[2] + parts[3];
        }
    }
    CString text;
    // A label type that matches none of the three leaves the text empty, and then only the flow
    // can appear.
    if (m_strCableLabelType.CompareNoCase(L"Lable_Cab_Spe") == 0) {
        text = size.IsEmpty() ? name : name + L"-" + size;
    } else if (m_strCableLabelType.CompareNoCase(L"Lable_CabNo") == 0) {
        text = name;
    } else if (m_strCableLabelType.CompareNoCase(L"Lable_Spe") == 0) {
        text = size;
    }
    if (m_bIsDimPipeFlow) {
        // A flow that starts with "-" is not shown after the cable.
        if (text.IsEmpty()) {
            text = flow;
        } else if (!flow.IsEmpty() && flow[0] != L'-') {
            text += L"-" + flow;
        }
    }
    return text;
}

// Empty texts are dropped, so a position in this list is not necessarily the index
// GetCableLayString takes.
std::vector<CString> TDbCableDim::CableTexts() const {
    std::vector<CString> texts;
    const AcArray<AcDbObjectId> objects = LabelledObjects();
    if (objects.isEmpty()) return texts;
    const int count = CableCount();
    for (int i = 0; i < count; ++i) {
        const CString text = GetCableLayString(objects[0], i);
        if (!text.IsEmpty()) texts.push_back(text);
    }
    return texts;
}

int TDbCableDim::RowsPerColumn() const {
    return CeilDiv(CableCount(), static_cast<int>(m_arrLayColWidths.size()));
}

// Fills the table column by column, starting at the turn point. DrawLayingTable derives its lines
// from the same frame, widths and row count, so a change to the placement here has to be matched
// there.
AcArray<SCableDimTextInfo> TDbCableDim::GetTextAndPtForLay() const {
    AcArray<SCableDimTextInfo> layout;
    const int columns = static_cast<int>(m_arrLayColWidths.size());
    if (LabelledObjects().isEmpty() || columns == 0) return layout;
    const Frame f = LayoutFrame();
    const double h = f.textHeight;
    const bool signed_ = !m_strCabSign.IsEmpty();
    std::vector<AcGePoint3d> origins;
    double sum = 0;
    for (const double width : m_arrLayColWidths) {
        // Texts start half a text height inside their column. When the line points left they still
        // read rightwards, so they start from the column's far edge, which is its left one.
        origins.push_back(f.pointsRight ? m_ptTurn + f.along * sum + f.along * (h / 2)
                                        : m_ptTurn + f.along * (sum + width) - f.along * (h / 2));
        sum += width;
    }
    const int signColumn = f.pointsRight ? 0 : columns - 1;
    // A text stands on the lower line of its row. Going up, that is the line the row starts from,
    // hence 0; going down it is one step further, and one more if the sign takes the top row.
    const int firstRow = f.up ? 0 : (signed_ ? 2 : 1);
    const int rows = RowsPerColumn();
    const std::vector<CString> texts = CableTexts();
    for (int k = 0; k < std::ssize(texts) && rows > 0; ++k) {
        // With 3 rows, text 7 goes to column 7 / 3 = 2 and row 7 % 3 = 1.
        AcGePoint3d p = origins[std::min(k / rows, columns - 1)] + f.across * (f.rowStep * (k % rows + firstRow));
        p.y += h / 4;
        if (m_nLableStyle != 2) layout.append({p, texts[k]});
    }
    if (signed_) {
        // The sign is in the topmost row either way: beyond the cable rows when the table grows
        // up, first when it grows down.
        AcGePoint3d p = origins[signColumn] + f.across * (f.rowStep * (f.up ? rows : 1));
        p.y += h / 4;
        layout.append({p, m_strCabSign});
    }
    return layout;
}

void TDbCableDim::DrawLayingTable(QXGiExplodeDrawBase& stream) const {
    const int columns = static_cast<int>(m_arrLayColWidths.size());
    if (LabelledObjects().isEmpty() || columns == 0) return;
    const Frame f = LayoutFrame();
    const bool signed_ = !m_strCabSign.IsEmpty();
    const int rows = RowsPerColumn();
    const int tableRows = rows + (signed_ ? 1 : 0);
    double width = 0;
    for (const double column : m_arrLayColWidths) width += column;
    const AcGePoint3d a = m_ptTurn;
    const AcGePoint3d b = a + f.along * width;
    const AcGeVector3d height = f.across * (f.rowStep * tableRows);
    // At the height of the texts, which stand on the turn point's; at 0 the table would part from them in 3D.
    const double elevation = m_ptTurn.z;
    const auto polyline = [&](const AcGePoint3d& from, const AcGePoint3d& to, bool colored) {
        AcDbPolyline line;
        line.addVertexAt(0, {from.x, from.y});
        line.addVertexAt(1, {to.x, to.y});
        line.setElevation(elevation);
        if (colored) line.setColorIndex(m_nLableLineColor);
        stream.DrawEntity(line);
    };
    AcDbPolyline outline;
    int i = 0;
    outline.addVertexAt(i++, {m_ptStart.x, m_ptStart.y});
    for (const AcGePoint3d& point : m_arrDownLeadPts) outline.addVertexAt(i++, {point.x, point.y});
    // One polyline runs from the start point through the leader to the turn point, then round the
    // table and back to the turn point.
    for (const AcGePoint3d& point : {a, b, b + height, a + height, a}) outline.addVertexAt(i++, {point.x, point.y});
    outline.setColorIndex(m_nLableLineColor);
    outline.setElevation(elevation);
    stream.DrawEntity(outline);
    for (int row = 1; row < tableRows; ++row) {
        polyline(a + f.across * (f.rowStep * row), b + f.across * (f.rowStep * row), true);
    }
    // Column lines leave out the sign's row, which spans the whole width. Growing up, that row
    // lies beyond the cable rows, so starting at 0 already avoids it.
    const int firstRow = signed_ && !f.up ? 1 : 0;
    double boundary = 0;
    for (int j = 0; j + 1 < columns; ++j) {
        boundary += m_arrLayColWidths[j];
        polyline(a + f.along * boundary + f.across * (f.rowStep * firstRow),
                 a + f.along * boundary + f.across * (f.rowStep * (firstRow + rows)), false);
    }
}

// The corner of the table diagonally opposite the turn point, with the sign's row included.
AcGePoint3d TDbCableDim::GetSizePt() const {
    if (m_arrLayColWidths.empty() || LabelledObjects().isEmpty()) return AcGePoint3d::kOrigin;
    const Frame f = LayoutFrame();
    double width = 0;
    for (const double column : m_arrLayColWidths) width += column;
    const int rows = RowsPerColumn() + (m_strCabSign.IsEmpty() ? 0 : 1);
    const AcGeVector3d v = m_vtDir.isZeroLength() ? GetUcsXAxis() : m_vtDir;
    return m_ptTurn + v * width + f.across * (f.rowStep * rows);
}

// Counts cable rows only, because CalcGripPntForLay turns a height back into cable rows.
double TDbCableDim::GetDimHeight() const {
    if (m_arrLayColWidths.empty() || LabelledObjects().isEmpty()) return 0;
    return RowsPerColumn() * LayoutFrame().rowStep;
}

// Turns a wanted height into columns: 7 cables at a step of 2 and a height of 7 give 3 rows and so
// 3 columns. Height 0 gives one row with a column for each cable. All widths go back to the line's
// length, so widths set by dragging are lost.
void TDbCableDim::CalcGripPntForLay(double height) {
    assertWriteEnabled();
    m_arrLayColWidths.clear();
    if (LabelledObjects().isEmpty()) return;
    const double step = LayoutFrame().rowStep;
    const double fitting = step > 0 ? std::floor(std::abs(height) / step) : 0;
    // However tall, a column holds no more rows than there are cables.
    const int rows = std::max(1, static_cast<int>(std::min(fitting, static_cast<double>(std::max(CableCount(), 1)))));
    const int columns = CeilDiv(CableCount(), rows);
    m_arrLayColWidths.assign(columns, GetPScale() * m_dMaxTextLen);
}

// 25 cables get 3 columns, which RowsPerColumn then fills with 9 rows each. Even without cables
// one column is made, as long as there is a labelled object.
void TDbCableDim::InitGripPntsForLay() {
    assertWriteEnabled();
    m_arrLayColWidths.clear();
    if (LabelledObjects().isEmpty()) return;
    const int count = CableCount();
    const int columns = count > kRowsAtFirst ? CeilDiv(count, kRowsAtFirst) : 1;
    m_arrLayColWidths.assign(columns, GetPScale() * m_dMaxTextLen);
}
