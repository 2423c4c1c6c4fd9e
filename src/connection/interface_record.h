// A drawing's connection record: a copy of every port of every connectable object in it.
//
// It answers which ports an object owns, which are joined to it and which lie at a place, each in constant time, and
// always in the record's order, which its list, every index and a save share: the order in which the ports were
// entered, but where undo has put ports back where they stood. "At a place" means in the same `PortCell`, so two ports
// a hair apart can miss each other across a cell border. Directions are parallel, in either sense, within 0.001. A
// search that finds nothing leaves its outputs alone. Reach the record through `WorkingRecord`.
#pragma once

#include "cad/database/object.h"
#include "connection/interface.h"
#include "connection/interface_list.h"
#include "core/export.h"
#include "system/on_leaving.h"

class TDbInterfacesObj;

/// How far from the place it is given a search that also gives a direction reaches: such a search can afford to be
/// lenient about the place. Ports of one owner at least this far apart are each found alone.
inline constexpr double kPortReach = 0.1;

/// An owner's entry nearer than this to the place that a search or an update by place is given lies there.
inline constexpr double kSamePlace = 0.001;

/// Whether a port lies at the place, as a search or an update by place takes it.
inline auto LiesAt(const AcGePoint3d& at) {
    return [at](const TInterface& port) { return port.GetPosition().distanceTo(at) < kSamePlace; };
}

/// Whether the record checks, at a cost, that nothing changes it while a port is offered. The checked builds (debug and
/// sanitize, which also turn on the standard library's assertions) do; a release build takes it on trust.
#if defined(_GLIBCXX_ASSERTIONS)
inline constexpr bool kCheckOffers = true;
#else
inline constexpr bool kCheckOffers = false;
#endif

/// Whether the port lies at `position`, faces `direction` and is joined to `partner`, each coordinate equal by `==`
/// (a minus zero as zero), not within a tolerance.
inline bool IsSo(const TInterface& port, const AcGePoint3d& position, const AcGeVector3d& direction,
                 AcDbObjectId partner) {
    const auto same = [](const AcGeVector3d& u, const AcGeVector3d& v) {
        return u.x == v.x && u.y == v.y && u.z == v.z;
    };
    return same(port.GetPosition().asVector(), position.asVector()) && same(port.GetOutDir(), direction) &&
           port.GetConnectObject() == partner;
}

/// Whether two ports lie at the same place, face the same way and are joined to the same partner, as `IsSo` compares.
inline bool IsSameToTheBit(const TInterface& a, const TInterface& b) {
    return IsSo(a, b.GetPosition(), b.GetOutDir(), b.GetConnectObject());
}

class PIPEBASE_API TDbInterfaceRecord : public AcDbObject {
public:
    RX_DECLARE_CLASS(TDbInterfaceRecord);

    bool Add(const TInterface& port);
    /// Takes the other record's ports in place of its own, less their sizes, descriptions, types and rules.
    void CopyFrom(const TDbInterfaceRecord& other);
    /// Takes the other record's ports whole in place of its own, and leaves the other empty. No port is copied.
    void TakeFrom(TDbInterfaceRecord& other);
    void RemoveAll();

    int Begin() const { return 0; }
    int End() const;
    /// Assigns the port at `index` and steps on; false at the end.
    bool GetNext(int& index, TInterface& port) const;
    int GetObjInterfaceCount(AcDbObjectId owner) const;
    /// Hands each owner to `visit` once, in the order of its first port, without copying a port. `visit` may not change
    /// the record, itself or through anything that it calls.
    template <class Visit>
    void ForEachOwner(Visit visit) const {
        for (int index = Begin(); index < End(); ++index) {
            const StoredPort* port = ports_.GetAt(index);
            if (byOwner_.First(port->GetOwnerId()) == port) visit(port->GetOwnerId());
        }
    }

