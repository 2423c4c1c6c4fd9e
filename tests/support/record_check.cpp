#include "support/record_check.h"

#include "cad/database/database.h"
#include "connection/interfaces_obj.h"
#include "connection/working_record.h"
#include "script/session.h"
#include "support/console_test.h"

namespace {

/// The record's own, for telling whether two ports are the same.
constexpr AcGeTol kTolerance(1e-3);

AcDbObjectId Partner(const TInterface& port) {
    return port.GetConnectObject().isLive() ? port.GetConnectObject() : AcDbObjectId::kNull;
}

bool AreAlike(const TInterface& a, const TInterface& b) {
    return a.GetPosition().isEqualTo(b.GetPosition(), kTolerance) &&
           a.GetOutDir().normal().isEqualTo(b.GetOutDir().normal(), kTolerance) && Partner(a) == Partner(b);
}

std::string Describe(const cadhost::Session& session, const TInterfaces& ports) {
    std::string text;
    for (const TInterface& port : ports) {
        text += Fill("\n  at $1 facing $2 joined to \"$3\"", port.GetPosition(), port.GetOutDir(),
                     session.NameOf(Partner(port)));
    }
    return ports.isEmpty() ? " none" : text;
}

}  // namespace

std::string RecordMismatch(const cadhost::Session& session) {
    const TDbInterfaceRecord* record = GetInterfacePtr();
    if (!record) return "The drawing has no connection record";
    int portCount = 0;
    for (const AcDbObjectId id : session.Drawing().entitiesOfClass(TDbInterfacesObj::desc())) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object) return session.NameOf(id) + " does not open";
        const TInterfaces ports = object->Ports();
        TInterfaces recorded;
        record->Find(id, recorded);
        if (!std::is_permutation(ports.begin(), ports.end(), recorded.begin(), recorded.end(), AreAlike)) {
            return Fill("The record is out of step with \"$1\", whose ports are$2\nand are recorded as$3",
                        session.NameOf(id), Describe(session, ports), Describe(session, recorded));
        }
        portCount += ports.length();
    }
    return portCount == record->End() ? "" : "The record holds ports of an object that is gone";
}
