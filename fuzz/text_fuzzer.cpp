// The texts that objects keep and parse: numbers, tokens, partition lists, and the texts of generic equipment, its
// ports and its body. The first byte picks the parser, the rest is the text, read as UTF-8.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "connection/interface.h"
#include "core/keys.h"
#include "core/text.h"
#include "entity/generic_body.h"
#include "entity/generic_text.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"
#include "system/utf8.h"

namespace {

void Tokens(const CString& text) {
    CString rest = text;
    CString token;
    for (int n = 0; n < 1000 && TakeToken(L";", token, rest); ++n) _wtof(token);
    CStringArray pieces;
    SplitString(text, L",;*", pieces);
    SplitText(text, L',', pieces);
}

void Partitions(const CString& text) {
    TDbXDataMap map;
    map.SetAt(L"ClapboardData", text);
    for (const double offset : GetRealsFromXDataString(map, L"ClapboardData")) static_cast<void>(std::isfinite(offset));
}

void EquipmentTexts(const CString& text) {
    AcGePoint3d point;
    AcGeVector3d vector;
    ParsePoint(text, point);
    ParseVector(text, vector);
    ParseNumbers(text);
    Parenthesised::Find(text);
    TInterface port;
    ParsePortText(text, AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30)), port);
}

/// One part for each line, each line given to every kind of shape, drawn before and after a turn.
void Body(const CString& text) {
    TDbXDataMap map;
    CStringArray lines;
    SplitText(text, L'\n', lines);
    int index = 0;
    for (const CString& line : lines) {
        TDbXDataMap part;
        for (const wchar_t* kind : {L"CUBE", L"CONE", L"ECONE", L"CYLL", L"DRED", L"HELB", L"HESP"})
            part.SetAt(kind, line);
        map.SetAt(keys::kBodyParts, index++, part);
    }
    QXGiExplodeDraw stream;
    DrawGenericBody(map, stream);
    // What a transform writes back must read again.
    CarryShapesOutsidePlacement(map, AcGeMatrix3d::rotation(1, AcGeVector3d(0, 0, 1), AcGePoint3d(5, 0, 0)));
    DrawGenericBody(map, stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const CString text(FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
    switch (data[0] % 4) {
        case 0: Tokens(text); break;
        case 1: Partitions(text); break;
        case 2: EquipmentTexts(text); break;
        default: Body(text); break;
    }
    return 0;
}
