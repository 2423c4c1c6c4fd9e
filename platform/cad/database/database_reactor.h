// Listeners to a drawing's objects, and to drawings as they come and go.
#pragma once

class AcDbDatabase;
class AcDbObject;

/// Nothing is sent while a file loads. The object is open during the call, and may be upgraded.
class AcDbDatabaseReactor {
public:
    virtual ~AcDbDatabaseReactor() = default;

    /// When a new object is first closed.
    virtual void objectAppended(const AcDbDatabase*, const AcDbObject*) {}
    /// When redo brings back an object whose appending was undone.
    virtual void objectReAppended(const AcDbDatabase*, const AcDbObject*) {}
    /// When a changed object is closed or downgraded, and when undo or redo has restored it.
    virtual void objectModified(const AcDbDatabase*, const AcDbObject*) {}
    /// Also when undo or redo erases an object or brings it back, and when its appending is undone.
    virtual void objectErased(const AcDbDatabase*, const AcDbObject*, bool /*erased*/) {}
    /// Before the drawing is destroyed.
    virtual void goodbye(const AcDbDatabase*) {}
};

class AcDbHostReactor {
public:
    virtual ~AcDbHostReactor() = default;

    /// For a drawing from a file, once it has loaded.
    virtual void databaseConstructed(AcDbDatabase*) {}
    virtual void databaseToBeDestroyed(AcDbDatabase*) {}
};
