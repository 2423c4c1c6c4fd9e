#include "connection/named_joints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "cad/database/database.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/working_record.h"
#include "core/keys.h"
#include "core/tolerance.h"

namespace {

/// A port of an object being entered, and the partner that the map keeps under the port's own key, if any.
struct EnteredPort {
    int index;
    TInterface port;
    AcDbObjectId ownKey;
};

/// An object being entered, with the ports that answer: a span of `EnteredObjects::ports`.
struct Entered {
    AcDbObjectId id;
    std::size_t firstPort;
    std::size_t portCount;
};

/// The objects being entered, and all their ports in one list, each object's after those of the objects before it.
struct EnteredObjects {
    std::vector<Entered> objects;
    std::vector<EnteredPort> ports;
    /// Each object's place in `objects`.
    std::unordered_map<AcDbObjectId, std::size_t> placeOf;

    std::span<const EnteredPort> PortsOf(const Entered& entered) const {
        return std::span(ports).subspan(entered.firstPort, entered.portCount);
    }
    /// The port's place in `ports`.
    std::size_t PlaceOf(std::size_t object, std::size_t port) const { return objects[object].firstPort + port; }
    const EnteredPort& Port(std::size_t object, std::size_t port) const { return ports[PlaceOf(object, port)]; }
};

/// Two ports, each of an object that names the other there, and how well they fit as a joint.
struct Pairing {
    std::size_t first;
    std::size_t firstPort;
    std::size_t second;
    std::size_t secondPort;
    bool meet;
    int ownKeys;
    double apart;
    /// How many joints the two may have: as many as both name the other.
    int joints;
    /// The two objects' place among the pairs of objects that name each other.
    std::size_t objectPair;
};

/// A partner that an object names, with the ports that answer it (a span of `NamingPorts::ports`) and how many of
/// the object's keys name it.
struct Naming {
    AcDbObjectId partner;
    int keys;
    std::size_t firstPort;
    std::size_t portCount;

    bool operator==(const Naming&) const = default;
};

/// For each object, by its place, the partners among the objects that it names at one of its ports at least: a span
/// of `namings`, each naming a span of `ports`.
struct NamingPorts {
    std::vector<std::size_t> firstNaming;
    std::vector<Naming> namings;
    std::vector<std::size_t> ports;

    std::span<const Naming> Of(std::size_t place) const {
        return std::span(namings).subspan(firstNaming[place], firstNaming[place + 1] - firstNaming[place]);
    }
    std::span<const std::size_t> AnsweringPorts(const Naming& naming) const {
        return std::span(ports).subspan(naming.firstPort, naming.portCount);
    }
};

/// Appends the ports, by their place among the object's ports, at which it answers that it is joined to the partner
/// when the record offers the partner there alone, and answers how many. The other ports are free meanwhile, so that a
/// fitting that takes a partner for another of its ports while that one is joined elsewhere, as a cross may, answers
/// only for the port's own. A port that its object's data keeps from answering the partner is not offered it.
std::size_t PortsNaming(const TDbInterfacesObj& object, const Entered& entered, std::span<const EnteredPort> ports,
                        AcDbObjectId partner, TDbInterfaceRecord& record, std::vector<std::size_t>& naming) {
    const std::size_t before = naming.size();
    for (std::size_t place = 0; place < ports.size(); ++place) {
        const EnteredPort& port = ports[place];
        if (!object.MayAnswerPartner(port.index, partner)) continue;
        TInterface answer;
        const bool answers = record.WhileOffered(entered.id, port.port.GetPosition(), partner, [&] {
            return object.GetInterface(port.index, answer) && answer.GetConnectObject() == partner;
        });
        if (answers) naming.push_back(place);
    }
    return naming.size() - before;
}

/// A pairing's place in the order of fit, with what decides it, held together so that sorting reads no pairing.
struct Ranked {
    /// What puts a pairing further down the order, each outweighing all that follow it together.
    static constexpr std::uint32_t kNotBothOwnKeys = 4U;
    static constexpr std::uint32_t kDoNotMeet = 2U;
    static constexpr std::uint32_t kNoOwnKey = 1U;

