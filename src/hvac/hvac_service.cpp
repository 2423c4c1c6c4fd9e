#include "hvac/hvac_service.h"

#include <vector>

#include "hvac/duct/duct.h"

RX_DEFINE_CLASS(TDbHImpFittingCreatorService, TDbFittingCreatorService);

std::span<const TDbFittingCreatorService::Kind> TDbHImpFittingCreatorService::Kinds() const {
    static const std::vector<Kind> kKinds = {
        {TDb::kRun, New<THImpHvacDuct>},
    };
    return kKinds;
}
