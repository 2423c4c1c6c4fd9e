#include "connection/interface_record.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cad/geometry/matrix.h"
#include "cad/geometry/tolerance.h"
#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "core/registration.h"

RX_DEFINE_CLASS(TDbInterfaceRecord, AcDbObject, ObjectClassInfo(L"TDBINTERFACERECORD"));

namespace {

constexpr int kVersion = 1;
constexpr AcGeTol kDirectionTol(0.001);
/// The quick test takes squared lengths well clear of those with no unit vector (`kNegligibleLength` long or less),
/// from ten times that length, and of those past a double.
constexpr double kShortestSquare = (10 * kNegligibleLength) * (10 * kNegligibleLength);
constexpr double kLongestSquare = 1e300;

/// Whether the port faces along the direction, either way. Most questions give the very direction that the port was
/// entered with, and a direction that has a unit is parallel to itself, so those are answered without one. A shorter
/// one than the unit test takes, or one whose square is not a finite number, goes through the whole test.
bool IsParallel(const TInterface& port, const AcGeVector3d& direction) {
    const AcGeVector3d& out = port.GetOutDir();
    const double squared = direction.lengthSqrd();
    if (out.x == direction.x && out.y == direction.y && out.z == direction.z && squared > kShortestSquare &&
        squared < kLongestSquare) {
        return true;
    }
    return out.isParallelTo(direction, kDirectionTol);
}

auto LiesAlong(const AcGePoint3d& at, const AcGeVector3d& direction) {
    return [at, direction](const TInterface& port) {
        return port.GetPosition().distanceTo(at) < kPortReach && IsParallel(port, direction);
    };
}

auto IsJoinedTo(AcDbObjectId partner) {
    return [partner](const TInterface& port) { return port.GetConnectObject() == partner; };
}

void Describe(TInterface& port, const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId owner,
              AcDbObjectId partner) {
    port.SetPosition(at);
    port.SetOutDir(direction);
    port.SetOwnerId(owner);
    port.SetConnectObject(partner);
}

bool Assign(const TInterface* found, TInterface& port) {
    if (found) port = *found;
    return found != nullptr;
}

/// Appends the `count` ports that `each` hands to the function it is given, having made room for them at once.
template <class Each>
bool Append(std::size_t count, Each each, TInterfaces& ports) {
    ports.reserve(ports.length() + static_cast<int>(count));
    each([&](const StoredPort& port) { ports.append(port); });
    return !ports.isEmpty();
}

bool Append(const std::vector<StoredPort*>& found, TInterfaces& ports) {
    const auto each = [&](const auto& append) {
        for (const StoredPort* port : found) append(*port);
    };
    return Append(found.size(), each, ports);
}

}  // namespace

bool TDbInterfaceRecord::Add(const TInterface& port) {
    CheckNotOffering();
    assertWriteEnabled();
    // The rings and the port's slot come first, and filing it, which cannot fail, after: where there is no room, the
    // record is left as it was.
    const Rings rings = MakeRings(port);
    try {
        ports_.Add(port);
    } catch (...) {
        DropEmptyRings(port);
        throw;
    }
    StoredPort& stored = ports_.Last();
    stored.order = nextOrder_++;
    byOwner_.FileInOrder(*rings.owner, stored);
    if (rings.partner) byPartner_.FileInOrder(*rings.partner, stored);
    if (rings.cell) byCell_.FileInOrder(*rings.cell, stored);
    return true;
}

void TDbInterfaceRecord::CopyFrom(const TDbInterfaceRecord& other) {
    CheckNotOffering();
    if (&other == this) return;
    RemoveAll();
    for (int index = 0; index < other.End(); ++index) {
        const TInterface& source = *other.ports_.GetAt(index);
        TInterface port;
        Describe(port, source.GetPosition(), source.GetOutDir(), source.GetOwnerId(), source.GetConnectObject());
        port.SetMidPoint(source.GetMidPoint());
        Add(port);
    }
}

