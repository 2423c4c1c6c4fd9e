#pragma once

#include "entity/creator_service.h"

/// Makes the implementations of ducts, their fittings and HVAC equipment.
class TDbHImpFittingCreatorService : public TDbFittingCreatorService {
public:
    RX_DECLARE_CLASS(TDbHImpFittingCreatorService);

protected:
    std::span<const Kind> Kinds() const override;
};
