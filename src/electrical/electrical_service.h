#pragma once

#include "entity/creator_service.h"

/// Makes the implementations of cable trays, their fittings and supports, and electrical equipment.
class TDbEImpFittingCreatorService : public TDbFittingCreatorService {
public:
    RX_DECLARE_CLASS(TDbEImpFittingCreatorService);

protected:
    std::span<const Kind> Kinds() const override;
};