void TDbInterfaceRecord::TakeFrom(TDbInterfaceRecord& other) {
    CheckNotOffering();
    other.CheckNotOffering();
    if (&other == this) return;
    other.assertWriteEnabled();
    RemoveAll();
    // The indexes hold the ports' addresses, which moving the list keeps.
    std::swap(ports_, other.ports_);
    std::swap(byOwner_, other.byOwner_);
    std::swap(byPartner_, other.byPartner_);
    std::swap(byCell_, other.byCell_);
    std::swap(nextOrder_, other.nextOrder_);
}

void TDbInterfaceRecord::RemoveAll() {
    CheckNotOffering();
    assertWriteEnabled();
    byOwner_.Clear();
    byPartner_.Clear();
    byCell_.Clear();
    ports_.RemoveAll();
}

int TDbInterfaceRecord::End() const {
    return ports_.GetCount();
}

bool TDbInterfaceRecord::GetNext(int& index, TInterface& port) const {
    if (index >= End()) return false;
    port.CopyFrom(*ports_.GetAt(index++));
    return true;
}

int TDbInterfaceRecord::GetObjInterfaceCount(AcDbObjectId owner) const {
    return static_cast<int>(byOwner_.Count(owner));
}

bool TDbInterfaceRecord::Find(AcDbObjectId owner) const {
    return byOwner_.First(owner) != nullptr;
}

bool TDbInterfaceRecord::Find(AcDbObjectId owner, TInterface& port) const {
    return Assign(byOwner_.First(owner), port);
}

bool TDbInterfaceRecord::Find(AcDbObjectId owner, TInterfaces& ports) const {
    // Walked twice rather than listed first, since a list of them would be made only to be thrown away.
    const auto each = [&](const auto& append) { byOwner_.ForEach(owner, append); };
    return Append(byOwner_.Count(owner), each, ports);
}

bool TDbInterfaceRecord::Find(AcDbObjectId owner, const AcGePoint3d& at, TInterface& port) const {
    return Assign(byOwner_.First(owner, LiesAt(at)), port);
}

bool TDbInterfaceRecord::HasPorts(AcDbObjectId owner, const TInterfaces& ports) const {
    auto listed = ports.begin();
    bool differs = false;
    byOwner_.First(owner, [&](const StoredPort& port) {
        differs = listed == ports.end() || !IsSameToTheBit(port, *listed);
        if (!differs) ++listed;
        return differs;
    });
    return !differs && listed == ports.end();
}

bool TDbInterfaceRecord::FindJoinedTo(AcDbObjectId partner, TInterfaces& ports) const {
    bool found = false;
    AnyPortJoinedTo(partner, [&](const TInterface& port) {
        ports.append(port);
        found = true;
        return false;
    });
    return found;
}

bool TDbInterfaceRecord::Find(const AcGePoint3d& at, TInterfaces& ports, double) const {
    return Append(InCell(at), ports);
}

bool TDbInterfaceRecord::Find(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& port) const {
    const Ports found = InCell(at);
    if (!found.empty()) Describe(port, at, direction, port.GetOwnerId(), found.front()->GetOwnerId());
    return !found.empty();
}

bool TDbInterfaceRecord::Find(const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId owner,
                              TInterface& port) const {
    const StoredPort* found = byOwner_.First(owner, LiesAlong(at, direction));
    if (found) Describe(port, at, direction, owner, found->GetConnectObject());
    return found != nullptr;
}

bool TDbInterfaceRecord::Find(AcDbObjectId owner, AcDbObjectId partner, const AcGePoint3d& at,
                              const AcGeVector3d& direction) const {
    return byOwner_.First(owner, [&](const TInterface& port) {
        return port.GetConnectObject() == partner && LiesAlong(at, direction)(port);
    }) != nullptr;
}