    /// Ports whose own keys both name each other come first: a fitting's keys follow its ports, also where it has been
    /// turned alone so that a port lies on another's run. Then ports that meet, as where a copy lies on its original;
    /// then those of which one own key names the other. Both keys name each other in the first two alone.
    std::uint32_t rank;
    /// The pairing's place in the list that was ranked.
    std::uint32_t index;
    /// Then the nearest.
    double apart;
    /// Ties go by the order of the objects and their ports.
    std::size_t first;
    std::size_t firstPort;
    std::size_t second;
    std::size_t secondPort;

    explicit Ranked(const Pairing& pairing, std::uint32_t index)
        : rank((pairing.ownKeys == 2 ? 0U : kNotBothOwnKeys) | (pairing.meet ? 0U : kDoNotMeet) |
               (pairing.ownKeys == 0 ? kNoOwnKey : 0U)),
          index(index),
          apart(pairing.apart),
          first(pairing.first),
          firstPort(pairing.firstPort),
          second(pairing.second),
          secondPort(pairing.secondPort) {}
};

bool FitsBetter(const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.apart != b.apart) return a.apart < b.apart;
    return std::tie(a.first, a.firstPort, a.second, a.secondPort) <
           std::tie(b.first, b.firstPort, b.second, b.secondPort);
}

Pairing Pair(const EnteredObjects& objects, std::size_t first, std::size_t firstPort, std::size_t second,
             std::size_t secondPort, int joints, std::size_t objectPair) {
    const EnteredPort& ourPort = objects.Port(first, firstPort);
    const EnteredPort& theirPort = objects.Port(second, secondPort);
    const TInterface& ours = ourPort.port;
    const TInterface& theirs = theirPort.port;
    const bool facing = ours.GetOutDir().normal().isEqualTo(-theirs.GetOutDir().normal(), g_globalTol);
    // A distance that is not a number would leave the pairs without one order: such a pair fits as the farthest, and
    // the order of the objects and their ports decides among those.
    const double apart = ours.GetPosition().distanceTo(theirs.GetPosition());
    return {
        .first = first,
        .firstPort = firstPort,
        .second = second,
        .secondPort = secondPort,
        .meet = facing && ours.GetPosition().isEqualTo(theirs.GetPosition(), g_globalTol),
        .ownKeys =
            int{ourPort.ownKey == objects.objects[second].id} + int{theirPort.ownKey == objects.objects[first].id},
        .apart = std::isnan(apart) ? std::numeric_limits<double>::infinity() : apart,
        .joints = joints,
        .objectPair = objectPair,
    };
}

/// The objects to enter, each once, by their place: those that open and lie in model space, in the order given. An
/// object is offered its partners as soon as its own ports are entered free, so which objects are entered is known
/// first.
std::unordered_map<AcDbObjectId, std::size_t> PlacesOf(const AcDbObjectIdArray& ids) {
    std::unordered_map<AcDbObjectId, std::size_t> placeOf;
    placeOf.reserve(static_cast<std::size_t>(ids.length()));
    for (const AcDbObjectId id : ids) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (object && IsInModelSpace(*object)) placeOf.try_emplace(id, placeOf.size());
    }
    return placeOf;
}

/// Enters the object's ports free, so that it answers only for what its own data says, and appends them.
void EnterFree(const TDbInterfacesObj& object, TDbInterfaceRecord& record, EnteredObjects& objects) {
    const AcDbObjectId id = object.objectId();
    Entered entered{id, objects.ports.size(), 0};
    record.Remove(id);
    for (int index = 0; index < object.GetInterfaceCount(); ++index) {
        TInterface port;
        if (!object.GetInterface(index, port)) continue;
        port.SetOwnerId(id);
        port.SetConnectObject(AcDbObjectId::kNull);
        record.Add(port);
        const auto ownKey = object.GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(object.PartnerKey(index));
        objects.ports.push_back({index, port, ownKey.value_or(AcDbObjectId::kNull)});
        ++entered.portCount;
    }
    objects.objects.push_back(entered);
}

/// Appends, for each partner among the entered objects that the object names, the ports that answer it.
void NameAnswered(const TDbInterfacesObj& object, const EnteredObjects& entered, const Entered& ours,
                  TDbInterfaceRecord& record, std::vector<NamedPartner>& partners, NamingPorts& naming) {
    NamedPartners(object, partners);
    const auto ports = entered.PortsOf(ours);
    for (const auto& [partner, keys] : partners) {
        if (!entered.placeOf.contains(partner)) continue;
        const std::size_t firstPort = naming.ports.size();
        if (const std::size_t count = PortsNaming(object, ours, ports, partner, record, naming.ports)) {
            naming.namings.push_back({partner, keys, firstPort, count});
        }
    }
}

