#include "connection/joints.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "connection/drawing_state.h"
#include "connection/filing.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_ports.h"
#include "connection/named_joints.h"
#include "connection/progress.h"
#include "connection/working_record.h"
#include "connection/write_access.h"
#include "core/keys.h"
#include "core/tolerance.h"

namespace {

/// Whether the partner has an entry joined to the object. Objects moved apart stay joined, so it may lie elsewhere.
bool HasEntryJoinedTo(const TDbInterfaceRecord& record, AcDbObjectId partner, AcDbObjectId id) {
    return record.AnyPortOf(partner, [&](const TInterface& entry) { return entry.GetConnectObject() == id; });
}

/// Whether the owner's entry at `at` is free to take: joined to no live object, an erased one counting as none.
bool IsFreeThere(const TDbInterfaceRecord& record, AcDbObjectId owner, const AcGePoint3d& at) {
    TInterface entry;
    return record.Find(owner, at, entry) && !entry.GetConnectObject().isLive();
}

/// The first of the objects whose port faces this one. A port that is joined to the object at another of its ports is
/// passed over: it is on its way elsewhere, as while a mirrored fitting's neighbours have yet to follow it. One that
/// names the object while none of the object's ports names it takes it, as when the object's entries are made again
/// after its neighbour's, on opening a file that holds no record. A partner that the port is joined to already, both
/// ways, comes first: another object's free port in the same place, as that of a copy onto which its original has been
/// moved, does not part them.
AcDbObjectId FacingObject(const TDbInterfacesObj& object, const TInterface& port, const HeldPorts* held) {
    const WorkingRecord record(AcDb::kForRead, object.database());
    if (!record) return {};
    // Every port there, not only the first two: copies laid on one another stack a port for each layer.
    const AcDbObjectIdArray owners = record->OwnersFacing(port.GetPosition(), port.GetOutDir(), object.objectId());
    const auto namesUsThere = [&](AcDbObjectId owner) {
        TInterface facing;
        return record->Find(owner, port.GetPosition(), facing) && facing.GetConnectObject() == object.objectId();
    };
    for (const AcDbObjectId owner : owners) {
        TInterface ours;
        if (owner.isLive() && owner == port.GetConnectObject() && namesUsThere(owner) &&
            record->Find(object.objectId(), port.GetPosition(), ours) && ours.GetConnectObject() == owner) {
            return owner;
        }
    }
    const auto joinedAtAnotherPort = [&](AcDbObjectId owner) {
        return std::ranges::any_of(PortsOf(object), [&](const TInterface& other) {
            return other.GetConnectObject() == owner && !other.GetPosition().isEqualTo(port.GetPosition(), g_globalTol);
        });
    };
    // A port that holds a joint apart with the object whose port it faces, as one left behind when the other was turned
    // alone, does not take that port over from the object's side either once one transform, and no other since the
    // record was last settled, has carried both: their ports met as they do now when the joint was left apart. Only
    // transforms are noted; a whole-object grip or stretch moves its objects by messages of offsets, and is judged by
    // where the ports meet.
    const auto keepsJointApartWith = [&](AcDbObjectId owner) {
        return port.GetConnectObject() == owner && CarriedTogether(object.objectId(), owner) && !namesUsThere(owner);
    };
    // The facing port shares a cell, which may span nearly 0.02. The partner is then written at this port's place, both
    // in the record and in its own ports, each of which takes a place within 0.001 only: a port farther off would be
    // joined on this side alone.
    const auto joinable = [&](AcDbObjectId owner) {
        TInterface facing;
        return owner.isLive() && !(held && held->Holds(owner, port.GetPosition())) &&
               record->Find(owner, port.GetPosition(), facing) &&
               !(namesUsThere(owner) && port.GetConnectObject() != owner && joinedAtAnotherPort(owner)) &&
               !keepsJointApartWith(owner);
    };
    // A free port there comes before one that is joined to another object, as where a network is copied onto itself.
    for (const AcDbObjectId owner : owners) {
        if (joinable(owner) && IsFreeThere(*record, owner, port.GetPosition())) return owner;
    }
    // A port that holds a joint apart, which its partner names too, does not give it up for a port there that is
    // joined to a third object: that would part two joints to make one, as where a copy of a network whose fitting was
    // turned alone lies on its original, whose ports face the copy's.
    const auto holdsJointApart = [&] {
        const AcDbObjectId partner = port.GetConnectObject();
        TInterface ours;
        return partner.isLive() && record->Find(object.objectId(), port.GetPosition(), ours) &&
               ours.GetConnectObject() == partner && HasEntryJoinedTo(*record, partner, object.objectId());
    };
    const auto joinedToAThird = [&](AcDbObjectId owner) {
        TInterface facing;
        return record->Find(owner, port.GetPosition(), facing) && facing.GetConnectObject().isLive() &&
               facing.GetConnectObject() != object.objectId();
    };
    const bool keepsItsJoint = holdsJointApart();
    for (const AcDbObjectId owner : owners) {
        if (joinable(owner) && !(keepsItsJoint && joinedToAThird(owner))) return owner;
    }
    return {};
}

TInterfaces EntriesOf(AcDbObjectId id) {
    TInterfaces entries;
    if (const WorkingRecord record{AcDb::kForRead, id.database()}) record->Find(id, entries);
    return entries;
}

/// Whether the record takes the partner that a port names as it is: a living object or none. An object goes on naming
/// an erased neighbour, since undo may bring it back. The record does not.
bool IsPresentPartner(AcDbObjectId partner) {
    return partner.isNull() || partner.isLive();
}

}  // namespace

TInterfaces AsPresent(const TDbInterfacesObj& object, TInterfaces ports) {
    for (TInterface& port : ports) {
        port.SetOwnerId(object.objectId());
        if (!IsPresentPartner(port.GetConnectObject())) port.SetConnectObject(AcDbObjectId::kNull);
    }
    return ports;
}