bool TDbInterfaceRecord::Find(const TInterface& port, int mutual) const {
    if (mutual && port.GetConnectObject().isNull()) return false;
    return std::ranges::any_of(InCell(port.GetPosition()), [&](const StoredPort* other) {
        return IsParallel(*other, port.GetOutDir()) && other->GetConnectObject() == port.GetOwnerId() &&
               (!mutual || other->GetOwnerId() == port.GetConnectObject());
    });
}

bool TDbInterfaceRecord::FindOtherSide(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& port,
                                       AcDbObjectId self) const {
    TInterface second;
    return FindOtherSide(at, direction, port, second, self);
}

bool TDbInterfaceRecord::FindOtherSide(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& first,
                                       TInterface& second, AcDbObjectId self) const {
    Ports facing = InCell(at);
    std::erase_if(facing, [&](const StoredPort* port) {
        return port->GetOwnerId() == self || !port->GetOutDir().isCodirectionalTo(-direction, kDirectionTol);
    });
    if (facing.size() > 1) Describe(second, at, direction, self, facing[1]->GetOwnerId());
    if (!facing.empty()) Describe(first, at, direction, self, facing[0]->GetOwnerId());
    return !facing.empty();
}

AcDbObjectIdArray TDbInterfaceRecord::OwnersFacing(const AcGePoint3d& at, const AcGeVector3d& direction,
                                                   AcDbObjectId self) const {
    AcDbObjectIdArray owners;
    for (const StoredPort* port : InCell(at)) {
        if (port->GetOwnerId() != self && port->GetOutDir().isCodirectionalTo(-direction, kDirectionTol)) {
            owners.append(port->GetOwnerId());
        }
    }
    return owners;
}

bool TDbInterfaceRecord::PairFind(const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId owner,
                                  TInterface& port) const {
    if (!Find(at, direction, owner, port) || port.GetConnectObject().isNull()) return false;
    return byOwner_.First(port.GetConnectObject(), [&](const TInterface& other) {
        return LiesAt(at)(other) && IsParallel(other, direction) && other.GetConnectObject() == owner;
    }) != nullptr;
}

bool TDbInterfaceRecord::HasSuperposition(const TDbInterfacesObj* object) const {
    if (!object) return false;
    AcDbObjectIdArray owners;
    for (const TInterface& port : object->Ports()) {
        for (const StoredPort* other : InCell(port.GetPosition())) {
            if (!IsParallel(*other, port.GetOutDir())) continue;
            if (owners.contains(other->GetOwnerId())) return true;
            owners.append(other->GetOwnerId());
        }
    }
    return false;
}

bool TDbInterfaceRecord::FitHeld(const Ports& held, AcDbObjectId owner, const TInterfaces& ports) {
    return held.size() == static_cast<std::size_t>(ports.length()) &&
           std::ranges::all_of(ports, [&](const TInterface& port) { return port.GetOwnerId() == owner; });
}

void TDbInterfaceRecord::Replace(AcDbObjectId owner, const TInterfaces& ports) {
    CheckNotOffering();
    Ports held = byOwner_.All(owner);
    if (!FitHeld(held, owner, ports)) {
        Erase(std::move(held));
        for (const TInterface& port : ports) Add(port);
        return;
    }
    // Nothing held and nothing given: no write, as removing nothing and adding nothing make none.
    if (held.empty()) return;
    // The owner's index keeps its ports in their order. Each is filed last under its partner and its cell in turn,
    // which leaves every index as erasing them all and adding the new ones in that order would, without new ports.
    Refill(held, ports, true);
}

bool TDbInterfaceRecord::Rewrite(AcDbObjectId owner, const TInterfaces& ports) {
    CheckNotOffering();
    // Mostly as many as given, so that the list is made once.
    Ports held;
    held.reserve(static_cast<std::size_t>(ports.length()));
    byOwner_.ForEach(owner, [&](StoredPort& port) { held.push_back(&port); });
    if (!FitHeld(held, owner, ports)) return false;
    if (!held.empty()) Refill(held, ports, false);
    return true;
}