/// Checked builds alone ask every object again once all are entered free, and stop the host where an answer differs
/// from the one given while the objects after it were not yet entered: such an answer read another object's entries.
[[maybe_unused]] void CheckAnswersOnceAllEntered(const EnteredObjects& entered, TDbInterfaceRecord& record,
                                                 const NamingPorts& naming) {
    NamingPorts again;
    std::vector<NamedPartner> partners;
    for (const Entered& ours : entered.objects) {
        again.firstNaming.push_back(again.namings.size());
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{ours.id}) {
            NameAnswered(*object, entered, ours, record, partners, again);
        }
    }
    again.firstNaming.push_back(again.namings.size());
    if (again.firstNaming != naming.firstNaming || again.namings != naming.namings || again.ports != naming.ports) {
        acrx_abort(L"An object offered a partner answered otherwise once the objects after it were entered");
    }
}

/// Enters every object's ports free and finds which of them answer each partner that the object names among the
/// others. An object answers from its own entries in the record alone, so that it is offered its partners straight
/// after its own ports are entered, while the objects after it are not yet: what it reads of its map for one serves
/// the other.
EnteredObjects EnterFreeAndOffer(const AcDbObjectIdArray& ids, TDbInterfaceRecord& record, NamingPorts& naming) {
    EnteredObjects entered;
    entered.placeOf = PlacesOf(ids);
    entered.objects.reserve(entered.placeOf.size());
    naming.firstNaming.reserve(entered.placeOf.size() + 1);
    std::vector<NamedPartner> partners;
    for (const AcDbObjectId id : ids) {
        const auto place = entered.placeOf.find(id);
        if (place == entered.placeOf.end() || place->second != entered.objects.size()) continue;
        naming.firstNaming.push_back(naming.namings.size());
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object) {
            // It opened a moment ago but does not now, which one thread cannot bring about: it keeps its place, with no
            // ports, only so that each object's place in `objects` stays the one that `PlacesOf` gave it.
            entered.objects.push_back({id, entered.ports.size(), 0});
            continue;
        }
        EnterFree(*object, record, entered);
        NameAnswered(*object, entered, entered.objects.back(), record, partners, naming);
    }
    naming.firstNaming.push_back(naming.namings.size());
    if constexpr (kCheckOffers) CheckAnswersOnceAllEntered(entered, record, naming);
    return entered;
}

/// Every two ports that might hold a joint: each of an object that names the other there.
std::vector<Pairing> NamingPairs(const EnteredObjects& entered, const NamingPorts& naming) {
    const std::vector<Entered>& objects = entered.objects;
    const auto& placeOf = entered.placeOf;
    // The pairs come in any order, since the best fitting go first and no two of them fit alike.
    std::vector<Pairing> pairings;
    std::size_t objectPairs = 0;
    for (std::size_t first = 0; first < objects.size(); ++first) {
        for (const Naming& ours : naming.Of(first)) {
            const std::size_t second = placeOf.at(ours.partner);
            if (second <= first) continue;
            const auto theirNamings = naming.Of(second);
            const auto theirs = std::ranges::find(theirNamings, objects[first].id, &Naming::partner);
            if (theirs == theirNamings.end()) continue;
            const int joints = std::min(ours.keys, theirs->keys);
            for (const std::size_t ourPort : naming.AnsweringPorts(ours)) {
                for (const std::size_t theirPort : naming.AnsweringPorts(*theirs)) {
                    pairings.push_back(Pair(entered, first, ourPort, second, theirPort, joints, objectPairs));
                }
            }
            ++objectPairs;
        }
    }
    return pairings;
}