namespace {

/// Whether `AsPresent` would leave the ports as they are.
bool IsPresent(const TDbInterfacesObj& object, const TInterfaces& ports) {
    return std::ranges::all_of(ports, [&](const TInterface& port) {
        return port.GetOwnerId() == object.objectId() && IsPresentPartner(port.GetConnectObject());
    });
}

TInterfaces PresentPorts(const TDbInterfacesObj& object) {
    return AsPresent(object, PortsOf(object));
}

void ReplaceEntries(AcDbObjectId id, const TInterfaces& ports) {
    const WorkingRecord record(AcDb::kForWrite, id.database());
    if (!record) return;
    record->Replace(id, ports);
}

bool FacesTheSameWay(const TInterface& a, const TInterface& b) {
    return a.GetOutDir().normal().isEqualTo(b.GetOutDir().normal(), g_globalTol);
}

bool IsSamePort(const TInterface& a, const TInterface& b) {
    return a.GetPosition().isEqualTo(b.GetPosition(), g_globalTol) && FacesTheSameWay(a, b);
}

/// Whether the entries are the ports, one for one in their order, each at the port's place and facing its way: then
/// every entry is still true and in its place, and `Reconcile` keeps them all as they are. `anyEntry` hands the entries
/// in order to a test until it answers true, and answers whether it did.
template <class AnyEntry>
bool EntriesFitPorts(const TInterfaces& ports, AnyEntry anyEntry) {
    auto port = ports.begin();
    const bool differs = anyEntry([&](const TInterface& entry) {
        if (port == ports.end() || !IsSamePort(*port, entry)) return true;
        ++port;
        return false;
    });
    return !differs && port == ports.end();
}

/// The same for the object's ports and its entries in the record, read where they are kept.
bool EntriesFitPorts(const TInterfaces& ports, const TDbInterfacesObj& object) {
    const WorkingRecord record(AcDb::kForRead, object.database());
    if (!record) return false;
    return EntriesFitPorts(ports, [&](const auto& test) { return record->AnyPortOf(object.objectId(), test); });
}

/// The object forgets `owner` at its port at `at` alone. A run's or a fitting's own operation to forget a partner
/// forgets it at every port, whatever place it is told, so only the key of the port at this place goes.
void ForgetPartnerAtPort(TDbInterfacesObj& object, const AcGePoint3d& at, AcDbObjectId owner) {
    for (int index = 0; index < object.GetInterfaceCount(); ++index) {
        TInterface port;
        if (!object.GetInterface(index, port) || !port.GetPosition().isEqualTo(at, g_globalTol)) continue;
        const std::wstring key = object.PartnerKey(index);
        if (object.GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(key) == owner) object.SetAt(key, AcDbObjectId());
    }
}

std::optional<AcGePoint3d> PairedEntry(const TInterfaces& naming, const AcGePoint3d& at, const TInterfaces& staying);
TInterfaces Naming(const TInterfaces& entries, AcDbObjectId partner);

/// The former partner lets the owner go at its entry at `at`, in the record and in its own keys (`object`, null where
/// it could not be opened). Where no joint of the two is left once this one goes (`onlyJoint`: the former partner names
/// the owner at this entry alone, or at entries that are each let go in turn) it is told so, as some objects then
/// forget the owner at every port; else only the key of the port at that place goes.
void LetGoAt(TDbInterfaceRecord& record, AcDbObjectId former, TDbInterfacesObj* object, const AcGePoint3d& at,
             AcDbObjectId owner, bool onlyJoint) {
    record.Update(former, at, AcDbObjectId::kNull);
    if (object && onlyJoint) {
        object->RemoveInterfaceRelation(at, owner);
    } else if (object) {
        ForgetPartnerAtPort(*object, at, owner);
    }
}

/// Whether the port faces another object's port that is free to take: one that is joined to a third object keeps its
/// joint, as it does when a MOVE brings the port there.
bool FacesAFreePort(const TDbInterfacesObj& object, const TInterface& port) {
    const AcDbObjectId facing = FacingObject(object, port, nullptr);
    if (facing.isNull()) return false;
    const WorkingRecord record(AcDb::kForRead, object.database());
    return record && IsFreeThere(*record, facing, port.GetPosition());
}

/// Whether the record can hold the port's own joint apart: it faces some way, and no other port of the object lies at
/// its place, since an entry is told its partner by its place alone. A joined port that cannot be carried lets its
/// partner go instead (`CarryJointsOfMovedPorts`).
bool CanCarry(int index, const TInterfaces& ports) {
    const TInterface& port = ports[index];
    if (port.GetOutDir().isZeroLength()) return false;
    for (int other = 0; other < ports.length(); ++other) {
        if (other != index && ports[other].GetPosition().isEqualTo(port.GetPosition(), g_globalTol)) return false;
    }
    return true;
}

}  // namespace

namespace joints_detail {

/// The entry whose joint each port keeps, or -1: the one that it took in `Reconcile` (`taken`), or, for a port that
/// matches no entry, one of the entries that match no port. Each such port takes its own entry first where it still
/// lies at that entry's place, as a port turned where it lies, else the nearest of them that faces its way, so that a
/// port that moved and turned, as a fan's end where its length the palette stores goes from positive to negative, keeps
/// the joint on the side it faces, whichever way the edit came there; only a port that no such entry fits takes the
/// entry of its own index. `ports` are as entered.
std::vector<int> EntriesKeptByPorts(const TInterfaces& entries, const TInterfaces& ports, std::vector<int> taken) {
    if (entries.length() != ports.length()) return taken;
    const auto matchesAny = [](const TInterface& one, const TInterfaces& others) {
        return std::ranges::any_of(others, [&](const TInterface& other) { return IsSamePort(one, other); });
    };
    const auto facesSomeWay = [](const TInterface& one) { return !one.GetOutDir().isZeroLength(); };
    std::vector<bool> lostPort(ports.length());
    std::vector<bool> lostEntry(entries.length());
    for (int index = 0; index < ports.length(); ++index) {
        lostPort[index] = taken[index] < 0 && !matchesAny(ports[index], entries);
        lostEntry[index] = !matchesAny(entries[index], ports);
    }
    struct Pair {
        double apart;
        int port;
        int entry;
    };
    std::vector<Pair> pairs;
    for (int port = 0; port < ports.length(); ++port) {
        for (int entry = 0; entry < entries.length(); ++entry) {
            const double apart = ports[port].GetPosition().distanceTo(entries[entry].GetPosition());
            // Only a port's own entry: another lost entry at its place is another port's joint that the edit
            // carried off, as a fan's Pt0 moved by its length puts its start where its end was.
            const bool samePlace =
                port == entry && ports[port].GetPosition().isEqualTo(entries[entry].GetPosition(), g_globalTol);
            if (lostPort[port] && lostEntry[entry] &&
                (samePlace || (facesSomeWay(ports[port]) && facesSomeWay(entries[entry]) &&
                               FacesTheSameWay(ports[port], entries[entry])))) {
                pairs.push_back({samePlace ? 0.0 : apart, port, entry});
            }
        }
    }
    // A port's own entry within the tolerance of the nearest of its entries is as near as that one, as two places
    // within it are one place, and at one distance comes first. Each port is weighed on its own pairs alone, so that
    // what another port has about it does not change its choice.
    for (int port = 0; port < ports.length(); ++port) {
        Pair* own = nullptr;
        double nearest = std::numeric_limits<double>::infinity();
        for (Pair& pair : pairs) {
            if (pair.port != port) continue;
            if (pair.entry == port) own = &pair;
            nearest = std::min(nearest, pair.apart);
        }
        if (own && own->apart - nearest <= g_globalTol.equalPoint()) own->apart = nearest;
    }
    std::ranges::stable_sort(pairs, [](const Pair& a, const Pair& b) {
        return std::pair(a.apart, a.port != a.entry) < std::pair(b.apart, b.port != b.entry);
    });
    std::vector<bool> kept(entries.length(), false);
    for (const Pair& pair : pairs) {
        if (taken[pair.port] >= 0 || kept[pair.entry]) continue;
        taken[pair.port] = pair.entry;
        kept[pair.entry] = true;
    }
    for (int index = 0; index < ports.length(); ++index) {
        if (lostPort[index] && taken[index] < 0 && lostEntry[index] && !kept[index]) {
            taken[index] = index;
            kept[index] = true;
        }
    }
    return taken;
}

}  // namespace joints_detail