void TDbInterfaceRecord::Refill(const Ports& held, const TInterfaces& ports, bool fileLast) {
    assertWriteEnabled();
    // The partners and cells that the ports leave. Their rings stay while the ports are filed again, so that one that a
    // port leaves empty is there for a later port to go into, and go after where they are left empty.
    std::vector<std::pair<AcDbObjectId, std::optional<PortCell>>> left;
    // The rings that the ports go into anew and the list's room to move them come first, so that where there is no room
    // nothing has changed. A port that keeps its partner or its cell is filed again into a ring that holds it.
    try {
        for (std::size_t index = 0; index < held.size(); ++index) {
            const TInterface& port = ports[static_cast<int>(index)];
            const AcDbObjectId partner = port.GetConnectObject();
            const AcDbObjectId former = held[index]->GetConnectObject();
            if (!partner.isNull() && partner != former) byPartner_.Ring(partner);
            const AcGePoint3d at = port.GetPosition();
            const AcGePoint3d from = held[index]->GetPosition();
            const bool moves = at.x != from.x || at.y != from.y || at.z != from.z;
            const auto fromCell = moves ? PortCell::Of(from) : std::nullopt;
            const auto to = moves ? PortCell::Of(at) : std::nullopt;
            if (to && to != fromCell) byCell_.Ring(*to);
            const AcDbObjectId partnerLeft = partner != former ? former : AcDbObjectId::kNull;
            const auto cellLeft = fromCell != to ? fromCell : std::nullopt;
            if (partnerLeft.isNull() && !cellLeft) continue;
            if (left.empty()) left.reserve(held.size());
            left.emplace_back(partnerLeft, cellLeft);
        }
        if (fileLast) ports_.ReserveMoves(held.size());
    } catch (...) {
        for (const TInterface& port : ports) DropEmptyRings(port);
        throw;
    }
    for (std::size_t index = 0; index < held.size(); ++index) {
        const TInterface& port = ports[static_cast<int>(index)];
        if (fileLast) {
            Reenter(*held[index], port);
        } else {
            WriteInPlace(*held[index], port);
        }
    }
    for (const auto& [partner, cell] : left) {
        if (!partner.isNull()) byPartner_.DropEmpty(partner);
        if (cell) byCell_.DropEmpty(*cell);
    }
}

std::vector<std::uint64_t> TDbInterfaceRecord::OrderOf(AcDbObjectId owner) const {
    std::vector<std::uint64_t> orders;
    byOwner_.ForEach(owner, [&](const StoredPort& port) { orders.push_back(port.order); });
    return orders;
}

bool TDbInterfaceRecord::PutInOrder(AcDbObjectId owner, const std::vector<std::uint64_t>& orders) {
    CheckNotOffering();
    const Ports ports = byOwner_.All(owner);
    if (ports.size() != orders.size()) return false;
    if (std::ranges::equal(ports, orders, {}, &StoredPort::order)) return true;
    assertWriteEnabled();
    // The rings hold the other ports in the order of their keys. All of the owner's ports are taken out of them before
    // any is filed again, since filing one by its key reads the order of those that it passes. None is made or dropped.
    const auto each = [&](auto file) {
        for (StoredPort* port : ports) {
            file(byOwner_, owner, *port);
            if (!port->GetConnectObject().isNull()) file(byPartner_, port->GetConnectObject(), *port);
            if (const auto cell = PortCell::Of(port->GetPosition())) file(byCell_, *cell, *port);
        }
    };
    each([](auto& index, const auto& key, StoredPort& port) { index.TakeOut(key, port); });
    for (std::size_t index = 0; index < ports.size(); ++index) ports[index]->order = orders[index];
    each([](auto& index, const auto& key, StoredPort& port) { index.PutBack(key, port); });
    ports_.MarkKeysChanged();
    return true;
}