/// Joins the best fitting pairs in the record, each port to one partner and each two objects as often as both name
/// each other, and answers the ports so joined.
HeldPorts JoinPairs(const EnteredObjects& objects, const std::vector<Pairing>& pairings, TDbInterfaceRecord& record) {
    // No two pairs fit alike, so that the best fitting first is one order, however they were listed.
    std::vector<Ranked> order;
    order.reserve(pairings.size());
    for (std::size_t place = 0; place < pairings.size(); ++place) {
        order.emplace_back(pairings[place], static_cast<std::uint32_t>(place));
    }
    std::ranges::sort(order, [](const Ranked& a, const Ranked& b) { return FitsBetter(a, b); });
    std::vector<HeldPorts::Port> held;
    // Whether each port is used, by its place among all the objects' ports.
    std::vector<bool> used(objects.ports.size(), false);
    const auto isUsed = [&](std::size_t place, std::size_t port) { return used[objects.PlaceOf(place, port)]; };
    // The joints made between each two objects that name each other.
    std::vector<int> made;
    for (const Pairing& pairing : pairings) made.resize(std::max(made.size(), pairing.objectPair + 1), 0);
    for (const Ranked& next : order) {
        const Pairing& pairing = pairings[next.index];
        int& joints = made[pairing.objectPair];
        if (isUsed(pairing.first, pairing.firstPort) || isUsed(pairing.second, pairing.secondPort) ||
            joints == pairing.joints) {
            continue;
        }
        ++joints;
        used[objects.PlaceOf(pairing.first, pairing.firstPort)] = true;
        used[objects.PlaceOf(pairing.second, pairing.secondPort)] = true;
        const AcDbObjectId first = objects.objects[pairing.first].id;
        const AcDbObjectId second = objects.objects[pairing.second].id;
        const AcGePoint3d firstAt = objects.Port(pairing.first, pairing.firstPort).port.GetPosition();
        const AcGePoint3d secondAt = objects.Port(pairing.second, pairing.secondPort).port.GetPosition();
        record.Update(first, firstAt, second);
        record.Update(second, secondAt, first);
        held.push_back({first, firstAt});
        held.push_back({second, secondAt});
    }
    return HeldPorts(std::move(held));
}

}  // namespace

void NamedPartners(const TDbInterfacesObj& object, std::vector<NamedPartner>& partners) {
    partners.clear();
    for (const auto& entry : *object.GetSpecialtyDataReadOnly()) {
        const auto partner = entry.value().As<AcDbObjectId>();
        if (!entry.key().starts_with(keys::kPartnerPrefix) || !partner || *partner == object.objectId()) continue;
        const auto named = std::ranges::find(partners, *partner, &NamedPartner::id);
        if (named == partners.end()) {
            partners.push_back({*partner, 1});
        } else {
            ++named->keys;
        }
    }
}

HeldPorts::HeldPorts(std::vector<Port> ports) : sorted_(std::move(ports)) {
    std::ranges::sort(sorted_, {}, &Port::owner);
}

bool HeldPorts::Holds(AcDbObjectId owner, const AcGePoint3d& at) const {
    const auto isAt = [&](const AcGePoint3d& place) { return place.isEqualTo(at, g_globalTol); };
    const auto byOwner = [](const Port& port, AcDbObjectId id) { return port.owner < id; };
    for (auto held = std::lower_bound(sorted_.begin(), sorted_.end(), owner, byOwner);
         held != sorted_.end() && held->owner == owner; ++held) {
        if (isAt(held->at)) return true;
    }
    const auto added = added_.find(owner);
    return added != added_.end() && std::ranges::any_of(added->second, isAt);
}

HeldPorts JoinNamedPartners(const AcDbObjectIdArray& ids) {
    if (ids.isEmpty()) return {};
    EnteredObjects objects;
    HeldPorts held;
    if (const WorkingRecord record{AcDb::kForWrite, ids.first().database()}) {
        NamingPorts naming;
        objects = EnterFreeAndOffer(ids, *record, naming);
        held = JoinPairs(objects, NamingPairs(objects, naming), *record);
    }
    // What else an object names, as a tray run does whatever the record says, is entered as it stands, for the
    // partner to take back or for the object to let go once every object has its entries. Entering the objects in
    // turn decides the record's order: each object's entries go last. Their free entries lie last already, in this
    // order, and so they are written where they stand, which leaves that order, until an object holds as many entries
    // no more or is passed over; from there on, each goes last again (`ReplacingInTurn`).
    ReplacingInTurn turn;
    for (const Entered& entered : objects.objects) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{entered.id}) {
            EnterAsItIs(*object, turn);
        } else {
            turn.PassOver();
        }
    }
    return held;
}