namespace {

/// A port that has left its entry's place or turned unreported keeps the joint that its entry held, apart, as it would
/// had the object been moved or turned: where the partner still names the object at the entry that pairs with
/// this one, wherever that lies (the joint may be held apart already, or the partner's own port moved since), and the
/// object, asked again, answers the port joined to it. Where the port now faces another object's free port, it takes
/// that one and the partner lets it go, as a MOVE there would have it; a port joined to a third object keeps its joint.
/// A port that the record cannot hold apart (`CanCarry`) lets the partner go on both sides, so that no joint is left
/// known to one of them alone. Ports that match no entry are paired with entries that match no port as
/// `EntriesKeptByPorts` has them (`kept`). `ports` are as entered.
///
/// The palette stores a value that an object leaves pending (an air outlet's R3 where I11 is 0, a fan's R28 or Pt0,
/// a straight duct's type "I4" that bends it) in its map without the object seeing it, so no port move is reported at
/// the edit, as a fitting's own edits report theirs (`RecordPortMoves`). Only the command's end, comparing the entries
/// with the ports, can tell that it moved.
void CarryJointsOfMovedPorts(TDbInterfacesObj& object, const TInterfaces& entries, const TInterfaces& ports,
                             const std::vector<int>& kept) {
    if (entries.length() != ports.length()) return;
    const AcDbObjectId id = object.objectId();
    const auto matchesAny = [](const TInterface& one, const TInterfaces& others) {
        return std::ranges::any_of(others, [&](const TInterface& other) { return IsSamePort(one, other); });
    };
    struct Carried {
        int index;
        std::optional<AcGePoint3d> theirs;
        bool onlyJoint;
    };
    std::vector<Carried> carried;
    {
        const WorkingRecord record(AcDb::kForRead, id.database());
        if (!record) return;
        for (int index = 0; index < ports.length(); ++index) {
            const TInterface& port = ports[index];
            if (kept[index] < 0) continue;
            const TInterface& entry = entries[kept[index]];
            const AcDbObjectId partner = entry.GetConnectObject();
            if (!port.GetConnectObject().isNull() || !partner.isLive() || matchesAny(port, entries) ||
                matchesAny(entry, ports)) {
                continue;
            }
            TInterfaces partnerEntries;
            record->Find(partner, partnerEntries);
            const TInterfaces naming = Naming(partnerEntries, id);
            // The object's other entries that name the partner: where it holds two joints with it, the partner's
            // entries pair with them as a joint that is let go pairs them.
            TInterfaces staying;
            for (int other = 0; other < entries.length(); ++other) {
                if (other != kept[index] && entries[other].GetConnectObject() == partner)
                    staying.append(entries[other]);
            }
            const auto theirs = naming.isEmpty() ? std::nullopt : PairedEntry(naming, entry.GetPosition(), staying);
            if (theirs || !CanCarry(index, ports)) carried.push_back({index, theirs, naming.length() == 1});
        }
    }
    for (const Carried& carry : carried) {
        const TInterface& port = ports[carry.index];
        const AcDbObjectId partner = entries[kept[carry.index]].GetConnectObject();
        if (!CanCarry(carry.index, ports)) {
            if (carry.theirs) {
                const TAcDbObjectPtr<TDbInterfacesObj> former{partner, AcDb::kForWrite};
                if (const WorkingRecord record{AcDb::kForWrite, id.database()}) {
                    LetGoAt(*record, partner, former.get(), *carry.theirs, id, carry.onlyJoint);
                }
            }
            // This port's key alone: `CarryKeysOfSwappedPorts`, run before, has already moved the partner here from
            // the key of the port whose entry this was, where that is another port.
            const std::wstring key = object.PartnerKey(carry.index);
            if (object.GetSpecialtyDataReadOnly()->Get(key, AcDbObjectId()) == partner)
                object.SetAt(key, AcDbObjectId());
            continue;
        }
        if (FacesAFreePort(object, port)) {
            {
                // Opened first, so that undo keeps the entries that it had.
                const TAcDbObjectPtr<TDbInterfacesObj> former{partner, AcDb::kForWrite};
                if (const WorkingRecord record{AcDb::kForWrite, id.database()}) {
                    LetGoAt(*record, partner, former.get(), *carry.theirs, id, carry.onlyJoint);
                }
            }
            JoinFacingPort(object, port);
            continue;
        }
        const WorkingRecord record(AcDb::kForWrite, id.database());
        if (!record) return;
        record->Update(id, port.GetPosition(), partner);
        TInterface answer;
        if (!object.GetInterface(carry.index, answer) || answer.GetConnectObject() != partner) {
            record->Update(id, port.GetPosition(), AcDbObjectId::kNull);
        }
    }
}

/// Where a port keeps the joint of another port's entry (`kept`), as the ends of a fan whose length the palette stores
/// as negative change places, the partner keys go with the joints as a permutation, as `InlineEquipment::ReverseAxis`
/// swaps both keys when a turn reverses the fan: such a port names the partner of the entry that it keeps, and a port
/// whose entry went elsewhere, keeping a free one or none, no longer names that entry's partner. A port that the object
/// answers joined to its partner already, as a mirrored fitting whose own edit moved its keys, is left as it is. All
/// are read before any is written, so that a key moved away is not read again.
void CarryKeysOfSwappedPorts(TDbInterfacesObj& object, const TInterfaces& entries, const std::vector<int>& kept) {
    const TDbXDataMap& map = *object.GetSpecialtyDataReadOnly();
    const int count = std::min(static_cast<int>(kept.size()), entries.length());
    std::vector<bool> given(count, false);
    for (int index = 0; index < count; ++index) {
        if (kept[index] >= 0 && kept[index] != index && kept[index] < count) given[kept[index]] = true;
    }
    const auto partnerOf = [&](int entry) {
        const AcDbObjectId partner = entry >= 0 && entry < count ? entries[entry].GetConnectObject() : AcDbObjectId();
        return partner.isLive() ? partner : AcDbObjectId();
    };
    std::vector<std::pair<int, AcDbObjectId>> keys;
    for (int index = 0; index < count; ++index) {
        if (kept[index] == index) continue;
        const std::wstring key = object.PartnerKey(index);
        const AcDbObjectId partner = partnerOf(kept[index]);
        TInterface answer;
        if (partner.isLive()) {
            if (!(object.GetInterface(index, answer) && answer.GetConnectObject() == partner)) {
                keys.emplace_back(index, partner);
            }
        } else if (given[index] && partnerOf(index).isLive() && map.Get(key, AcDbObjectId()) == partnerOf(index)) {
            keys.emplace_back(index, AcDbObjectId());
        }
    }
    for (const auto& [index, partner] : keys) object.SetAt(object.PartnerKey(index), partner);
}

/// Entries that are still true keep their partners. They are also kept in the order of the ports, which a mirror may
/// change, since undo carries them back to the ports by that order. Each entry goes to one port, its own first, so
/// that the two ends of a run stretched to nothing keep one joint between them. `ports` are the object's present ones.
void Reconcile(TDbInterfacesObj& object, const TInterfaces& entries, TInterfaces ports) {
    if (EntriesFitPorts(ports, [&](const auto& test) { return std::ranges::any_of(entries, test); })) return;
    std::vector<bool> used(entries.length(), false);
    std::vector<int> taken(ports.length(), -1);
    for (int index = 0; index < ports.length(); ++index) {
        TInterface& port = ports[index];
        const auto fits = [&](int entry) { return !used[entry] && IsSamePort(port, entries[entry]); };
        int entry = index < entries.length() && fits(index) ? index : 0;
        while (entry < entries.length() && !fits(entry)) ++entry;
        if (entry == entries.length()) continue;
        used[entry] = true;
        taken[index] = entry;
        port.SetConnectObject(entries[entry].GetConnectObject());
    }
    ReplaceEntries(object.objectId(), ports);
    const std::vector<int> kept = joints_detail::EntriesKeptByPorts(entries, ports, std::move(taken));
    CarryKeysOfSwappedPorts(object, entries, kept);
    CarryJointsOfMovedPorts(object, entries, ports, kept);
}

/// Of the former partner's entries that name the owner, the one that is joined to the owner's entry at `at`: the one at
/// that place, else the one paired with it. Nothing says which of the partner's ports a joint held apart pairs with.
/// Where one offset carries every one of the owner's entries that name the partner onto one of the partner's, as when
/// one of two objects that met at several ports has been moved off alone, each pairs with the entry that it met. Else
/// they pair as a DXF open pairs them: the nearest two first, each entry once, `at` among the owner's other entries
/// that name the partner. None goes where those others keep every entry.
std::optional<AcGePoint3d> PairedEntry(const TInterfaces& naming, const AcGePoint3d& at, const TInterfaces& staying) {
    if (const auto there = std::ranges::find_if(
            naming, [&](const TInterface& entry) { return entry.GetPosition().isEqualTo(at, g_globalTol); });
        there != naming.end()) {
        return there->GetPosition();
    }
    const auto carriedBy = [&](int pairedWithAt) {
        const AcGeVector3d offset = naming[pairedWithAt].GetPosition() - at;
        std::vector<bool> met(naming.length(), false);
        met[pairedWithAt] = true;
        return std::ranges::all_of(staying, [&](const TInterface& entry) {
            for (int other = 0; other < naming.length(); ++other) {
                if (met[other] || !naming[other].GetPosition().isEqualTo(entry.GetPosition() + offset, g_globalTol)) {
                    continue;
                }
                met[other] = true;
                return true;
            }
            return false;
        });
    };
    for (int entry = 0; entry < naming.length(); ++entry) {
        if (carriedBy(entry)) return naming[entry].GetPosition();
    }
    std::vector<AcGePoint3d> owners;
    for (const TInterface& entry : staying) owners.push_back(entry.GetPosition());
    owners.push_back(at);
    struct Pair {
        double apart;
        std::size_t owner;
        int entry;
    };
    std::vector<Pair> pairs;
    for (std::size_t owner = 0; owner < owners.size(); ++owner) {
        for (int entry = 0; entry < naming.length(); ++entry) {
            pairs.push_back({owners[owner].distanceTo(naming[entry].GetPosition()), owner, entry});
        }
    }
    std::ranges::stable_sort(pairs, {}, &Pair::apart);
    std::vector<bool> paired(naming.length(), false);
    std::vector<bool> pairedOwner(owners.size(), false);
    for (const Pair& pair : pairs) {
        if (paired[pair.entry] || pairedOwner[pair.owner]) continue;
        if (pair.owner == owners.size() - 1) return naming[pair.entry].GetPosition();
        paired[pair.entry] = true;
        pairedOwner[pair.owner] = true;
    }
    return std::nullopt;
}

TInterfaces Naming(const TInterfaces& entries, AcDbObjectId partner) {
    TInterfaces naming;
    for (const TInterface& entry : entries) {
        if (entry.GetConnectObject() == partner) naming.append(entry);
    }
    return naming;
}

/// A port that is taken over, as by a copy laid on its original, was joined to another object, which would go on naming
/// its owner. That object lets the owner go there. Where the two stay joined at other ports, as a run that has been
/// moved to meet a fitting at one end while it stays joined to it apart at the other, only the joint at this port goes.
/// So does a newcomer that the port was joined to already from another of its ports, as a run whose end was dragged off
/// the fitting: the joint is made again where they now meet.
void LetFormerPartnerGo(AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId newcomer) {
    const WorkingRecord record(AcDb::kForWrite, owner.database());
    TInterface taken;
    if (!record || !record->Find(owner, at, taken)) return;
    const AcDbObjectId former = taken.GetConnectObject();
    if (former.isNull() || former == owner || !former.isLive()) return;
    TInterface meeting;
    if (former == newcomer && record->Find(newcomer, at, meeting) && meeting.GetConnectObject() == owner) return;
    TInterfaces ownerEntries;
    record->Find(owner, ownerEntries);
    TInterfaces staying;
    for (const TInterface& entry : Naming(ownerEntries, former)) {
        if (!entry.GetPosition().isEqualTo(taken.GetPosition(), g_globalTol)) staying.append(entry);
    }
    // Opened first, so that undo keeps the entries that it had.
    const TAcDbObjectPtr<TDbInterfacesObj> object{former, AcDb::kForWrite};
    TInterfaces formerEntries;
    record->Find(former, formerEntries);
    const TInterfaces naming = Naming(formerEntries, owner);
    if (staying.isEmpty()) {
        // Told each of its own places: a joint held apart lies elsewhere than the port taken over, and some objects
        // look the port up by place.
        for (const TInterface& entry : naming) LetGoAt(*record, former, object.get(), entry.GetPosition(), owner, true);
        return;
    }
    const std::optional<AcGePoint3d> going = PairedEntry(naming, at, staying);
    if (!going) return;
    LetGoAt(*record, former, object.get(), *going, owner, false);
}

/// Whether the owner's entry at `at` is free or joined to `partner` already.
bool IsFreeFor(const TDbInterfaceRecord& record, AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId partner) {
    TInterface entry;
    return record.Find(owner, at, entry) && (entry.GetConnectObject().isNull() || entry.GetConnectObject() == partner);
}

/// Where the record holds the port of one side of a joint set aside: where it was set aside, or else where a first
/// draw's upgrade has moved it since, if the record holds it there.
AcGePoint3d PlaceHeld(const TDbInterfaceRecord& record, const TInterface& side,
                      const std::vector<TDb::PortUpgraded>& upgraded) {
    TInterface entry;
    if (record.Find(side.GetOwnerId(), side.GetPosition(), entry)) return side.GetPosition();
    for (const TDb::PortUpgraded& moved : upgraded) {
        if (moved.owner == side.GetOwnerId() && LiesAt(moved.from)(side) && record.Find(moved.owner, moved.to, entry)) {
            return moved.to;
        }
    }
    return side.GetPosition();
}

/// Gives an object that has come back the joints that it had when it left, wherever both of their ports are still
/// free or already name each other.
void GiveBackJoints(AcDbObjectId id) {
    DrawingState& state = StateOf(id.database());
    const auto found = state.jointsSetAside.find(id);
    if (found == state.jointsSetAside.end()) return;
    const TInterfaces joints = found->second;
    state.jointsSetAside.erase(found);
    std::vector<TDb::PortUpgraded> upgraded;
    if (const auto moved = state.setAsidePortsUpgraded.find(id); moved != state.setAsidePortsUpgraded.end()) {
        upgraded = std::move(moved->second);
        state.setAsidePortsUpgraded.erase(moved);
    }
    const WorkingRecord record(AcDb::kForWrite, id.database());
    if (!record) return;
    std::vector<bool> used(joints.length(), false);
    for (const TInterface& ours : joints) {
        const AcDbObjectId partner = ours.GetConnectObject();
        if (ours.GetOwnerId() != id || !partner.isLive()) continue;
        int theirs = 0;
        while (theirs < joints.length() &&
               (used[theirs] || joints[theirs].GetOwnerId() != partner || joints[theirs].GetConnectObject() != id)) {
            ++theirs;
        }
        if (theirs == joints.length()) continue;
        used[theirs] = true;
        const AcGePoint3d at = PlaceHeld(*record, ours, upgraded);
        const AcGePoint3d partnerAt = PlaceHeld(*record, joints[theirs], upgraded);
        if (!IsFreeFor(*record, id, at, partner) || !IsFreeFor(*record, partner, partnerAt, id)) continue;
        record->Update(id, at, partner);
        record->Update(partner, partnerAt, id);
    }
}

/// Whether undo gave the object back with the port free, as it then was.
bool WasGivenBackFree(AcDbObjectId id, const TInterface& port) {
    const auto& givenBack = StateOf(id.database()).entriesGivenBack;
    const auto found = givenBack.find(id);
    return found != givenBack.end() && std::ranges::any_of(found->second, [&](const TInterface& then) {
               return then.GetConnectObject().isNull() && IsSamePort(then, port);
           });
}

/// Whether undo gave the object back joined at the port, and the record now holds that joint on both sides. A new
/// search there could only lose it: the two may no longer face each other, as objects moved apart stay joined, while a
/// third object's port there does.
bool WasGivenBackJoined(AcDbObjectId id, const TInterface& port) {
    const auto& givenBack = StateOf(id.database()).entriesGivenBack;
    const auto found = givenBack.find(id);
    const WorkingRecord record(AcDb::kForRead, id.database());
    if (found == givenBack.end() || !record) return false;
    return std::ranges::any_of(found->second, [&](const TInterface& then) {
        const AcDbObjectId partner = then.GetConnectObject();
        TInterface ours;
        return partner.isLive() && IsSamePort(then, port) && record->Find(id, port.GetPosition(), ours) &&
               ours.GetConnectObject() == partner && HasEntryJoinedTo(*record, partner, id);
    });
}

/// At how many ports undo gave the partner back joined to the object, as it gave the object back joined to the
/// partner: where several ports share a place, as where a copy lies on its original, only the two sides of a joint
/// agreeing tell which of them were joined. The two sides need not meet, since objects moved apart stay joined.
int TimesGivenBackWith(AcDbObjectId partner, AcDbObjectId id) {
    const auto& givenBack = StateOf(id.database()).entriesGivenBack;
    const auto found = givenBack.find(partner);
    if (found == givenBack.end()) return 0;
    return static_cast<int>(
        std::ranges::count_if(found->second, [&](const TInterface& then) { return then.GetConnectObject() == id; }));
}

/// At how many of its ports the neighbour says that it is joined to the object.
int TimesNamed(AcDbObjectId neighbourId, AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> neighbour(neighbourId);
    if (!neighbour) return 0;
    return static_cast<int>(std::ranges::count_if(
        PortsOf(*neighbour), [&](const TInterface& port) { return port.GetConnectObject() == id; }));
}

/// Whether any port of the neighbour says that it is joined to the object.
bool NamesObject(AcDbObjectId neighbourId, AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> neighbour(neighbourId);
    if (!neighbour) return false;
    TInterfaces fresh;
    return std::ranges::any_of(PortsOf(*neighbour, fresh),
                               [&](const TInterface& port) { return port.GetConnectObject() == id; });
}

/// Lets a neighbour whose entry was freed by an erasure name the restored object again.
void RestoreJointsWith(AcDbObjectId restored, AcDbObjectId neighbourId) {
    const TAcDbObjectPtr<TDbInterfacesObj> neighbour(neighbourId);
    if (!neighbour) return;
    // Kept ports stay good while the record changes: only asking for the neighbour's ports again works them out anew.
    TInterfaces fresh;
    for (const TInterface& port : PortsOf(*neighbour, fresh)) {
        if (port.GetConnectObject() != restored) continue;
        const WorkingRecord record(AcDb::kForWrite, restored.database());
        if (record) record->Update(neighbourId, port.GetPosition(), restored);
    }
}

/// Offers the partner the joint with the object at each of its free ports, and answers whether one port took it: a
/// fitting that says who is joined by the record names the object only where its entry does.
bool PartnerTakesJoint(AcDbObjectId partnerId, AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> partner(partnerId);
    const WorkingRecord record(AcDb::kForWrite, id.database());
    if (!partner || !record) return false;
    for (int index = 0; index < partner->GetInterfaceCount(); ++index) {
        TInterface port;
        TInterface entry;
        if (!partner->GetInterface(index, port) || !record->Find(partnerId, port.GetPosition(), entry) ||
            !entry.GetConnectObject().isNull()) {
            continue;
        }
        record->Update(partnerId, port.GetPosition(), id);
        TInterface answer;
        if (partner->GetInterface(index, answer) && answer.GetConnectObject() == id) return true;
        record->Update(partnerId, port.GetPosition(), AcDbObjectId::kNull);
    }
    return false;
}

/// A joint that the object's own data names where the two ports no longer meet, as objects moved apart stay joined,
/// cannot be found again where ports meet. The partner is offered it back; a partner that does not take it does not
/// know it, and the object lets it go, so that no joint is left known on one side only.
void KeepOrLetGoJointsApart(TDbInterfacesObj& object) {
    const AcDbObjectId id = object.objectId();
    // Most partners name the object back, and then nothing changes.
    const auto keepsEveryJoint = [&] {
        const WorkingRecord record(AcDb::kForRead, id.database());
        return record && !record->AnyPortOf(id, [&](const TInterface& entry) {
            const AcDbObjectId partnerId = entry.GetConnectObject();
            return partnerId.isLive() && !NamesObject(partnerId, id);
        });
    };
    if (keepsEveryJoint()) return;
    for (const TInterface& entry : EntriesOf(id)) {
        const AcDbObjectId partnerId = entry.GetConnectObject();
        if (!partnerId.isLive() || NamesObject(partnerId, id) || PartnerTakesJoint(partnerId, id)) continue;
        if (const WorkingRecord record{AcDb::kForWrite, id.database()}) {
            record->Update(id, entry.GetPosition(), AcDbObjectId::kNull);
        }
        if (const WriteAccess writable{object}) object.RemoveInterfaceRelation(entry.GetPosition(), partnerId);
    }
}

/// Whether the object's port at `at` answers that it is joined to `partner`.
bool HoldsJoint(const TDbInterfacesObj& object, const AcGePoint3d& at, AcDbObjectId partner) {
    return std::ranges::any_of(PortsOf(object), [&](const TInterface& port) {
        return port.GetConnectObject() == partner && port.GetPosition().isEqualTo(at, g_globalTol);
    });
}

/// Whether a side that did not take the joint (its `SetInterfaceRelation` answered 0) does not answer it either, now
/// that the record names it: some fittings answer their partners from the record alone and take nothing themselves.
bool Refuses(const TDbInterfacesObj& object, bool refused, const AcGePoint3d& at, AcDbObjectId partner) {
    return refused && !HoldsJoint(object, at, partner);
}

bool Refuses(AcDbObjectId id, bool refused, const AcGePoint3d& at, AcDbObjectId partner) {
    if (!refused) return false;
    const TAcDbObjectPtr<TDbInterfacesObj> object{id};
    return object && Refuses(*object, refused, at, partner);
}

/// A port is answered from the first of its owner's entries that lies within the record's reach of it along its
/// direction, so each of ports that lie apart by at least that reach reads its own entry alone.
bool LieApart(const TInterfaces& ports) {
    for (int index = 0; index < ports.length(); ++index) {
        for (int other = index + 1; other < ports.length(); ++other) {
            if (ports[other].GetPosition().distanceTo(ports[index].GetPosition()) < kPortReach) return false;
        }
    }
    return true;
}

/// Whether the ports lie, face and are joined as the entries say, as `IsSameToTheBit` compares.
bool SameAsEntries(const TInterfaces& ports, const TInterfaces& entries) {
    return ports.length() == entries.length() && std::ranges::equal(ports, entries, IsSameToTheBit);
}

/// Whether the map keeps each joined port's partner under that port's own key. A port whose partner stands under
/// another port's key, as a cross's may once two of its ports have changed places, answers it only while that other
/// port is joined too, so that carrying, which joins one port at a time, may leave both free.
bool NamesEachPartnerAtItsPort(const TDbInterfacesObj& object, const TInterfaces& joined) {
    const TDbXDataMap& map = *object.GetSpecialtyDataReadOnly();
    for (int index = 0; index < joined.length(); ++index) {
        const AcDbObjectId partner = joined[index].GetConnectObject();
        if (!partner.isNull() && map.Get(object.PartnerKey(index), AcDbObjectId()) != partner) return false;
    }
    return true;
}

/// An object that undo gave back, with the entries that the record holds for it and the ones that it is to take.
struct GivenBackObject {
    AcDbObjectId id;
    TInterfaces held;
    TInterfaces entries;
};

/// The object's ports, each joined to the partner that undo gave back with it at that port, where carrying the entries
/// to the ports can end no other way, provided the object answers them: the record holds an entry for each port, the
/// one of the port's index naming the partner given back there, each partner a living object named at one port only,
/// and the ports lie apart. Each carrying pass then offers every port first the partner given back at it, from the
/// entry that names it, and the port keeps it if the object answers it; a port given back free takes nobody. A partner
/// named once also enters the partner's index in the same place whichever way its port was taken. None otherwise.
std::optional<TInterfaces> JoinedAsGivenBack(const TInterfaces& ports, const TInterfaces& held,
                                             const TInterfaces& givenBack) {
    if (givenBack.length() != ports.length() || held.length() != ports.length() || !LieApart(ports)) {
        return std::nullopt;
    }
    TInterfaces joined = ports;
    for (int index = 0; index < ports.length(); ++index) {
        const AcDbObjectId partner = givenBack[index].GetConnectObject();
        // An object has a few ports, so the partners given back before this one are looked through.
        const auto namedBefore = [&] {
            return std::any_of(givenBack.begin(), givenBack.begin() + index,
                               [&](const TInterface& earlier) { return earlier.GetConnectObject() == partner; });
        };
        if (!IsSamePort(givenBack[index], ports[index]) || held[index].GetConnectObject() != partner ||
            (!partner.isNull() && (!partner.isLive() || namedBefore()))) {
            return std::nullopt;
        }
        joined[index].SetConnectObject(partner);
    }
    return joined;
}

}  // namespace

