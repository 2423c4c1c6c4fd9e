// How sibling modules take part in keeping a drawing connected.
#pragma once

#include "core/export.h"

class AcDbDatabase;
class TDbInterfacesObj;
class TInterface;
class TInterfaceModifyMsg;

/// A sibling module's hook into the end-of-command work. It is registered by `MakeSureDbHasAssocReactor` and stays
/// registered until it is destroyed.
class PIPEBASE_API TToolKitBase {
public:
    TToolKitBase() = default;
    TToolKitBase(const TToolKitBase&) = default;
    TToolKitBase& operator=(const TToolKitBase&) = default;
    virtual ~TToolKitBase();

    /// Asked of the tool kit registered last, for each port that an edit leaves free. The object is open for write.
    virtual int TrytoAddTeeOnInterface(TDbInterfacesObj* /*object*/, TInterface& /*port*/) { return 0; }
    /// Receives every `TDb::kOperToolKit` message. Messages written meanwhile are dropped.
    virtual int DispatchInterfaceMsgOut(const TInterfaceModifyMsg& /*message*/) { return 0; }

    /// Joins an open object as if it had just been appended.
    void SetInterfaceRelation(AcDbDatabase* database, TDbInterfacesObj* object);
};

/// Gives the drawing a stored connection record if it has none, has objects joined as they enter it, and registers
/// the tool kit, if one is given.
PIPEBASE_API void MakeSureDbHasAssocReactor(AcDbDatabase* database, TToolKitBase* toolKit = nullptr);

/// Passes the queued changes on now, as the end of the named command would.
PIPEBASE_API void PipeBaseCommandEndedUser(const wchar_t* command);

class PIPEBASE_API TMakeObjAssocManager {
public:
    TMakeObjAssocManager() = default;
    TMakeObjAssocManager(const TMakeObjAssocManager&) = default;
    TMakeObjAssocManager& operator=(const TMakeObjAssocManager&) = default;
    virtual ~TMakeObjAssocManager() = default;

    /// Enters the ports of an object that is open for write afresh, and joins each to a port that faces it. Where a
    /// port no longer meets its partner, both let each other go at that port, in the record and in their keys.
    /// Answers whether the last port was joined; a drawing without a working record always answers 1.
    int RepairInterfaceRelation(AcDbDatabase* database, TDbInterfacesObj* object);
};
