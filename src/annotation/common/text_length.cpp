/*
 * Measures a string from two sources: the host's text box gives the near point, and a temporary
 * kernel text, dressed like the label, gives the far one.
 */
#include "annotation/common/text_length.h"

#include <cmath>

#include "cad/database/resbuf.h"
#include "cad/editor/result_codes.h"
#include "cad/editor/text_box.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

double LabelTextLength(const AcDbEntity& label, const wchar_t* string, AcDbObjectId style, const AcGePoint3d& location,
                       double paperHeight, double printScale) {
    if (!string || !*string) return 0;
    const ResbufPtr entity = MakeResbufChain({{RTDXF0, L"TEXT"},
                                              {1, std::wstring_view(string)},
                                              {7, std::wstring_view(VyxExport::GetSymbolName(style))},
                                              {40, paperHeight},
                                              {41, printScale}});
    AcGePoint3d boxStart;
    AcGePoint3d boxEnd;
    // A failed measurement may leave no usable start, so the origin stands in.
    if (acedTextBox(entity.get(), boxStart, boxEnd) != RTNORM) boxStart = AcGePoint3d::kOrigin;
    TDbText text;
    text.setPropertiesFrom(&label);
    text.SetText(string);
    text.SetStyle(style);
    text.SetLocation(location);
    text.SetHeight(paperHeight, true);
    // With a distance of 50, a paper height of 3.5 and a scale of 100, the length is 50 + 350 =
    // 400.
    const double length = boxStart.distanceTo(text.GetExtents()) + printScale * paperHeight;
    return std::isfinite(length) ? length : 0;
}