bool PutBackEntriesAsGivenBack(const OrderedIdSet& restored) {
    if (restored.Ids().isEmpty()) return true;
    const AcDbDatabase* drawing = restored.Ids().first().database();
    const auto& givenBack = StateOf(drawing).entriesGivenBack;
    std::vector<GivenBackObject> objects;
    for (const AcDbObjectId id : restored.Ids()) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        // Carrying passes these over, and leaves their entries as they are.
        if (!object || !IsInModelSpace(*object) || IsFreshClone(*object)) continue;
        TInterfaces held = EntriesOf(id);
        // Not kept: its entries go in next, and the ports are asked for again under them.
        TInterfaces ports = object->Ports();
        if (held.length() != ports.length()) continue;
        for (TInterface& port : ports) port.SetOwnerId(id);
        const auto found = givenBack.find(id);
        if (found == givenBack.end()) return false;
        std::optional<TInterfaces> entries = JoinedAsGivenBack(ports, held, found->second);
        if (!entries || !NamesEachPartnerAtItsPort(*object, *entries)) return false;
        objects.push_back({id, std::move(held), std::move(*entries)});
    }
    // Entered in the order in which carrying enters them, so that the record lists them, and each place and partner
    // indexes them, as carrying leaves them. An object answers each port from its map and its own entry there alone,
    // so each is asked once all are in; the ports that it answers are kept for putting the record back.
    for (const GivenBackObject& object : objects) ReplaceEntries(object.id, object.entries);
    for (const GivenBackObject& given : objects) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(given.id);
        if (object && SameAsEntries(PresentPorts(*object), given.entries)) continue;
        // Carrying reads each object's entries as the edit left them, in their order, and enters every one of these
        // objects afresh in this order before anything reads where they stand in the record.
        for (const GivenBackObject& other : objects) ReplaceEntries(other.id, other.held);
        return false;
    }
    return true;
}

