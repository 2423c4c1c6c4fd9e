// The texts of labels: a duct label's format and text, an equipment grid label's, a tray label's size text parsed back
// into a tray, a cable label's row fields, and the label content file. The first byte picks the parser, the second
// gives it a small number (a kind of tray, a label type); the rest is the text, read as UTF-8, except for the content
// file, which is read as the file's own bytes.
#include <cstdint>
#include <string_view>

#include "annotation/cable_label/cable_label.h"
#include "annotation/cable_label/label_set_file.h"
#include "annotation/duct_label/duct_fields.h"
#include "annotation/duct_label/duct_label.h"
#include "annotation/grid_label/grid_label.h"
#include "annotation/tray_spec/cable_tray_fitting_tool.h"
#include "cad/editor/host.h"
#include "electrical/electrical_cabletry.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"
#include "system/utf8.h"

namespace {

const Host& TheHost() {
    static const Host host;
    return host;
}

TDbXDataMap Duct(int section) {
    TDbXDataMap duct;
    duct.SetAt(L"I0", section);
    duct.SetAt(L"R2", 630.0);
    duct.SetAt(L"R3", 400.0);
    duct.SetAt(L"Start", AcGePoint3d(0, 0, 2600));
    duct.SetAt(L"End", AcGePoint3d(3000, 0, 2600));
    return duct;
}

void DuctFormat(const CString& text, int small) {
    const TDbXDataMap duct = Duct(small % 2);
    const DuctFieldSource source{.duct = small & 2 ? nullptr : &duct, .elevationKind = small % 3};
    if (const std::optional<CString> translated = TranslateDuctFormat(text, source)) {
        if (const std::optional<LabelParts> parts = SplitLabelParts(*translated)) JoinLabelParts(*parts);
    }
    CString copy = text;
    for (int position = -1; position <= copy.GetLength() && position < 64; ++position)
        TakePrecisionDigit(copy, position);
}

/// A label with the text as both its format and its text, drawn in plan and 3D and its sub-texts taken.
void Label(TDbHvacDimension& label, const CString& text, int small) {
    label.SetType(static_cast<TDb::HvacDimType>(small % 6));
    label.SetFormatStr(text);
    label.SetText(text);
    label.SetTextHeigh(small & 8 ? 0 : 3.5);
    label.SetBasePoint(AcGePoint3d(100, 200, 0));
    label.SetLeadPoint(AcGePoint3d(small & 16 ? 100 : 900, 700, 0));
    QXGiExplodeDraw plan, body;
    label.ExplodeOrDraw2d(plan);
    label.ExplodeOrDraw3d(body);
    for (long index = 0, count = label.GetSubTextNum(); index < count && index < 16; ++index) label.GetSubText(index);
}

void DuctLabel(const CString& text, int small) {
    TDbHvacDimension label;
    Label(label, text, small);
}

void GridLabel(const CString& text, int small) {
    TDbHvacDimensionEx label;
    label.SetColumnCount(small % 5);
    label.SetGridMask(text);
    label.TransTextToResult();
    CUIntArray up, down;
    label.GetUpGrid(up);
    label.GetDownGrid(down);
    Label(label, text, small);
}

/// The size text read into a tray object of each kind that the tool knows, with partition boards or without.
void TraySize(const CString& text, int small) {
    constexpr int kRuntimes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    TDbECabletry tray;
    TDbXDataMap& map = *tray.GetSpecialtyData();
    map.SetAt(L"Runtime", kRuntimes[small % 11]);
    map.SetAt(L"HaveClapboard", small & 16 ? 1 : 0);
    map.SetAt(L"bTransFit", small & 32 ? 1 : 0);
    map.SetAt(L"ClapboardData", CString(L"100*1;200*2"));
    map.SetAt(L"ClapboardData2", CString(L"100*1;200*2"));
    TCableTrayFittingTool tool(&tray);
    tool.SetSpec(text, L"*", L"+");
    tool.GetSpec(L"*", L"+");
    CStringArray widths;
    double height = 0;
    SplitSpecPair(text, widths, height, L"*", L"+");
    CStringArray pieces;
    TCableTrayFittingTool::StringSplit(text, L" - ", pieces, small & 1);
    TCableTrayFittingTool::StringJoin(pieces, L" - ", small & 2);
}

void CableRow(const CString& text, int small) {
    for (const CString& field : SplitValue(text, small & 1 ? L"/" : L"  ")) HoldValidBit(small % 8, field);
    TDbCableDim label;
    label.SetLableFds(text);
    label.SetCableLabelType(text);
    label.GetTextAndPt();
    label.GetTextAndPtForLay();
}

void ContentFile(std::string_view bytes) {
    for (int index = -1; index < 12; ++index) {
        if (const std::optional<CString> line = LineOfText(bytes, index)) ShownLabelFields(*line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TheHost();
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int small = data[1];
    if (data[0] % 7 == 6) {
        ContentFile(bytes);
        return 0;
    }
    const CString text(FromUtf8(bytes));
    switch (data[0] % 7) {
        case 0: DuctFormat(text, small); break;
        case 1: DuctLabel(text, small); break;
        case 2: GridLabel(text, small); break;
        case 3: TraySize(text, small); break;
        case 4: CableRow(text, small); break;
        default: ShownLabelFields(text); break;
    }
    return 0;
}
