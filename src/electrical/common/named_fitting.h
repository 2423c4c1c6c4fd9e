// A tray fitting that names itself by a kind code in its map and lists its sizes: the tee and the reducer. Their
// kind names, display names, tips and list text differ only in the table that `Description` gives.
#pragma once

#include "electrical/common/description.h"
#include "electrical/common/tray_fitting.h"

namespace tray {

struct FittingDescription {
    /// What `GetKindName` answers.
    const wchar_t* kindName;
    /// The map's kind code, and the trough name of each kind from code 1 on; any other code has no name.
    keys::Key kindKey;
    std::span<const wchar_t* const> troughNames;
    /// The point whose height the tips give.
    keys::Key elevationPoint;
    std::span<const NamedSize> tipSizes;
    std::span<const NamedSize> listedSizes;
};

}  // namespace tray

class TEImpNamedTrayFitting : public TEImpTrayFitting {
public:
    void GetKindName(CString& name) const override;
    /// The name, the model, the height of the description's point and the sizes.
    void GetTips(CMapStringToString& tips) const override;
    void subList() const override;

    /// The kind's name for the map's style; empty for a code that has none.
    CString GetDisplayName() const;

protected:
    virtual const tray::FittingDescription& Description() const = 0;
};
