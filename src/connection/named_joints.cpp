#include "connection/named_joints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "cad/database/database.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/kept_ports.h"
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

/// The objects that name each other, directly or through others, among those entered, by their places: a network.
/// Ports are paired only between two objects that both name each other, so that each network's joints are settled
/// among its own objects alone, whatever the others'. A network is settled once every object that its objects name has
/// had its turn; an object that names one of it after that, which that one does not name back, pairs with none of it.
class Networks {
public:
    explicit Networks(std::size_t objects)
        : parent_(objects), reach_(objects), next_(objects, kNone), last_(objects), settled_(objects, false) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
        std::iota(reach_.begin(), reach_.end(), std::size_t{0});
        std::iota(last_.begin(), last_.end(), std::size_t{0});
    }

    /// Whether every object whose turn has ended is settled.
    bool AllSettled() const { return unsettled_ == 0; }

    /// Notes that the object at `place`, whose turn it is, names the object at `other`.
    void Name(std::size_t place, std::size_t other) {
        if (other > place) {
            Reach(Root(place), other);
        } else if (!settled_[other]) {
            Unite(place, other);
        }
    }

    /// Hands `settle` each network, its objects in the order of their places, of which no object names one whose turn
    /// is still to come once the turn of the object at `place` has ended: that object's own, or one that waited for
    /// it. Each is settled so once.
    template <class Settle>
    void SettleDue(std::size_t place, Settle settle) {
        ++unsettled_;
        SettleIfDue(Root(place), place, settle);
        while (!waiting_.empty() && waiting_.top().first <= place) {
            const std::size_t root = waiting_.top().second;
            waiting_.pop();
            SettleIfDue(root, place, settle);
        }
    }

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    std::size_t Root(std::size_t place) {
        while (parent_[place] != place) place = parent_[place] = parent_[parent_[place]];
        return place;
    }
    /// A network that names a later object waits for its turn, noted again where it comes to wait for a later one:
    /// what is noted of a network that has since been united with another, or that waits longer, is passed over.
    void Reach(std::size_t root, std::size_t place) {
        if (place <= reach_[root]) return;
        reach_[root] = place;
        waiting_.emplace(place, root);
    }
    /// A network's objects are listed from its root on.
    void Unite(std::size_t a, std::size_t b) {
        const std::size_t root = Root(a);
        const std::size_t other = Root(b);
        if (root == other) return;
        parent_[other] = root;
        next_[last_[root]] = other;
        last_[root] = last_[other];
        Reach(root, reach_[other]);
    }
    template <class Settle>
    void SettleIfDue(std::size_t root, std::size_t place, Settle settle) {
        if (parent_[root] != root || settled_[root] || reach_[root] > place) return;
        members_.clear();
        for (std::size_t member = root; member != kNone; member = next_[member]) {
            members_.push_back(member);
            settled_[member] = true;
        }
        unsettled_ -= members_.size();
        std::ranges::sort(members_);
        settle(std::span<const std::size_t>(members_));
    }

    std::vector<std::size_t> parent_;
    /// For a network's root, the last place that one of its objects names.
    std::vector<std::size_t> reach_;
    /// The next object of the network's list, and for its root, its last.
    std::vector<std::size_t> next_;
    std::vector<std::size_t> last_;
    std::vector<bool> settled_;
    /// The objects whose turn has ended that are not settled yet.
    std::size_t unsettled_ = 0;
    /// Networks that wait for a later object's turn, the soonest first, by that place and their root.
    std::priority_queue<std::pair<std::size_t, std::size_t>, std::vector<std::pair<std::size_t, std::size_t>>,
                        std::greater<>>
        waiting_;
    std::vector<std::size_t> members_;
};

/// Checked builds alone ask the port again as the record stands, and stop the host where the answer differs from the
/// one given free: the object still had entries in a record.
[[maybe_unused]] void CheckAskedFree(const TDbInterfacesObj& object, int index, const TInterface& free) {
    TInterface asked;
    if (!object.GetInterface(index, asked) || !IsSameToTheBit(asked, free)) {
        acrx_abort(L"A port asked free answered otherwise than as the record stands");
    }
}

/// Asks for the port of an object that has no entries in the record, without asking the record who is joined there.
bool AskFree(const TDbInterfacesObj& object, int index, TInterface& port) {
    const PortsAskedFree free(object.objectId());
    return object.GetInterface(index, port) != 0;
}

