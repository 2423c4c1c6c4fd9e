/*
 * Builds a fitting's names, tips and list text from its map, with the table of `Description`
 * choosing the keys, sizes and wording.
 */
#include "electrical/common/named_fitting.h"

using namespace tray;

void TEImpNamedTrayFitting::GetKindName(CString& name) const {
    name = Description().kindName;
}

CString TEImpNamedTrayFitting::GetDisplayName() const {
    const FittingDescription& d = Description();
    const int code = Map().Get(d.kindKey, 0);
    // With two trough names, code 2 takes index 1; code 3, or a missing code read as 0, gives no
    // name.
    if (code < 1 || code > std::ssize(d.troughNames)) return L"";
    return StyledName(d.troughNames[static_cast<std::size_t>(code - 1)], Map());
}

void TEImpNamedTrayFitting::GetTips(CMapStringToString& tips) const {
    const FittingDescription& d = Description();
    SetTips(GetDisplayName(), Map(), Map().Get(d.elevationPoint, AcGePoint3d()).z, d.tipSizes, tips);
}

void TEImpNamedTrayFitting::subList() const {
    PrintList(GetDisplayName(), Map(), Description().listedSizes);
}