    bool Find(AcDbObjectId owner) const;
    /// The owner's first port.
    bool Find(AcDbObjectId owner, TInterface& port) const;
    /// Appends the owner's ports and answers whether the list now holds any.
    bool Find(AcDbObjectId owner, TInterfaces& ports) const;
    /// The owner's port within 0.001 of `at`.
    bool Find(AcDbObjectId owner, const AcGePoint3d& at, TInterface& port) const;
    /// Whether the owner's ports are the listed ones: as many, in the same order, each at the same place, facing the
    /// same way and joined to the same partner, as `IsSameToTheBit` compares.
    bool HasPorts(AcDbObjectId owner, const TInterfaces& ports) const;
    /// Hands the owner's ports to `stop` in order, without copying them, until it answers true, and answers whether it
    /// did. `stop` may not change the record, itself or through anything that it calls.
    template <class Stop>
    bool AnyPortOf(AcDbObjectId owner, Stop stop) const {
        return byOwner_.First(owner, [&](const StoredPort& port) {
            return stop(static_cast<const TInterface&>(port));
        }) != nullptr;
    }
    /// Appends the ports of other owners that are joined to `partner`, and answers whether there were any.
    bool FindJoinedTo(AcDbObjectId partner, TInterfaces& ports) const;
    /// Hands the ports of other owners that are joined to `partner` to `stop`, as `AnyPortOf` hands an owner's.
    template <class Stop>
    bool AnyPortJoinedTo(AcDbObjectId partner, Stop stop) const {
        CheckFiled(partner);
        return byPartner_.First(partner, [&](const StoredPort& port) {
            return port.GetOwnerId() != partner && stop(static_cast<const TInterface&>(port));
        }) != nullptr;
    }
    /// Appends the ports in the cell of `at` and answers whether the list now holds any. The number is ignored.
    bool Find(const AcGePoint3d& at, TInterfaces& ports, double = 0) const;
    /// Describes a port at `at` joined to the owner of the cell's first port, whichever way that faces.
    bool Find(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& port) const;
    /// Describes the owner's parallel port within 0.1 of `at`, with whatever is joined there.
    bool Find(const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId owner, TInterface& port) const;
    /// Whether the owner has a parallel port within 0.1 of `at` that is joined to `partner`.
    bool Find(AcDbObjectId owner, AcDbObjectId partner, const AcGePoint3d& at, const AcGeVector3d& direction) const;
    /// Whether a parallel port in the cell is joined to the port's owner; if `mutual`, the port must name its owner
    /// too.
    bool Find(const TInterface& port, int mutual) const;

    /// Describes a port of `self` at `at` joined to the first other owner whose port there faces `direction`.
    bool FindOtherSide(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& port, AcDbObjectId self) const;
    /// The same for the first two.
    bool FindOtherSide(const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& first, TInterface& second,
                       AcDbObjectId self) const;
    /// Every other owner whose port in the cell of `at` faces `direction`, in the order that `FindOtherSide` takes
    /// them.
    AcDbObjectIdArray OwnersFacing(const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId self) const;
    /// Whether the owner's port at `at` and its partner's name each other. The owner's is described even when not.
    bool PairFind(const AcGePoint3d& at, const AcGeVector3d& direction, AcDbObjectId owner, TInterface& port) const;
    /// Whether one owner has ports on two of the object's, and so lies on top of it. For an object not yet entered.
    bool HasSuperposition(const TDbInterfacesObj* object) const;

    /// Gives the owner these ports in place of its own, listed and indexed as `Remove` and then `Add` of each in turn
    /// would leave them: last in the list and under each of their keys, in their order. Where they are as many as the
    /// owner holds and all its own, they are written into the ports that it holds; else removed and added so.
    void Replace(AcDbObjectId owner, const TInterfaces& ports);
    /// Gives the owner these ports in place of its own, each written into the port that it holds at that index, which
    /// keeps its key and so its place in the list and in every index, and answers true; where they are not as many as
    /// it holds or not all its own, answers false and changes nothing. Owners whose ports lie last in the record, in
    /// their order, each given its ports so in that order, leave the list and every index as `Replace` of each in turn
    /// would, with smaller keys.
    bool Rewrite(AcDbObjectId owner, const TInterfaces& ports);
    /// The keys that order the owner's ports among all the record's, in the order of its ports. A port takes a key
    /// greater than any other's as it is entered, or entered again by `Replace`.
    std::vector<std::uint64_t> OrderOf(AcDbObjectId owner) const;
    /// Hands the owner's ports to `visit` in order, each with its key as `OrderOf` answers it, without copying them.
    /// `visit` may not change the record, itself or through anything that it calls.
    template <class Visit>
    void ForEachPortOf(AcDbObjectId owner, Visit visit) const {
        byOwner_.ForEach(owner,
                         [&](const StoredPort& port) { visit(static_cast<const TInterface&>(port), port.order); });
    }
    /// Gives the owner's ports, in their order, these keys, as `OrderOf` answered them, and lists and indexes every
    /// port in the order of the keys, as undo puts them back where they were. Answers false, changing nothing, where
    /// the owner holds another number of ports.
    bool PutInOrder(AcDbObjectId owner, const std::vector<std::uint64_t>& orders);
    bool Remove(AcDbObjectId owner);
    /// Removes only the owner's ports that are joined to `partner`.
    bool Remove(AcDbObjectId owner, AcDbObjectId partner);
    /// Frees every port that is joined to `partner` and answers whether there was one.
    bool ResetConnect(AcDbObjectId partner);

