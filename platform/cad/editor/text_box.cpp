#include "cad/editor/text_box.h"

#include <cmath>
#include <optional>
#include <string>

#include "cad/database/resbuf.h"
#include "cad/editor/result_codes.h"
#include "cad/graphics/text_metric.h"

int acedTextBox(const resbuf* entity, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
    bool isText = false;
    std::optional<std::wstring> string;
    double height = 0;
    double widthFactor = 1;
    for (const resbuf* item = entity; item; item = item->rbnext) {
        switch (item->restype) {
            case RTDXF0: isText = item->resval.rstring == L"TEXT"; break;
            case 1: string = item->resval.rstring; break;
            case 40: height = item->resval.rreal; break;
            case 41: widthFactor = item->resval.rreal; break;
            default: break;
        }
    }
    if (!isText || !string || !(height > 0) || !std::isfinite(height) || !std::isfinite(widthFactor)) return RTERROR;
    lowerLeft = AcGePoint3d::kOrigin;
    upperRight = {TextWidth(*string, height, std::abs(widthFactor)), height, 0};
    return RTNORM;
}
