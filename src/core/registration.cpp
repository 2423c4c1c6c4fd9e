/*
 * Builds the class record a drawing keeps, from a DXF name, a notice text and shared version
 * numbers; entities and other objects differ in their proxy flags and in whether the notice can be
 * chosen.
 */
#include "core/registration.h"

namespace {

constexpr int kDrawingVersion = 33;
constexpr int kMaintenanceRelease = 174;
constexpr int kAllProxyEdits = 3071;

const wchar_t* NoticeText(ProxyNotice notice) {
    switch (notice) {
        case ProxyNotice::kWithoutComma:
            return L"\"vyx_PipeBase | 缺乏解释器澄梧图形看不见 请下载澄梧插件 | 网址: " PIPEBASE_WEB_ADDRESS L"\"";
        case ProxyNotice::kCapitalised:
            return L"\"Vyx_PipeBase | 缺乏解释器澄梧图形看不见, 请下载澄梧插件 | 网址: " PIPEBASE_WEB_ADDRESS L"\"";
        // Leaves the switch for the return below it, which so also serves a value outside the
        // enumeration.
        case ProxyNotice::kUsual: break;
    }
    return L"\"vyx_PipeBase | 缺乏解释器澄梧图形看不见, 请下载澄梧插件 | 网址: " PIPEBASE_WEB_ADDRESS L"\"";
}

}  // namespace

AcRxClassInfo EntityClassInfo(const wchar_t* dxfName, ProxyNotice notice) {
    return {dxfName, NoticeText(notice), kDrawingVersion, kMaintenanceRelease, kAllProxyEdits};
}

AcRxClassInfo ObjectClassInfo(const wchar_t* dxfName) {
    return {dxfName, NoticeText(ProxyNotice::kUsual), kDrawingVersion, kMaintenanceRelease, 0};
}
