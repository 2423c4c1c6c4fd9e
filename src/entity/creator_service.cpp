/*
 * Makes an object's implementation by looking up the map's kind in the table that Kinds() gives
 * for the service. The four public operations differ just in the sort they ask of Create, which
 * checks the new object against it before binding it to map and owner.
 */
#include "entity/creator_service.h"

#include "cad/editor/transcript.h"
#include "entity/imp_pipe_base.h"
#include "entity/imp_spec_equipment.h"
#include "entity/imp_spec_fitting.h"
#include "entity/imp_spec_part.h"

RX_DEFINE_CLASS(TDbFittingCreatorService, AcRxService);

template <class Sort>
std::unique_ptr<Sort> TDbFittingCreatorService::Create(TDbXDataMap* map, AcDbEntity* owner) const {
    TDbInterfacesObj* connectable = TDbInterfacesObj::cast(owner);
    if (!map || !connectable) return nullptr;
    const TDb::ObjectKind code = map->Get(keys::kKind, TDb::kNoKind);
    const std::span<const Kind> kinds = Kinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [code](const Kind& row) { return row.code == code; });
    if (kind == kinds.end()) return nullptr;

    std::unique_ptr<TDbImpBase> imp(kind->allocate());
    if (!imp) acedAlert(L"系统内存不足! new 失败!");
    // A failed allocation and an implementation of another sort both end here; in the second case
    // imp still owns the object and destroys it, unbound.
    if (!dynamic_cast<Sort*>(imp.get())) return nullptr;
    imp->Bind(*map, *connectable);
    // The dynamic cast above has proved the type, so a static cast is enough as ownership passes
    // from imp to the result.
    return std::unique_ptr<Sort>(static_cast<Sort*>(imp.release()));
}

std::unique_ptr<TImpSpecFitting> TDbFittingCreatorService::CreateSpecialFitting(TDbXDataMap* map, AcDbEntity* owner) {
    return Create<TImpSpecFitting>(map, owner);
}

std::unique_ptr<TDbImpPipeBase> TDbFittingCreatorService::CreateSpecialPipe(TDbXDataMap* map, AcDbEntity* owner) {
    return Create<TDbImpPipeBase>(map, owner);
}

std::unique_ptr<TImpSpecEquipment> TDbFittingCreatorService::CreateSpecialEquipment(TDbXDataMap* map,
                                                                                    AcDbEntity* owner) {
    return Create<TImpSpecEquipment>(map, owner);
}

std::unique_ptr<TImpSpecPart> TDbFittingCreatorService::CreateSpecialPart(TDbXDataMap* map, AcDbEntity* owner) {
    return Create<TImpSpecPart>(map, owner);
}

TDbFittingCreatorService* TDbFittingCreatorService::NamedIn(const TDbXDataMap& map) {
    return cast(acrxServiceDictionary()->at(map.Get(keys::kService, CString())));
}
