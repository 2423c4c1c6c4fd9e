// Builds a drawing from a file: objects under given handles, without undo records or notifications.
//
// The drawing starts with its four tables and its named-object dictionary, all empty and without handles. Its objects
// are closed throughout, yet writable. For each object of the file: `attach`, then let it read its fields, then
// `place`. A reader that wants objects to find each other while they read attaches them all first.
#pragma once

#include <memory>

#include "cad/database/database.h"

class AcDbLoader {
public:
    AcDbLoader();

    AcDbDatabase& database() { return *database_; }

    /// The id that the object with this handle has or will have; null for 0. It stays invalid if no such object comes.
    AcDbObjectId idOf(AcDbHandle handle);

    /// Gives the file's handle to an object that has none: a table, the root dictionary, or a record made by name.
    /// Answers the object, or null when the handle has been given out or asked for before.
    AcDbObject* bind(AcDbObjectId id, AcDbHandle handle);
    /// Makes an object resident and answers it; null when the handle is taken. With handle 0 it gets one at the end.
    AcDbObject* attach(std::unique_ptr<AcDbObject> object, AcDbHandle handle);
    /// Puts another object, such as a proxy, in the stead of one that is attached but not placed, and answers it.
    AcDbObject* replace(AcDbObjectId id, std::unique_ptr<AcDbObject> object);
    /// Enters an attached object in its owner, which must have been placed; this sets the database order. An entity
    /// needs a block, a record its table and a name that is free there; other objects may have any owner.
    Acad::ErrorStatus place(AcDbObjectId id, AcDbObjectId ownerId);

    /// Drops the objects that were never placed, adds the standard records that are missing, and hands the drawing
    /// over. New handles start at `handseed` or above the highest one seen.
    std::unique_ptr<AcDbDatabase> finish(AcDbHandle handseed = 0);

private:
    std::unique_ptr<AcDbDatabase> database_;
};
