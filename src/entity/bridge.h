// What holds an entity's implementation and replaces it when the entity's map has changed.
#pragma once

#include "entity/creator_service.h"

template <class Imp, std::unique_ptr<Imp> (TDbFittingCreatorService::*kCreate)(TDbXDataMap*, AcDbEntity*)>
class Bridge {
public:
    /// Null until a service has made one.
    Imp* get() const { return imp_.get(); }

    /// Has the service that the map names make a new implementation. When that fails the old one stays.
    int ReCreateByXDataMap(TDbXDataMap& map, AcDbEntity& owner) {
        TDbFittingCreatorService* service = TDbFittingCreatorService::NamedIn(map);
        return service && Replace((service->*kCreate)(&map, &owner));
    }

    bool Replace(std::unique_ptr<Imp> imp) {
        if (!imp) return false;
        imp_ = std::move(imp);
        return true;
    }

private:
    std::unique_ptr<Imp> imp_;
};

using TDbImpPipe = Bridge<TDbImpPipeBase, &TDbFittingCreatorService::CreateSpecialPipe>;
using TDbImpFitting = Bridge<TImpSpecFitting, &TDbFittingCreatorService::CreateSpecialFitting>;
using TDbImpEquipment = Bridge<TImpSpecEquipment, &TDbFittingCreatorService::CreateSpecialEquipment>;
using TDbImpPartBase = Bridge<TImpSpecPart, &TDbFittingCreatorService::CreateSpecialPart>;