bool TDbInterfaceRecord::Remove(AcDbObjectId owner) {
    CheckNotOffering();
    Erase(byOwner_.All(owner));
    return true;
}

bool TDbInterfaceRecord::Remove(AcDbObjectId owner, AcDbObjectId partner) {
    CheckNotOffering();
    Erase(byOwner_.All(owner, IsJoinedTo(partner)));
    return true;
}

bool TDbInterfaceRecord::ResetConnect(AcDbObjectId partner) {
    CheckNotOffering();
    const Ports joined = byPartner_.All(partner);
    for (StoredPort* port : joined) Join(*port, AcDbObjectId::kNull);
    return !joined.empty();
}

bool TDbInterfaceRecord::TransformBy(AcDbObjectId owner, const AcGeMatrix3d& transform) {
    CheckNotOffering();
    Transform(byOwner_.All(owner), transform);
    return Find(owner);
}

bool TDbInterfaceRecord::TransformBy(AcDbObjectId owner, const AcGePoint3d& at, const AcGeMatrix3d& transform) {
    CheckNotOffering();
    const bool cellHeldAny = !InCell(at).empty();
    Transform(byOwner_.All(owner, [&](const TInterface& port) { return port.GetPosition().isEqualTo(at); }), transform);
    return cellHeldAny;
}

bool TDbInterfaceRecord::Update(AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId partner) {
    CheckNotOffering();
    StoredPort* port = FirstAt(owner, at);
    if (port) Join(*port, partner);
    return port != nullptr;
}

bool TDbInterfaceRecord::Update(AcDbObjectId owner, const AcGePoint3d&, AcDbObjectId firstPartner,
                                AcDbObjectId secondPartner) {
    CheckNotOffering();
    const Ports ports = byOwner_.All(owner);
    if (!ports.empty()) Join(*ports[0], firstPartner);
    if (ports.size() > 1) Join(*ports[1], secondPartner);
    return !ports.empty();
}

bool TDbInterfaceRecord::Update(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to) {
    CheckNotOffering();
    const Ports ports = byOwner_.All(owner, LiesAt(from));
    for (StoredPort* port : ports) Place(*port, to);
    return !ports.empty();
}

bool TDbInterfaceRecord::Update(AcDbObjectId owner, const AcGePoint3d& at, const AcGeVector3d& outDir) {
    CheckNotOffering();
    assertWriteEnabled();
    const Ports ports = byOwner_.All(owner, LiesAt(at));
    for (StoredPort* port : ports) port->SetOutDir(outDir);
    return !ports.empty();
}

bool TDbInterfaceRecord::Update(const TInterface& port) {
    CheckNotOffering();
    StoredPort* stored = byOwner_.First(port.GetOwnerId(), IsJoinedTo(port.GetConnectObject()));
    if (!stored) return false;
    Place(*stored, port.GetPosition());
    stored->CopyFrom(port);
    return true;
}

bool TDbInterfaceRecord::Update(AcDbObjectId oldId, AcDbObjectId newId) {
    CheckNotOffering();
    assertWriteEnabled();
    // Filing each port last under its own id again, as under any new one, would leave every ring as it is.
    if (oldId == newId) return true;
    const Ports owned = byOwner_.All(oldId);
    const Ports joined = byPartner_.All(oldId);
    // The lists and the new id's rings come first, so that where there is no room nothing has changed; the joins then
    // find their partner's ring made.
    StoredPort** const ownerRing = owned.empty() ? nullptr : &byOwner_.Ring(newId);
    try {
        if (!joined.empty() && !newId.isNull()) byPartner_.Ring(newId);
    } catch (...) {
        byOwner_.DropEmpty(newId);
        throw;
    }
    for (StoredPort* port : owned) {
        byOwner_.Erase(oldId, *port);
        port->SetOwnerId(newId);
        byOwner_.FileInOrder(*ownerRing, *port);
    }
    for (StoredPort* port : joined) Join(*port, newId);
    return true;
}

