#include "support/record_check.h"

#include <algorithm>
#include <map>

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

int Naming(AcDbObjectId partner, const TInterfaces& ports) {
    return static_cast<int>(
        std::ranges::count_if(ports, [&](const TInterface& port) { return Partner(port) == partner; }));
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

std::string JointMismatch(const cadhost::Session& session) {
    const TDbInterfaceRecord* record = GetInterfacePtr();
    if (!record) return "The drawing has no connection record";
    std::map<AcDbObjectId, TInterfaces> portsOf;
    for (const AcDbObjectId id : session.Drawing().entitiesOfClass(TDbInterfacesObj::desc())) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) portsOf.emplace(id, object->Ports());
    }
    // Where the two ports of a joint lie, and which way they face, is not compared: objects that are moved or turned
    // apart, or a duct whose far end is lifted so that it slopes away from its level neighbour, stay joined on
    // purpose. So each joint only has to be known to both its objects and to both their entries, as often on either
    // side.
    for (const auto& [id, ports] : portsOf) {
        for (const TInterface& port : ports) {
            const AcDbObjectId partnerId = Partner(port);
            if (partnerId.isNull()) continue;
            const std::string joint = Fill("\"$1\" at $2 facing $3 is joined to \"$4\"", session.NameOf(id),
                                           port.GetPosition(), port.GetOutDir(), session.NameOf(partnerId));
            const auto partner = portsOf.find(partnerId);
            if (partner == portsOf.end()) return joint + ", which is no connectable object of model space";
            const int ours = Naming(partnerId, ports);
            if (Naming(id, partner->second) != ours) {
                return Fill("$1 at $2 of its ports, whose ports are$3", joint, ours,
                            Describe(session, partner->second));
            }
            TInterfaces ourEntries;
            TInterfaces theirEntries;
            record->Find(id, ourEntries);
            record->Find(partnerId, theirEntries);
            if (Naming(partnerId, ourEntries) != ours || Naming(id, theirEntries) != ours) {
                return Fill("$1 at $2 of its ports, whose entries are$3", joint, ours, Describe(session, theirEntries));
            }
        }
    }
    return "";
}