bool IsInModelSpace(const TDbInterfacesObj& object) {
    return object.database() && object.blockId() == object.database()->modelSpaceId();
}

bool IsFreshClone(const TDbInterfacesObj& object) {
    return object.GetSpecialtyDataReadOnly()->Get(keys::kFreshClone, 0) != 0;
}

AcDbObjectId JoinFacingPort(TDbInterfacesObj& object, const TInterface& port, const HeldPorts* held) {
    const AcDbObjectId partnerId = FacingObject(object, port, held);
    if (partnerId.isNull()) return partnerId;

    const AcGePoint3d at = port.GetPosition();
    // A port holds one partner, so whichever either side was joined to there lets it go.
    LetFormerPartnerGo(partnerId, at, object.objectId());
    LetFormerPartnerGo(object.objectId(), at, partnerId);
    bool objectRefused = false;
    if (const WriteAccess writable{object}) objectRefused = object.SetInterfaceRelation(at, partnerId) == 0;
    bool partnerRefused = false;
    {
        // A fitting opens the object that it is to take, to see that it has a port there; the object may be held open
        // for write, as a dragged run is while its drag is followed.
        const ReadAccess readable{object};
        if (const TAcDbObjectPtr<TDbInterfacesObj> partner{partnerId, AcDb::kForWrite}) {
            partnerRefused = partner->SetInterfaceRelation(at, object.objectId()) == 0;
        }
    }
    if (const WorkingRecord record{AcDb::kForWrite, object.database()}) {
        record->Update(partnerId, at, object.objectId());
        record->Update(object.objectId(), at, partnerId);
    }
    if (Refuses(object, objectRefused, at, partnerId) || Refuses(partnerId, partnerRefused, at, object.objectId())) {
        // One side refused the other (a duct fitting takes no cable tray): there is no joint, and the record, which
        // both sides answer from, must not name one.
        if (const WorkingRecord record{AcDb::kForWrite, object.database()}) {
            record->Update(partnerId, at, AcDbObjectId::kNull);
            record->Update(object.objectId(), at, AcDbObjectId::kNull);
        }
        if (const WriteAccess writable{object}) object.RemoveInterfaceRelation(at, partnerId);
        const ReadAccess readable{object};
        if (const TAcDbObjectPtr<TDbInterfacesObj> partner{partnerId, AcDb::kForWrite}) {
            partner->RemoveInterfaceRelation(at, object.objectId());
        }
        return AcDbObjectId::kNull;
    }
    return partnerId;
}

