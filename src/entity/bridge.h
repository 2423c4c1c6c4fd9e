// What holds an entity's implementation and replaces it when the entity's map has changed.
#pragma once

#include "core/drawable_numbers.h"
#include "entity/creator_service.h"

template <class Imp, std::unique_ptr<Imp> (TDbFittingCreatorService::*kCreate)(TDbXDataMap*, AcDbEntity*)>
class Bridge {
public:
    /// Null until a service has made one, and while the map holds a number that no shape can be made of: the entity
    /// then draws nothing and answers as one without an implementation, but for what `stored` serves.
    Imp* get() const { return imp_ && drawable_(*map_) ? imp_.get() : nullptr; }
    /// The same whatever the map holds, for the ports, which the connection record keeps.
    Imp* stored() const { return imp_.get(); }

    /// Has the service that the map names make a new implementation. When that fails the old one stays.
    int ReCreateByXDataMap(TDbXDataMap& map, AcDbEntity& owner) {
        TDbFittingCreatorService* service = TDbFittingCreatorService::NamedIn(map);
        return service && Replace((service->*kCreate)(&map, &owner), map);
    }

    /// `map` is the entity's own, which the implementation reads.
    bool Replace(std::unique_ptr<Imp> imp, const TDbXDataMap& map) {
        if (!imp) return false;
        imp_ = std::move(imp);
        map_ = &map;
        drawable_ = {};
        return true;
    }

private:
    std::unique_ptr<Imp> imp_;
    const TDbXDataMap* map_ = nullptr;
    DrawableNumbersCheck drawable_;
};

using TDbImpPipe = Bridge<TDbImpPipeBase, &TDbFittingCreatorService::CreateSpecialPipe>;
using TDbImpFitting = Bridge<TImpSpecFitting, &TDbFittingCreatorService::CreateSpecialFitting>;
using TDbImpEquipment = Bridge<TImpSpecEquipment, &TDbFittingCreatorService::CreateSpecialEquipment>;
using TDbImpPartBase = Bridge<TImpSpecPart, &TDbFittingCreatorService::CreateSpecialPart>;