    /// Answers whether the owner has any port.
    bool TransformBy(AcDbObjectId owner, const AcGeMatrix3d& transform);
    /// Only the owner's ports at `at`. Answers whether the cell held any port, whoever's.
    bool TransformBy(AcDbObjectId owner, const AcGePoint3d& at, const AcGeMatrix3d& transform);

    /// Joins the owner's first port within 0.001 of `at`.
    bool Update(AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId partner);
    /// Answers what `ask` answers while the owner's first port within 0.001 of `at` is joined to `partner`, and leaves
    /// the record as it was before the offer however the question ends, a throw included. A pass that offers partners
    /// to ports entered free asks so. The port is not filed again meanwhile: it stays filed under the partner that it
    /// had, or under none, which only `FindJoinedTo` reads. `ask` may read the record but neither change it nor ask
    /// `FindJoinedTo` for the partner offered or for the one that the port had; checked builds stop the host where it
    /// does.
    template <class Ask>
    bool WhileOffered(AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId partner, Ask ask);
    /// Joins the owner's first two ports, wherever they are.
    bool Update(AcDbObjectId owner, const AcGePoint3d&, AcDbObjectId firstPartner, AcDbObjectId secondPartner);
    /// These move, or turn, every port of the owner within 0.001 of the point.
    bool Update(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to);
    bool Update(AcDbObjectId owner, const AcGePoint3d& at, const AcGeVector3d& outDir);
    /// Assigns the port to its owner's first one that has the same partner.
    bool Update(const TInterface& port);
    /// Puts one object in another's place, as owner and as partner.
    bool Update(AcDbObjectId oldId, AcDbObjectId newId);

    /// A working copy is in no database. Callers may close, upgrade and downgrade it by habit, to no effect.
    void MarkAsWorkingCopy() { workingCopy_ = true; }
    Acad::ErrorStatus close();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    void disableUndoRecording(bool disable);

    /// Sizes, descriptions, types and rules are not filed, and no ports at all are in DXF.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    using Ports = std::vector<StoredPort*>;

    /// Whether the ports are as many as the owner holds (`held`, in their order) and all its own, so that each can be
    /// written into the held port of its index: what `Replace` and `Rewrite` both ask first.
    static bool FitHeld(const Ports& held, AcDbObjectId owner, const TInterfaces& ports);

    Ports InCell(const AcGePoint3d& at) const;
    /// The owner's first port within 0.001 of `at`, or null.
    StoredPort* FirstAt(AcDbObjectId owner, const AcGePoint3d& at) const;
    void Erase(Ports ports);
    /// The rings that a port goes into, under its owner, its partner and its cell; null where it goes into none.
    struct Rings {
        StoredPort** owner = nullptr;
        StoredPort** partner = nullptr;
        StoredPort** cell = nullptr;
    };
    /// Makes the port's rings, which is all that filing it may fail at, so that it can be filed after without failing.
    /// Where one cannot be made, those made empty for it go again.
    Rings MakeRings(const TInterface& port);
    /// Drops the port's rings that are empty: only those made for it and not filed into, since no other is.
    void DropEmptyRings(const TInterface& port) noexcept;
    /// Gives a stored port another's fields, and files it where erasing it and adding the other would file that.
    /// It cannot fail once the rings that the other goes into anew are made and the list has room to move one port:
    /// the rings that the stored port leaves are kept where it leaves them empty, for another port's `Reenter` to go
    /// into, and the caller drops those still empty (`DropEmpty`) once every port is filed again.
    void Reenter(StoredPort& stored, const TInterface& port);
    /// Gives a stored port another's fields where it stands, and files it under the other's partner and cell by its own
    /// key. It cannot fail once the rings that the other goes into anew are made, and leaves the rings as `Reenter`
    /// does.
    void WriteInPlace(StoredPort& stored, const TInterface& port);
    /// Gives each held port the port of its index, filed last everywhere (`Reenter`) or where it stands
    /// (`WriteInPlace`), once the rings that they go into are made; where one cannot be made, nothing has changed.
    void Refill(const Ports& held, const TInterfaces& ports, bool fileLast);
    // A port's position and partner are index keys, so they change through these alone.
    void Place(StoredPort& port, const AcGePoint3d& at);
    void Join(StoredPort& port, AcDbObjectId partner);
    void Transform(const Ports& ports, const AcGeMatrix3d& transform);

