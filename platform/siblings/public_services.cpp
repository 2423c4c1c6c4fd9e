// The host's stand-in: it goes by the words in the system's name.
#include "siblings/public_services.h"

int GetSysType(CString systemName) {  // NOLINT(performance-unnecessary-value-param): exported by value
    if (systemName.Find(L"强电") >= 0) return kPowerSystem;
    if (systemName.Find(L"弱电") >= 0) return kLowVoltageSystem;
    if (systemName.Find(L"消防") >= 0) return kFireSystem;
    return kOtherSystem;
}
