/*
 * Ties each kind of duct part or HVAC equipment to the function that makes its implementation.
 * RegisterClasses creates the service and registers it under kHvacServiceName. The kinds are the
 * same constants that equipment keeps under keys::kKind, such as kAirOutlet, which the search for
 * free outlets tests.
 */
#include "hvac/hvac_service.h"

#include <vector>

#include "cad/database/curves/polyline.h"
#include "hvac/duct/duct.h"
#include "hvac/equipment/air_handling_unit/air_handling_unit.h"
#include "hvac/equipment/air_outlet/air_outlet.h"
#include "hvac/equipment/block/block_equipment.h"
#include "hvac/equipment/dust_hood/dust_hood.h"
#include "hvac/equipment/fan/fan.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/equipment/vrv_branch/vrv_branch.h"
#include "hvac/equipment/vrv_unit/vrv_unit.h"
#include "hvac/fitting/break_symbol/break_symbol.h"
#include "hvac/fitting/cross/cross.h"
#include "hvac/fitting/elbow/elbow.h"
#include "hvac/fitting/flange/flange.h"
#include "hvac/fitting/offset/offset.h"
#include "hvac/fitting/reducer/reducer.h"
#include "hvac/fitting/tee/tee.h"

RX_DEFINE_CLASS(TDbHImpFittingCreatorService, TDbFittingCreatorService);

std::span<const TDbFittingCreatorService::Kind> TDbHImpFittingCreatorService::Kinds() const {
    // The table is static because the span returned merely points into it; a local vector would be
    // gone before the caller could read it. For kRun the type has to remain THImpHvacDuct, since
    // TDbHvacDuct::DuctImp casts to it and answers null for anything else.
    static const std::vector<Kind> kKinds = {
        {TDb::kRun, New<THImpHvacDuct>},
        {TDb::kElbow, New<THImpHvacElbow>},
        {TDb::kReducer, New<THImpHvacReducer>},
        {TDb::kFlange, New<THImpHvacFlange>},
        {TDb::kOffset, New<THImpHvacOffset>},
        {TDb::kBreakSymbol, New<THImpHvacBroSymbol>},
        {TDb::kTee, New<THImpHvacTee>},
        {TDb::kValve, New<THImpHvacValve>},
        {TDb::kEquipment, New<THImpHvacEquipment>},
        {TDb::kAirOutlet, New<THImpHvacAirlets>},
        {TDb::kFan, New<THImpHvacFan>},
        {TDb::kDustHood, New<THImpHvacDeDustCover>},
        {TDb::kVrvUnit, New<THImpHvacVRVEqu>},
        {TDb::kVrvBranchPipe, New<THImpHvacVRVBrPipe>},
        {TDb::kAirHandlingUnit, New<THImpHvacEGroup>},
        {TDb::kCross, New<THImpHvacCross>},
    };
    return kKinds;
}