void EnterAndJoin(TDbInterfacesObj& object, const HeldPorts* held) {
    TInterfaces ports = PresentPorts(object);
    for (TInterface& port : ports) {
        // A held port keeps the partner that it answers already.
        if (!held || !held->Holds(object.objectId(), port.GetPosition())) {
            port.SetConnectObject(JoinFacingPort(object, port, held));
        }
    }
    ReplaceEntries(object.objectId(), ports);
    // Messages go to the working drawing, whose commands must not meddle with another's objects.
    if (object.database() == acdbCurDwg()) object.UpdateCoverDisplay();
}

/// Hands the object's present ports to `enter`. Mostly every port is the object's own already and names a living
/// partner or none: then they are handed over as they are kept, with no copy made only to be left as it was.
template <class Enter>
auto WithPresentPorts(const TDbInterfacesObj& object, Enter enter) {
    TInterfaces fresh;
    const TInterfaces& ports = PortsOf(object, fresh);
    return IsPresent(object, ports) ? enter(ports) : enter(AsPresent(object, ports));
}

void EnterAsItIs(const TDbInterfacesObj& object) {
    WithPresentPorts(object, [&](const TInterfaces& ports) { ReplaceEntries(object.objectId(), ports); });
}

void EnterAsItIs(const TDbInterfacesObj& object, ReplacingInTurn& turn) {
    WithPresentPorts(object, [&](const TInterfaces& ports) {
        const WorkingRecord record(AcDb::kForWrite, object.database());
        if (record) {
            turn.Give(*record, object.objectId(), ports);
        } else {
            turn.PassOver();
        }
    });
}

bool EnterAsItIsInPlace(const TDbInterfacesObj& object, TDbInterfaceRecord& record) {
    return WithPresentPorts(object, [&](const TInterfaces& ports) { return record.Rewrite(object.objectId(), ports); });
}

void HandEntriesOver(const TDbInterfacesObj& object, const TDbInterfacesObj& successor) {
    const AcDbObjectId id = object.objectId();
    const TInterfaces entries = EntriesOf(id);
    if (entries.isEmpty()) return;
    // Moved one at a time, an entry could land on the other's place and be moved again with it, as the pieces of an
    // arc, which run from its end, would have it.
    TInterfaces ports = PortsOf(successor);
    for (TInterface& port : ports) {
        port.SetOwnerId(id);
        const auto entry =
            std::ranges::find_if(entries, [&](const TInterface& other) { return IsSamePort(port, other); });
        port.SetConnectObject(entry == entries.end() ? AcDbObjectId::kNull : entry->GetConnectObject());
    }
    ReplaceEntries(id, ports);
    FreeNeighboursLeftBehind(id);
}