/// Enters the object's ports free, so that it answers only for what its own data says, and appends them. Its entries
/// are removed first, so that its ports are asked free (`PortsAskedFree`): no record has the object joined anywhere.
void EnterFree(const TDbInterfacesObj& object, TDbInterfaceRecord& record, EnteredObjects& objects) {
    const AcDbObjectId id = object.objectId();
    Entered entered{id, objects.ports.size(), 0};
    record.Remove(id);
    for (int index = 0; index < object.GetInterfaceCount(); ++index) {
        TInterface port;
        if (!AskFree(object, index, port)) continue;
        if constexpr (kCheckOffers) CheckAskedFree(object, index, port);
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

/// Checked builds alone ask a network's objects again as it is settled, and stop the host where an answer differs from
/// the one given in its own turn, while the objects after it were not yet entered and other networks were not yet
/// joined: such an answer read another object's entries.
[[maybe_unused]] void CheckAnswersAgain(std::span<const std::size_t> network, const EnteredObjects& entered,
                                        TDbInterfaceRecord& record, const NamingPorts& naming) {
    NamingPorts again;
    again.firstNaming.push_back(0);
    std::vector<NamedPartner> partners;
    const auto answers = [](const NamingPorts& of, std::span<const Naming> namings) {
        std::vector<std::tuple<AcDbObjectId, int, std::vector<std::size_t>>> listed;
        for (const Naming& each : namings) {
            const auto ports = of.AnsweringPorts(each);
            listed.emplace_back(each.partner, each.keys, std::vector(ports.begin(), ports.end()));
        }
        return listed;
    };
    for (std::size_t member = 0; member < network.size(); ++member) {
        const std::size_t place = network[member];
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{entered.objects[place].id}) {
            NameAnswered(*object, entered, entered.objects[place], record, partners, again);
        }
        again.firstNaming.push_back(again.namings.size());
        if (answers(again, again.Of(member)) != answers(naming, naming.Of(place))) {
            acrx_abort(L"An object offered a partner answered otherwise once the objects after it were entered");
        }
    }
}

/// Checked builds alone ask every object written where its entries stand for its ports again once every network is
/// entered, and stop the host where they are not the entries that it was given as it stood once its own network's
/// joints were made: such ports read the entries of an object of another network.
[[maybe_unused]] void CheckEnteredAsTheyStand(const EnteredObjects& entered, const TDbInterfaceRecord& record,
                                              std::size_t firstOutOfPlace) {
    for (std::size_t place = 0; place < std::min(firstOutOfPlace, entered.objects.size()); ++place) {
        const Entered& ours = entered.objects[place];
        const TAcDbObjectPtr<TDbInterfacesObj> object{ours.id};
        if (!object) continue;
        // Asked afresh, not as kept: kept ports are checked against the object's own entries alone.
        if (!record.HasPorts(ours.id, AsPresent(*object, object->Ports()))) {
            acrx_abort(L"An object entered as it stood answered otherwise once every network was entered");
        }
    }
}

/// Every two ports of the network that might hold a joint: each of an object that names the other there.
void NamingPairs(std::span<const std::size_t> network, const EnteredObjects& entered, const NamingPorts& naming,
                 std::vector<Pairing>& pairings) {
    const std::vector<Entered>& objects = entered.objects;
    const auto& placeOf = entered.placeOf;
    // The pairs come in any order, since the best fitting go first and no two of them fit alike.
    pairings.clear();
    std::size_t objectPairs = 0;
    for (const std::size_t first : network) {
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
}

/// What settling one network after another keeps, and the room that each uses and leaves to the next.
struct Settling {
    /// The ports joined so far.
    std::vector<HeldPorts::Port> held;
    /// Whether each port is used, by its place among all the objects' ports.
    std::vector<bool> used;
    /// The place of the first object, in the order of places, that was not written where its entries stand: from
    /// there on, every object is entered last again, in turn.
    std::size_t firstOutOfPlace = std::numeric_limits<std::size_t>::max();
    std::vector<Pairing> pairings;
    std::vector<Ranked> order;
    /// The joints made between each two objects of the network that name each other.
    std::vector<int> made;
};

/// Joins the best fitting pairs in the record, each port to one partner and each two objects as often as both name
/// each other, and notes the ports so joined.
void JoinPairs(const EnteredObjects& objects, TDbInterfaceRecord& record, Settling& settling) {
    const std::vector<Pairing>& pairings = settling.pairings;
    // No two pairs fit alike, so that the best fitting first is one order, however they were listed.
    std::vector<Ranked>& order = settling.order;
    order.clear();
    for (std::size_t place = 0; place < pairings.size(); ++place) {
        order.emplace_back(pairings[place], static_cast<std::uint32_t>(place));
    }
    std::ranges::sort(order, [](const Ranked& a, const Ranked& b) { return FitsBetter(a, b); });
    std::vector<bool>& used = settling.used;
    used.resize(objects.ports.size(), false);
    const auto isUsed = [&](std::size_t place, std::size_t port) { return used[objects.PlaceOf(place, port)]; };
    std::vector<int>& made = settling.made;
    made.clear();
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
        settling.held.push_back({first, firstAt});
        settling.held.push_back({second, secondAt});
    }
}

/// Joins the network's pairs and enters its objects as they stand, each written where its entries stand: their free
/// entries lie in the order of the objects' places, and joining moves none, so that what is written so leaves that
/// order, whichever network goes first. What else an object names, as a tray run does whatever the record says, is
/// entered so too, for the partner to take back or for the object to let go once every object has its entries.
void Settle(std::span<const std::size_t> network, const EnteredObjects& entered, const NamingPorts& naming,
            TDbInterfaceRecord& record, Settling& settling) {
    NamingPairs(network, entered, naming, settling.pairings);
    JoinPairs(entered, record, settling);
    for (const std::size_t place : network) {
        const TAcDbObjectPtr<TDbInterfacesObj> object{entered.objects[place].id};
        if (!object || !EnterAsItIsInPlace(*object, record)) {
            settling.firstOutOfPlace = std::min(settling.firstOutOfPlace, place);
        }
    }
}

/// Enters every object's ports free, offers it the partners that it names among the others, and settles each network
/// as soon as its last object has been offered its partners. An object answers from its own entries in the record
/// alone, so that it is offered its partners straight after its own ports are entered, while the objects after it are
/// not yet, and its network is entered as it stands while the readings of its maps are held: what each object reads of
/// its map serves every turn of it.
EnteredObjects EnterAndSettle(const AcDbObjectIdArray& ids, TDbInterfaceRecord& record, Settling& settling) {
    EnteredObjects entered;
    entered.placeOf = PlacesOf(ids);
    entered.objects.reserve(entered.placeOf.size());
    Networks networks(entered.placeOf.size());
    NamingPorts naming;
    naming.firstNaming.reserve(entered.placeOf.size() + 1);
    naming.firstNaming.push_back(0);
    std::vector<NamedPartner> partners;
    HoldReadings hold;
    for (const AcDbObjectId id : ids) {
        const auto found = entered.placeOf.find(id);
        const std::size_t place = entered.objects.size();
        if (found == entered.placeOf.end() || found->second != place) continue;
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) {
            EnterFree(*object, record, entered);
            NameAnswered(*object, entered, entered.objects.back(), record, partners, naming);
            for (const NamedPartner& partner : partners) {
                if (const auto other = entered.placeOf.find(partner.id); other != entered.placeOf.end()) {
                    networks.Name(place, other->second);
                }
            }
        } else {
            // It opened a moment ago but does not now, which one thread cannot bring about: it keeps its place, with no
            // ports, only so that each object's place in `objects` stays the one that `PlacesOf` gave it.
            entered.objects.push_back({id, entered.ports.size(), 0});
        }
        naming.firstNaming.push_back(naming.namings.size());
        networks.SettleDue(place, [&](std::span<const std::size_t> network) {
            if constexpr (kCheckOffers) CheckAnswersAgain(network, entered, record, naming);
            Settle(network, entered, naming, record, settling);
            for (const std::size_t member : network) hold.LetGo(entered.objects[member].id);
        });
        // What else is held, of objects that are not entered, serves none of the networks that still wait.
        if (networks.AllSettled()) hold.LetGo();
    }
    if constexpr (kCheckOffers) CheckEnteredAsTheyStand(entered, record, settling.firstOutOfPlace);
    return entered;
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
    Settling settling;
    EnteredObjects entered;
    if (const WorkingRecord record{AcDb::kForWrite, ids.first().database()}) {
        entered = EnterAndSettle(ids, *record, settling);
    }
    // Entering the objects in turn decides the record's order: each object's entries go last. Those written where they
    // stand leave that order, up to the first object that holds as many entries no more or did not open; from there on,
    // each goes last again (`ReplacingInTurn`), in the order of places.
    ReplacingInTurn turn;
    turn.PassOver();
    for (std::size_t place = settling.firstOutOfPlace; place < entered.objects.size(); ++place) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{entered.objects[place].id}) {
            EnterAsItIs(*object, turn);
        } else {
            turn.PassOver();
        }
    }
    return HeldPorts(std::move(settling.held));
}