StoredPort* TDbInterfaceRecord::FirstAt(AcDbObjectId owner, const AcGePoint3d& at) const {
    return byOwner_.First(owner, LiesAt(at));
}

TDbInterfaceRecord::Ports TDbInterfaceRecord::InCell(const AcGePoint3d& at) const {
    const auto cell = PortCell::Of(at);
    return cell ? byCell_.All(*cell) : Ports();
}

void TDbInterfaceRecord::Erase(Ports ports) {
    for (StoredPort* port : ports) {
        Join(*port, AcDbObjectId::kNull);
        byOwner_.Erase(port->GetOwnerId(), *port);
        if (const auto cell = PortCell::Of(port->GetPosition())) byCell_.Erase(*cell, *port);
    }
    ports_.RemoveListed(ports);
}

TDbInterfaceRecord::Rings TDbInterfaceRecord::MakeRings(const TInterface& port) {
    Rings rings;
    try {
        rings.owner = &byOwner_.Ring(port.GetOwnerId());
        if (!port.GetConnectObject().isNull()) rings.partner = &byPartner_.Ring(port.GetConnectObject());
        if (const auto cell = PortCell::Of(port.GetPosition())) rings.cell = &byCell_.Ring(*cell);
    } catch (...) {
        DropEmptyRings(port);
        throw;
    }
    return rings;
}

void TDbInterfaceRecord::DropEmptyRings(const TInterface& port) noexcept {
    byOwner_.DropEmpty(port.GetOwnerId());
    if (!port.GetConnectObject().isNull()) byPartner_.DropEmpty(port.GetConnectObject());
    if (const auto cell = PortCell::Of(port.GetPosition())) byCell_.DropEmpty(*cell);
}

void TDbInterfaceRecord::Reenter(StoredPort& stored, const TInterface& port) {
    // The key of a new port: last everywhere.
    stored.order = nextOrder_++;
    const AcDbObjectId former = stored.GetConnectObject();
    const AcDbObjectId partner = port.GetConnectObject();
    if (former == partner && !partner.isNull()) {
        byPartner_.Refile(partner, stored);
    } else {
        if (!former.isNull()) byPartner_.TakeOut(former, stored);
        if (!partner.isNull()) byPartner_.Insert(partner, stored);
    }
    const auto from = PortCell::Of(stored.GetPosition());
    const auto to = PortCell::Of(port.GetPosition());
    if (from && from == to) {
        byCell_.Refile(*from, stored);
    } else {
        if (from) byCell_.TakeOut(*from, stored);
        if (to) byCell_.Insert(*to, stored);
    }
    // As a new port would be made: a copy, its mid point with it.
    stored.CopyFrom(port);
    stored.SetMidPoint(port.GetMidPoint());
    ports_.MoveToEnd(stored);
}

void TDbInterfaceRecord::WriteInPlace(StoredPort& stored, const TInterface& port) {
    // The port keeps its key, and so its place in the list and under a partner or a cell that it keeps.
    const AcDbObjectId former = stored.GetConnectObject();
    const AcDbObjectId partner = port.GetConnectObject();
    if (former != partner) {
        if (!former.isNull()) byPartner_.TakeOut(former, stored);
        if (!partner.isNull()) byPartner_.PutBack(partner, stored);
    }
    const auto from = PortCell::Of(stored.GetPosition());
    const auto to = PortCell::Of(port.GetPosition());
    if (from != to) {
        if (from) byCell_.TakeOut(*from, stored);
        if (to) byCell_.PutBack(*to, stored);
    }
    stored.CopyFrom(port);
    stored.SetMidPoint(port.GetMidPoint());
}

