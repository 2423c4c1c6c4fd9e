#pragma once

#include "cad/database/entity.h"

/// Makes an open object writable for a scope, if it can be, and then leaves it as it was.
class WriteAccess {
public:
    explicit WriteAccess(AcDbObject& object)
        : object_(object), upgraded_(!object.isWriteEnabled() && object.upgradeOpen() == Acad::eOk) {}
    WriteAccess(const WriteAccess&) = delete;
    WriteAccess& operator=(const WriteAccess&) = delete;
    ~WriteAccess() {
        if (!upgraded_) return;
        AcDbEntity* entity = AcDbEntity::cast(&object_);
        if (keepsLooks_ && entity) entity->recordGraphicsModified(false);
        if (keepsExtents_ && entity) entity->recordExtentsUnchanged();
        object_.downgradeOpen();
    }

    explicit operator bool() const { return object_.isWriteEnabled(); }

    /// Says that nothing written through this access changes what the object draws or its ports. If this access opened
    /// it for write, what is kept of it by its change count, as crossing selections keep its drawing, then stays good.
    void KeepLooks() {
        keepsLooks_ = true;
        keepsExtents_ = true;
    }
    /// Says that nothing written through this access changes the object's extents. If this access opened it for
    /// write, the spatial index then keeps the extents that it measured before.
    void KeepExtents() { keepsExtents_ = true; }

private:
    AcDbObject& object_;
    bool upgraded_;
    bool keepsLooks_ = false;
    bool keepsExtents_ = false;
};

/// Lets others read an object that is open for write, for a scope, and then makes it writable again: an object asked
/// to join it may open it to see that it has a port there.
class ReadAccess {
public:
    explicit ReadAccess(AcDbObject& object)
        : object_(object), downgraded_(object.isWriteEnabled() && object.downgradeOpen() == Acad::eOk) {}
    ReadAccess(const ReadAccess&) = delete;
    ReadAccess& operator=(const ReadAccess&) = delete;
    ~ReadAccess() {
        if (downgraded_) object_.upgradeOpen();
    }

private:
    AcDbObject& object_;
    bool downgraded_;
};