    /// In checked builds, every writer starts here.
    void CheckNotOffering() const {
        if constexpr (kCheckOffers) {
            if (offer_.Offering()) acrx_abort(L"The connection record was changed while it offered a partner");
        }
    }
    /// In checked builds, a read of the ports filed under a partner starts here.
    void CheckFiled(AcDbObjectId partner) const {
        if constexpr (kCheckOffers) {
            if (offer_.Misfiles(partner)) {
                acrx_abort(
                    L"The ports joined to a partner were read while an offered port was not filed as it was named");
            }
        }
    }

    TInterfaceList ports_;
    PortIndex<AcDbObjectId, &StoredPort::nextOfOwner> byOwner_;
    PortIndex<AcDbObjectId, &StoredPort::nextOfPartner> byPartner_;
    PortIndex<PortCell, &StoredPort::nextInCell, PortCell::Hash> byCell_;
    bool workingCopy_ = false;
    /// The key that the next port entered takes.
    std::uint64_t nextOrder_ = 0;
    /// What a checked build keeps of an offer: whether one is asking, and, where its port names a partner other than
    /// the one that it is filed under, both of them.
    class OfferMark {
    public:
        void Set(bool offering, AcDbObjectId named = {}, AcDbObjectId filed = {}) {
            offering_ = offering;
            named_ = named;
            filed_ = filed;
        }
        bool Offering() const { return offering_; }
        /// Whether the ports filed under the partner differ from those that name it.
        bool Misfiles(AcDbObjectId partner) const {
            return !partner.isNull() && (partner == named_ || partner == filed_);
        }

    private:
        bool offering_ = false;
        AcDbObjectId named_;
        AcDbObjectId filed_;
    };
    /// Kept in every build, checked or not, so that the record has one layout for every module built against this
    /// header; only a checked build writes or reads it.
    OfferMark offer_;
};

/// Gives owners their ports one after another as `Replace` of each in turn would leave the record, for owners whose
/// ports lie last in it, in the order in which they are given theirs: each is written where it stands (`Rewrite`) while
/// it holds as many ports as given, since entering them last in that order would leave that order; from the first
/// that holds another number on, each goes last again (`Replace`). `PassOver` makes every owner given after it go
/// last, whatever it holds: what serves owners whose entries may no longer lie in the order given, as those written
/// in place out of turn, and an owner that is skipped. For owners that do lie last in order it changes nothing, since
/// writing them in place leaves that order too; an owner skipped keeps its ports where they lie.
class ReplacingInTurn {
public:
    void Give(TDbInterfaceRecord& record, AcDbObjectId owner, const TInterfaces& ports) {
        if (inPlace_) inPlace_ = record.Rewrite(owner, ports);
        if (!inPlace_) record.Replace(owner, ports);
    }
    void PassOver() { inPlace_ = false; }

private:
    bool inPlace_ = true;
};

template <class Ask>
bool TDbInterfaceRecord::WhileOffered(AcDbObjectId owner, const AcGePoint3d& at, AcDbObjectId partner, Ask ask) {
    CheckNotOffering();
    StoredPort* const port = FirstAt(owner, at);
    const AcDbObjectId filed = port ? port->GetConnectObject() : AcDbObjectId::kNull;
    const bool renamed = port && filed != partner;
    if (port) assertWriteEnabled();
    // Only the name changes: the port stays filed where it was, and names that partner, or none, again on every way
    // out, with nothing to make or drop.
    if (renamed) port->SetConnectObject(partner);
    const OnLeaving restoring{[&] {
        if constexpr (kCheckOffers) offer_.Set(false);
        if (renamed) port->SetConnectObject(filed);
    }};
    if constexpr (kCheckOffers) {
        offer_.Set(true, renamed ? partner : AcDbObjectId::kNull, renamed ? filed : AcDbObjectId::kNull);
    }
    return ask();
}
