#include "system/desktop.h"

#include <climits>
#include <cstdlib>

#include "system/utf8.h"

namespace {

constexpr int kScreenWidth = 1920;

bool altKeyDown = false;
CString tempFolder;

CString UsersTempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return FromUtf8(folder && *folder ? folder : "/tmp");
}

}  // namespace

short GetKeyState(VirtualKey key) {
    return key == VK_MENU && altKeyDown ? SHRT_MIN : 0;
}

void SetAltKeyDown(bool down) {
    altKeyDown = down;
}

int GetSystemMetrics(SystemMetric) {
    return kScreenWidth;
}

CString GetTempPathW() {
    CString folder = tempFolder.IsEmpty() ? UsersTempFolder() : tempFolder;
    return folder.TrimRight(L"/") + L'/';
}

void SetTempPath(std::wstring_view folder) {
    tempFolder = folder;
}