void FreeNeighboursLeftBehind(AcDbObjectId id) {
    const TInterfaces ours = EntriesOf(id);
    TInterfaces theirs;
    if (const WorkingRecord record{AcDb::kForRead, id.database()}) record->FindJoinedTo(id, theirs);
    // A joint holds where one of our entries at the neighbour's place names it.
    const auto holds = [&](const TInterface& entry) {
        return std::ranges::any_of(ours, [&](const TInterface& own) {
            return own.GetConnectObject() == entry.GetOwnerId() &&
                   own.GetPosition().isEqualTo(entry.GetPosition(), g_globalTol);
        });
    };
    const auto keepsAJoint = [&](AcDbObjectId neighbourId) {
        return std::ranges::any_of(
            theirs, [&](const TInterface& entry) { return entry.GetOwnerId() == neighbourId && holds(entry); });
    };
    AcDbObjectIdArray leftBehind;
    for (const TInterface& entry : theirs) {
        if (holds(entry)) continue;
        // Opened first, so that undo keeps the entries that it had.
        const TAcDbObjectPtr<TDbInterfacesObj> neighbour(entry.GetOwnerId(), AcDb::kForWrite);
        // One that keeps another joint with the object forgets it here alone; one that keeps none, everywhere below.
        TDbInterfacesObj* forgetsHere = keepsAJoint(entry.GetOwnerId()) ? neighbour.get() : nullptr;
        if (const WorkingRecord record{AcDb::kForWrite, id.database()}) {
            LetGoAt(*record, entry.GetOwnerId(), forgetsHere, entry.GetPosition(), id, false);
        }
        if (!forgetsHere && !leftBehind.contains(entry.GetOwnerId())) leftBehind.append(entry.GetOwnerId());
    }
    for (const AcDbObjectId neighbourId : leftBehind) {
        TAcDbObjectPtr<TDbInterfacesObj> neighbour(neighbourId, AcDb::kForWrite);
        if (neighbour) neighbour->RemoveInterfaceRelation(AcGePoint3d::kOrigin, id);
    }
}

void ForgetPartnersLeftBehind(TDbInterfacesObj& object, const AcDbObjectIdArray& formerPartners) {
    const AcDbObjectId id = object.objectId();
    const WorkingRecord record(AcDb::kForWrite, object.database());
    if (!record) return;
    const auto names = [&](AcDbObjectId owner, AcDbObjectId partner, const AcGePoint3d& at) {
        return record->AnyPortOf(owner, [&](const TInterface& entry) {
            return entry.GetConnectObject() == partner && entry.GetPosition().isEqualTo(at, g_globalTol);
        });
    };
    for (int index = 0; index < object.GetInterfaceCount(); ++index) {
        const std::wstring key = object.PartnerKey(index);
        const auto partner = object.GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(key);
        TInterface port;
        if (!partner || !formerPartners.contains(*partner) || !object.GetInterface(index, port)) continue;
        const AcGePoint3d& at = port.GetPosition();
        const bool entered = names(id, *partner, at);
        if (entered && names(*partner, id, at)) continue;
        if (entered) record->Update(id, at, AcDbObjectId::kNull);
        object.SetAt(key, AcDbObjectId());
    }
}

void ReconcileEntries(AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    if (!object) return;
    if (const WorkingRecord record{AcDb::kForRead, id.database()}; !record || !record->Find(id)) return;
    TInterfaces fresh;
    const TInterfaces& ports = PortsOf(*object, fresh);
    // Most entries fit their ports still, which the record tells where it keeps them, with no copy of either.
    if (EntriesFitPorts(ports, *object)) return;
    Reconcile(*object, EntriesOf(id), AsPresent(*object, ports));
}

void ReconcileEntriesOfUnchanged(AcDbObjectId id) {
    {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object) return;
        if (const WorkingRecord record{AcDb::kForRead, id.database()}; !record || !record->Find(id)) return;
        TInterfaces fresh;
        if (EntriesFitPorts(PortsOf(*object, fresh), *object)) return;
    }
    // Filed before the entries change, as a command files the objects that it opens: the first change of the object
    // in a command is what undo gives back, and `Reconcile` writes it only once its entries have been entered anew.
    if (TAcDbObjectPtr<TDbInterfacesObj> object{id, AcDb::kForWrite}) object->assertWriteEnabled();
    ReconcileEntries(id);
}

bool RemoveFromRecord(TDbInterfaceRecord& record, AcDbObjectId id) {
    TInterfaces entries;
    record.Find(id, entries);
    const bool neighbourJoined = record.FindJoinedTo(id, entries);
    TInterfaces joints;
    for (const TInterface& entry : entries) {
        if (!entry.GetConnectObject().isNull()) joints.append(entry);
    }
    // An object that is taken out twice, by an erasure and then by the end of its command, keeps what it had first.
    if (!joints.isEmpty()) {
        DrawingState& state = StateOf(id.database());
        state.jointsSetAside[id] = joints;
        state.setAsidePortsUpgraded.erase(id);
    }
    record.Remove(id);
    record.ResetConnect(id);
    return neighbourJoined;
}

void CarryEntriesToPorts(AcDbObjectId id, const OrderedIdSet& restored) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    if (!object || !IsInModelSpace(*object) || IsFreshClone(*object)) return;
    const TInterfaces entries = EntriesOf(id);
    TInterfaces ports = PortsOf(*object);
    if (entries.length() != ports.length()) return;
    // Where the entries lie says nothing now, so the ports are entered free first, and a port that names a partner
    // of its own then takes that partner's entry.
    for (TInterface& port : ports) {
        port.SetOwnerId(id);
        port.SetConnectObject(AcDbObjectId::kNull);
    }
    ReplaceEntries(id, ports);
    ports = PresentPorts(*object);
    std::vector<bool> carried(entries.length(), false);
    const auto carry = [&](int entry) {
        carried[entry] = true;
        return entries[entry].GetConnectObject();
    };
    for (const TInterface& port : ports) {
        for (int entry = 0; !port.GetConnectObject().isNull() && entry < entries.length(); ++entry) {
            if (carried[entry] || entries[entry].GetConnectObject() != port.GetConnectObject()) continue;
            carry(entry);
            break;
        }
    }
    ReplaceEntries(id, ports);
    // Which partner belongs to which free port only the object knows, and a mirror may have changed the order of its
    // ports since the entries were made. So a port is offered partners, and keeps the first that the object then
    // says is joined there: first the partner that undo gave back with the object at the port; then a partner that was
    // not restored and whose entry at the port's place names the object, as it did before the undone edit when they met
    // there; then the partner of the port's own index; then any that is left, since some objects take a partner at
    // either port. Whether the partner still holds is for the object to say later, once its neighbours' entries are in
    // place too.
    const WorkingRecord record(AcDb::kForWrite, id.database());
    if (!record) return;
    // A port that undo gave back free takes nobody: a fitting answers whatever partner the record offers it there.
    const auto takes = [&](int index, AcDbObjectId partner) {
        if (partner.isNull() || !ports[index].GetConnectObject().isNull() || WasGivenBackFree(id, ports[index])) {
            return false;
        }
        const AcGePoint3d at = ports[index].GetPosition();
        record->Update(id, at, partner);
        TInterface answer;
        if (object->GetInterface(index, answer) && answer.GetConnectObject() == partner) {
            ports[index].SetConnectObject(partner);
            return true;
        }
        record->Update(id, at, AcDbObjectId::kNull);
        return false;
    };
    const auto offer = [&](int index, int entry) {
        if (!carried[entry] && takes(index, entries[entry].GetConnectObject())) carry(entry);
    };
    // What undo gave back with the object says best which partner was where, even where the edit that is undone had
    // freed the entry, as when a newcomer took the partner's port over, or where neither side's entry names the other
    // yet, as when both come back together and undo gave each back joined to the other.
    const auto& givenBack = StateOf(id.database()).entriesGivenBack;
    if (const auto found = givenBack.find(id); found != givenBack.end()) {
        for (int index = 0; index < ports.length(); ++index) {
            for (const TInterface& then : found->second) {
                const AcDbObjectId partner = then.GetConnectObject();
                if (partner.isNull() || !IsSamePort(then, ports[index])) continue;
                for (int entry = 0; entry < entries.length(); ++entry) {
                    if (entries[entry].GetConnectObject() == partner) offer(index, entry);
                }
                // The edit may have taken one of two joints with the partner over, and left it one entry for both.
                // A partner that answers a joint only while the record holds it, as ducts, duct fittings and equipment
                // do, names the object once then too: only what undo gave it back with tells that there were two.
                // A port that holds a partner already takes no other, so the neighbour's ports are counted only
                // for a free one.
                if (!ports[index].GetConnectObject().isNull()) continue;
                const auto ours = std::ranges::count_if(
                    ports, [&](const TInterface& port) { return port.GetConnectObject() == partner; });
                if (std::max(TimesNamed(partner, id), TimesGivenBackWith(partner, id)) > ours) takes(index, partner);
            }
        }
    }
    for (int index = 0; index < ports.length(); ++index) {
        TInterfaces there;
        record->Find(ports[index].GetPosition(), there);
        for (int entry = 0; entry < entries.length(); ++entry) {
            const AcDbObjectId partner = entries[entry].GetConnectObject();
            const bool namesUs = std::ranges::any_of(there, [&](const TInterface& other) {
                return other.GetOwnerId() == partner && !restored.Has(partner) && other.GetConnectObject() == id &&
                       other.GetPosition().isEqualTo(ports[index].GetPosition(), g_globalTol);
            });
            if (namesUs) offer(index, entry);
        }
    }
    for (int index = 0; index < ports.length(); ++index) offer(index, index);
    for (int index = 0; index < ports.length(); ++index) {
        for (int entry = 0; entry < entries.length(); ++entry) offer(index, entry);
    }
}

