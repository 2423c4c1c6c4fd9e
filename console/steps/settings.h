// The settings of the `set` step that belong to the process and outlive a host.
#pragma once

#include "cad/geometry/tolerance.h"
#include "kernel/xdata_map.h"

namespace cadhost {

/// Puts them back at the end of its life, so that one console leaves nothing to the next.
class SavedSettings {
public:
    SavedSettings();
    ~SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

private:
    TDbXDataMap context_;
    AcGeTol tolerance_;
    int saveVersion_;
    int productId_;
    double air_[2];  ///< The duct labels' air density and viscosity.
};

}  // namespace cadhost
