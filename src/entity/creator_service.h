// The services that make an object's implementation. The map names the service under "FitSrv", and the service picks
// the class by the kind under "Runtime".
#pragma once

#include <memory>
#include <span>

#include "cad/runtime/rx_dictionary.h"
#include "core/export.h"
#include "entity/object_kind.h"

class AcDbEntity;
class TDbImpBase;
class TDbImpPipeBase;
class TDbXDataMap;
class TImpSpecEquipment;
class TImpSpecFitting;
class TImpSpecPart;

inline constexpr const wchar_t* kElectricalServiceName = L"CabFit";
inline constexpr const wchar_t* kHvacServiceName = L"HvacFit";

class PIPEBASE_API TDbFittingCreatorService : public AcRxService {
public:
    RX_DECLARE_CLASS(TDbFittingCreatorService);

    /// Each answers a new implementation, bound to the map and its owner, or null for a kind that is not of its sort.
    virtual std::unique_ptr<TImpSpecFitting> CreateSpecialFitting(TDbXDataMap* map, AcDbEntity* owner);
    virtual std::unique_ptr<TDbImpPipeBase> CreateSpecialPipe(TDbXDataMap* map, AcDbEntity* owner);
    virtual std::unique_ptr<TImpSpecEquipment> CreateSpecialEquipment(TDbXDataMap* map, AcDbEntity* owner);
    virtual std::unique_ptr<TImpSpecPart> CreateSpecialPart(TDbXDataMap* map, AcDbEntity* owner);

    /// The service that the map names. Null also when the name, which comes from a file, is that of something else.
    static TDbFittingCreatorService* NamedIn(const TDbXDataMap& map);

protected:
    /// One row of a service's table of kinds.
    struct Kind {
        TDb::ObjectKind code;
        TDbImpBase* (*allocate)();
    };

    template <class Imp>
    static TDbImpBase* New() {
        return new (std::nothrow) Imp;
    }

    /// The default operations make what this table lists.
    virtual std::span<const Kind> Kinds() const { return {}; }

private:
    template <class Sort>
    std::unique_ptr<Sort> Create(TDbXDataMap* map, AcDbEntity* owner) const;
};
