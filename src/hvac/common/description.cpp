/*
 * Builds the XML rows for line widths from an object's stored values, and turns a section code
 * into the word that the LIST output prints.
 */
#include "hvac/common/description.h"

XmlRows LineWidthRows(const XmlValues& value) {
    return {
        {L"IsEdgeWidth", L"边线是否加粗", L"0/不加粗, 1/加粗", value.Int(keys::kEdgeWeight)},
        {L"IsCentWidth", L"中线是否加粗", L"0/不加粗, 1/加粗", value.Int(keys::kCenterWeight)},
        {L"IsEndWidth", L"端线是否加粗", L"0/不加粗, 1/加粗", value.Int(keys::kEndWeight)},
        {L"EdgeWidth", L"边线加粗量", L"边线加粗的数值", value.Real(keys::kEdgeWidth, 6)},
        {L"CentWidth", L"中线加粗量", L"中线加粗的数值", value.Real(keys::kCenterLineWidth, 6)},
        {L"EndWidth", L"端线加粗量", L"端线加粗的数值", value.Real(keys::kEndLineWidth, 6)},
    };
}

const wchar_t* SectionName(SectionShape section) {
    switch (section) {
        case SectionShape::kRectangular: return L"矩形";
        case SectionShape::kRound: return L"圆形";
        case SectionShape::kFlatOval: return L"扁圆形";
    }
    // Reached by a stored number cast to the enum without matching a section, so callers must test
    // for null.
    return nullptr;
}