void WriteEntriesForUndo(const TDbInterfacesObj& object, AcDbDwgFiler* filer) {
    const auto write = [filer](const TInterface& entry, std::uint64_t order) {
        filer->writePoint3d(entry.GetPosition());
        filer->writeVector3d(entry.GetOutDir());
        filer->writeSoftPointerId(entry.GetConnectObject());
        filer->writeInt64(static_cast<std::int64_t>(order));
    };
    // The count, then each entry with its key as the walk over the owner's entries hands them, so that no entry can
    // be filed with another's key.
    if (object.database()) {
        if (const WorkingRecord record{AcDb::kForRead, object.database()}) {
            filer->writeInt32(record->GetObjInterfaceCount(object.objectId()));
            record->ForEachPortOf(object.objectId(), write);
            return;
        }
    }
    filer->writeInt32(0);
}

void ReadEntriesForUndo(const TDbInterfacesObj& object, AcDbDwgFiler* filer) {
    TInterfaces entries;
    std::vector<std::uint64_t> orders;
    // An undo filer gives back only what the object wrote, so the count is that of its entries then. Each is filed as a
    // point, a direction, an id and its key, which take at least their six coordinates and the key whatever the filer.
    constexpr std::size_t kLeastEntryBytes = 6 * sizeof(double) + sizeof(std::int64_t);
    ReadCounted(
        filer, kLeastEntryBytes,
        [&](std::int32_t count) {
            entries.reserve(count);
            orders.reserve(static_cast<std::size_t>(count));
        },
        [&] {
            AcGePoint3d at;
            AcGeVector3d out;
            AcDbObjectId partner;
            std::int64_t order = 0;
            filer->readPoint3d(&at);
            filer->readVector3d(&out);
            filer->readSoftPointerId(&partner);
            filer->readInt64(&order);
            orders.push_back(static_cast<std::uint64_t>(order));
            TInterface entry;
            entry.SetPosition(at);
            entry.SetOutDir(out);
            entry.SetOwnerId(object.objectId());
            entry.SetConnectObject(partner);
            entries.append(entry);
        });
    if (object.database() && filer->filerStatus() == Acad::eOk) {
        DrawingState& state = StateOf(object.database());
        state.entriesGivenBack[object.objectId()] = std::move(entries);
        state.ordersGivenBack[object.objectId()] = std::move(orders);
    }
}

void PutEntriesBackInOrder(const AcDbDatabase* drawing) {
    DrawingState& state = StateOf(drawing);
    if (state.ordersGivenBack.empty()) return;
    const auto orders = std::exchange(state.ordersGivenBack, {});
    const WorkingRecord record(AcDb::kForWrite, drawing);
    if (!record) return;
    // Each object that still holds as many entries as undo gave it back takes their keys again. Where it holds another
    // number, its entries are not those that the keys ordered, and they stay where they were entered.
    for (const auto& [id, keys] : orders) record->PutInOrder(id, keys);
}

void RestoreEntries(AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    if (object && IsInModelSpace(*object) && !IsFreshClone(*object)) {
        EnterAsItIs(*object);
        GiveBackJoints(id);
        for (const TInterface& entry : EntriesOf(id)) {
            if (entry.GetConnectObject().isNull()) {
                // Objects that come back together, as redo brings back copies, find each other where they lie, unless
                // undo gave the port back as free.
                if (!WasGivenBackFree(id, entry)) JoinFacingPort(*object, entry);
            } else {
                RestoreJointsWith(id, entry.GetConnectObject());
            }
        }
    } else if (const WorkingRecord record{AcDb::kForWrite, id.database()}) {
        RemoveFromRecord(*record, id);
    }
}

void RebuildRelations(const AcDbObjectIdArray& ids) {
    const KeepPorts keep;
    AcDbObjectIdArray unknown;
    for (const AcDbObjectId id : ids) {
        if (const WorkingRecord record{AcDb::kForRead, id.database()}; record && record->Find(id)) continue;
        unknown.append(id);
    }
    // Asked only of the objects that a search joins, so sorted once rather than hashed.
    std::vector<AcDbObjectId> unknownIds(unknown.begin(), unknown.end());
    std::ranges::sort(unknownIds);
    const auto isUnknown = [&](AcDbObjectId id) { return std::ranges::binary_search(unknownIds, id); };
    HeldPorts held = JoinNamedPartners(unknown);
    ForEachWithProgress(ids, [&](AcDbObjectId id) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object || !IsInModelSpace(*object)) return;
        TInterfaces fresh;
        const TInterfaces* kept = &PortsOf(*object, fresh);
        if (!EntriesFitPorts(*kept, *object)) {
            Reconcile(*object, EntriesOf(id), PresentPorts(*object));
            kept = &PortsOf(*object, fresh);
        }
        const auto searchesFrom = [&](const TInterface& port) {
            return !held.Holds(id, port.GetPosition()) && !WasGivenBackFree(id, port) && !WasGivenBackJoined(id, port);
        };
        // Mostly every port holds its joint already, and then the ports are looked at where they are kept. A search
        // changes the record, and so the kept ports, under the ports that it goes through: these go through a copy of
        // all the ports, from the first that is searched from on, since the ports before it are passed over as they
        // were.
        const auto first = std::ranges::find_if(*kept, searchesFrom);
        if (first == kept->end()) return;
        const int from = static_cast<int>(first - kept->begin());
        const TInterfaces ports = PortsOf(*object);
        for (int index = from; index < ports.length(); ++index) {
            const TInterface& port = ports[index];
            if (!searchesFrom(port)) continue;
            const AcDbObjectId partner = JoinFacingPort(*object, port, &held);
            // Two objects that the record did not know, whose ports were free and meet, keep the joint made here. Where
            // a third free port meets them, as that of a second copy laid on a turned fitting, taking it over would
            // only leave the one that it parts naming nobody.
            if (partner.isNull() || !isUnknown(id) || !isUnknown(partner)) continue;
            held.Add(id, port.GetPosition());
            held.Add(partner, port.GetPosition());
        }
    });
    // Once every object has its entries, as after opening a file without a record.
    for (const AcDbObjectId id : ids) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (object && IsInModelSpace(*object)) KeepOrLetGoJointsApart(*object);
    }
}
