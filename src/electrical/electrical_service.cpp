/*
 * Tells the fitting creator which implementation to make for each kind of tray object. It is a
 * plain table that pairs a kind with a factory; hangers and supports share the bracket
 * implementation.
 */
#include "electrical/electrical_service.h"

#include <vector>

#include "electrical/bracket/bracket.h"
#include "electrical/cross/cross.h"
#include "electrical/elbow/elbow.h"
#include "electrical/end_cap/end_cap.h"
#include "electrical/equipment/equipment.h"
#include "electrical/offset/offset.h"
#include "electrical/reducer/reducer.h"
#include "electrical/tee/tee.h"
#include "electrical/tray/tray_run.h"

RX_DEFINE_CLASS(TDbEImpFittingCreatorService, TDbFittingCreatorService);

std::span<const TDbFittingCreatorService::Kind> TDbEImpFittingCreatorService::Kinds() const {
    // The table is static because the returned span owns nothing: a local vector would be gone
    // when the caller reads it.
    static const std::vector<Kind> kKinds = {
        {TDb::kRun, New<TEImpCabletry>},        {TDb::kElbow, New<TEImpCabElbow>},
        {TDb::kEquipment, New<TEImpEquipment>}, {TDb::kHanger, New<TEImpBracket>},
        {TDb::kSupport, New<TEImpBracket>},     {TDb::kCross, New<TEImpCabCross>},
        {TDb::kOffset, New<TEImpCabOffset>},    {TDb::kEndCap, New<TEImpCabEnclosure>},
        {TDb::kReducer, New<TEImpCabReducer>},  {TDb::kTee, New<TEImpCabTee>},
    };
    return kKinds;
}
