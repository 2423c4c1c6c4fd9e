// Making joints, and keeping the connection record true to the objects.
//
// A joint is known in three places: to each of the two objects, and to the record. Objects passed by reference are
// open, in either mode, and work on the record of their own drawing.
#pragma once

#include <vector>

#include "cad/database/object_id.h"
#include "connection/id_set.h"

class AcDbDwgFiler;
class HeldPorts;
class ReplacingInTurn;
class TDbInterfaceRecord;
class TDbInterfacesObj;
class TInterface;
class TInterfaces;

bool IsInModelSpace(const TDbInterfacesObj& object);
/// A copy that still lies on its original, and so must not be joined yet.
bool IsFreshClone(const TDbInterfacesObj& object);

/// Joins a port to the first port of another object that faces it, and answers that object; null when there is none.
/// A port holds one partner: whatever either of the two was joined to at that place lets it go. A port among `held`
/// is not taken.
AcDbObjectId JoinFacingPort(TDbInterfacesObj& object, const TInterface& port, const HeldPorts* held = nullptr);

/// Enters an object that is new to its drawing: each port is joined or recorded as free, and its covers are due. A port
/// among `held` keeps its joint and takes no other.
void EnterAndJoin(TDbInterfacesObj& object, const HeldPorts* held = nullptr);

/// The ports as the record takes them: each the object's own, naming its partner where that is present, else none.
TInterfaces AsPresent(const TDbInterfacesObj& object, TInterfaces ports);

/// Replaces an object's entries by its present ports, each joined to whatever living object it names.
void EnterAsItIs(const TDbInterfacesObj& object);
/// The same, as the next object of a turn (`ReplacingInTurn`), which writes the ports where the entries stand while the
/// objects hold as many as they have ports.
void EnterAsItIs(const TDbInterfacesObj& object, ReplacingInTurn& turn);
/// The same, written where the object's entries stand (`TDbInterfaceRecord::Rewrite`), and answers whether they could
/// be: false, with nothing changed, where the object holds another number of entries than it has ports.
bool EnterAsItIsInPlace(const TDbInterfacesObj& object, TDbInterfaceRecord& record);

/// Gives the entries of an object that hands its id over, as BREAK does, to the ports of its successor: a port that
/// lies and faces as one of the object's did keeps its partner, one elsewhere is free, and the neighbours left behind
/// are freed. An object that has no entries keeps none.
void HandEntriesOver(const TDbInterfacesObj& object, const TDbInterfacesObj& successor);

/// Frees the neighbours' entries that name the object at a port where its present entries do not name them back, and
/// has each forget it at that port, or at every port where the neighbour is left with no such entry. For an object
/// whose ports have changed and been entered anew.
void FreeNeighboursLeftBehind(AcDbObjectId id);

/// After `FreeNeighboursLeftBehind`, has the object forget, port by port, each of these former partners that its key
/// at the port names while the two are not joined there on both sides: the entry that names it there, if any, is
/// freed and the key cleared. Joints that the record holds at its other ports stay, but not one held apart that the
/// object's rebuild did not make again, since its ports do not meet: a run joined apart to an elbow and rebuilt after a
/// change of its end alone forgets the elbow at its start, and the elbow forgets it.
void ForgetPartnersLeftBehind(TDbInterfacesObj& object, const AcDbObjectIdArray& formerPartners);

/// Mends the entries of an object that is in the record but whose ports have come, gone, moved or turned unreported.
void ReconcileEntries(AcDbObjectId id);

/// The same, where its entries no longer fit its ports, with the object first filed for undo, with its entries and
/// their places in the record's order as they stand, so that undo gives them back as they were: for an object whose
/// ports changed without its being opened, such as a valve on a block that an edit inside the block changes.
void ReconcileEntriesOfUnchanged(AcDbObjectId id);

/// Takes an object that leaves its drawing out of the record: its entries go, and the neighbours' entries that are
/// joined to it are freed. Its joints are set aside for undo or redo to give back. Answers whether a neighbour was
/// joined to it.
bool RemoveFromRecord(TDbInterfaceRecord& record, AcDbObjectId id);

/// Undo and redo put objects back without telling the record, which goes on holding their ports where they were, and
/// objects look their partners up there. This carries each entry's partner to the present port that the object says
/// it belongs to, so that the object can say again what it is joined to. Neighbours in `restored` are not taken at
/// their word, since their entries may not have been carried yet. Run it for all the objects concerned before
/// `RestoreEntries`.
void CarryEntriesToPorts(AcDbObjectId id, const OrderedIdSet& restored);

/// Where undo gave back with every restored object entries that its ports answer, each at a port of its own and naming
/// a partner that the record's entry of that index names too, puts them in the record where `CarryEntriesToPorts`
/// would, and answers true: entries at the same places, facing the same ways and joined to the same partners, listed
/// and indexed in the same order. Their sizes, types and names are what the ports answered before these entries went
/// in, and may not be carrying's: an object that answers a joined port from the record (a dust hood, an air handling
/// unit) answers it without them once the record joins it. `RestoreEntries` then enters every entry again from the
/// ports. Else answers false, with each object's entries as they were, for `CarryEntriesToPorts`. Run it before
/// `RestoreEntries`.
bool PutBackEntriesAsGivenBack(const OrderedIdSet& restored);

/// Undo keeps an object's entries with its own state, since the record is out of its reach. Reading them back sets them
/// aside for `CarryEntriesToPorts`, which prefers them to any other guess.
void WriteEntriesForUndo(const TDbInterfacesObj& object, AcDbDwgFiler* filer);
void ReadEntriesForUndo(const TDbInterfacesObj& object, AcDbDwgFiler* filer);

/// Lists and indexes the entries of each object that undo or redo gave back in the order that the record held them in
/// then, once the record is final: undo gives the record back as it was, and a save files it so.
void PutEntriesBackInOrder(const AcDbDatabase* drawing = nullptr);

/// Makes the record say what an object and its neighbours say, after undo or redo has restored or removed it.
void RestoreEntries(AcDbObjectId id);

/// Enters what the record lacks of these objects and joins each of their ports to one that faces it. Objects that the
/// record does not know at all, as on opening a file without one, are first joined where two of them name each other,
/// and the ports so joined are not searched from nor taken; nor are those of two such objects once joined where they
/// meet.
void RebuildRelations(const AcDbObjectIdArray& ids);

namespace joints_detail {

/// For an object whose ports have changed unreported, the entry whose joint each port keeps, or -1, given the entries
/// that `taken` has each port take already. Ports and entries are as entered, one for each index.
std::vector<int> EntriesKeptByPorts(const TInterfaces& entries, const TInterfaces& ports, std::vector<int> taken);

}  // namespace joints_detail