void TDbInterfaceRecord::Place(StoredPort& port, const AcGePoint3d& at) {
    assertWriteEnabled();
    const auto from = PortCell::Of(port.GetPosition());
    const auto to = PortCell::Of(at);
    // The new cell's ring comes first, so that where there is no room the port is left where it was and filed there.
    StoredPort** const ring = to && to != from ? &byCell_.Ring(*to) : nullptr;
    port.SetPosition(at);
    if (from == to) return;
    if (from) byCell_.Erase(*from, port);
    if (ring) byCell_.FileInOrder(*ring, port);
}

void TDbInterfaceRecord::Join(StoredPort& port, AcDbObjectId partner) {
    assertWriteEnabled();
    const AcDbObjectId former = port.GetConnectObject();
    // Taking the port off and filing it again would leave it where its key has it already.
    if (former == partner) return;
    // The partner's ring comes first: where there is no room for it, the port is left joined and filed as it was,
    // never naming a partner that it is not filed under.
    StoredPort** const ring = partner.isNull() ? nullptr : &byPartner_.Ring(partner);
    if (!former.isNull()) byPartner_.Erase(former, port);
    port.SetConnectObject(partner);
    if (ring) byPartner_.FileInOrder(*ring, port);
}

void TDbInterfaceRecord::Transform(const Ports& ports, const AcGeMatrix3d& transform) {
    for (StoredPort* port : ports) {
        Place(*port, transform * port->GetPosition());
        port->GetOutDir().transformBy(transform);
    }
}

Acad::ErrorStatus TDbInterfaceRecord::close() {
    return workingCopy_ ? Acad::eOk : AcDbObject::close();
}

Acad::ErrorStatus TDbInterfaceRecord::upgradeOpen() {
    return workingCopy_ ? Acad::eOk : AcDbObject::upgradeOpen();
}

Acad::ErrorStatus TDbInterfaceRecord::downgradeOpen() {
    return workingCopy_ ? Acad::eOk : AcDbObject::downgradeOpen();
}

void TDbInterfaceRecord::disableUndoRecording(bool disable) {
    if (!workingCopy_) AcDbObject::disableUndoRecording(disable);
}

Acad::ErrorStatus TDbInterfaceRecord::dwgInFields(AcDbDwgFiler* filer) {
    CheckNotOffering();
    assertWriteEnabled();
    const Acad::ErrorStatus status = ReadDwgLevel(AcDbObject::dwgInFields(filer), filer, className(), kVersion);
    if (status != Acad::eOk) return status;

    RemoveAll();
    return ReadCounted(filer, [&] {
        TInterface port;
        AcDbObjectId partner;
        AcDbObjectId owner;
        filer->readPoint3d(&port.GetPosition());
        filer->readPoint3d(&port.GetMidPoint());
        filer->readVector3d(&port.GetOutDir());
        filer->readSoftPointerId(&partner);
        filer->readSoftPointerId(&owner);
        port.SetConnectObject(partner);
        port.SetOwnerId(owner);
        if (filer->filerStatus() == Acad::eOk) Add(port);
    });
}

Acad::ErrorStatus TDbInterfaceRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    const Acad::ErrorStatus status = WriteDwgLevel(AcDbObject::dwgOutFields(filer), filer, kVersion);
    if (status != Acad::eOk) return status;

    filer->writeInt32(End());
    for (int index = 0; index < End(); ++index) {
        const TInterface& port = *ports_.GetAt(index);
        filer->writePoint3d(port.GetPosition());
        filer->writePoint3d(port.GetMidPoint());
        filer->writeVector3d(port.GetOutDir());
        filer->writeSoftPointerId(port.GetConnectObject());
        filer->writeSoftPointerId(port.GetOwnerId());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus TDbInterfaceRecord::dxfInFields(AcDbDxfFiler* filer) {
    CheckNotOffering();
    assertWriteEnabled();
    return ReadDxfLevel(AcDbObject::dxfInFields(filer), filer, className(), kVersion);
}

Acad::ErrorStatus TDbInterfaceRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfLevel(AcDbObject::dxfOutFields(filer), filer, className(), kVersion);
}
