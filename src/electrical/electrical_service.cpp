#include "electrical/electrical_service.h"

#include <vector>

#include "electrical/tray/tray_run.h"

RX_DEFINE_CLASS(TDbEImpFittingCreatorService, TDbFittingCreatorService);

std::span<const TDbFittingCreatorService::Kind> TDbEImpFittingCreatorService::Kinds() const {
    static const std::vector<Kind> kKinds = {
        {TDb::kRun, New<TEImpCabletry>},
    };
    return kKinds;
}
