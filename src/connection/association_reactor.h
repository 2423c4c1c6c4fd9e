// Joins connectable objects as they enter a drawing, and notes those that a command, undo or redo changes.
#pragma once

#include "cad/database/database_reactor.h"

/// There is one, for as long as the module is loaded. It has no state of its own.
class TDbMakeObjAssocReactor : public AcDbDatabaseReactor {
public:
    /// Watches every open drawing.
    TDbMakeObjAssocReactor();
    ~TDbMakeObjAssocReactor() override;

    /// Null while the module is not initialised.
    static TDbMakeObjAssocReactor* Instance();

    void objectAppended(const AcDbDatabase* database, const AcDbObject* object) override;
    void objectReAppended(const AcDbDatabase* database, const AcDbObject* object) override;
    void objectModified(const AcDbDatabase* database, const AcDbObject* object) override;
    void objectErased(const AcDbDatabase* database, const AcDbObject* object, bool erased) override;
    void goodbye(const AcDbDatabase* database) override;
};

/// Harmless without a reactor or a drawing, and when repeated.
void AttachAssocReactor(const AcDbDatabase* database);
void DetachAssocReactor(const AcDbDatabase* database);

/// Keeps the connection system from hearing of its own changes to a drawing for a scope.
class AssocReactorPause {
public:
    explicit AssocReactorPause(const AcDbDatabase* database) : database_(database) { DetachAssocReactor(database_); }
    AssocReactorPause(const AssocReactorPause&) = delete;
    AssocReactorPause& operator=(const AssocReactorPause&) = delete;
    ~AssocReactorPause() { AttachAssocReactor(database_); }

private:
    const AcDbDatabase* database_;
};
