#pragma once

#include "cad/database/object.h"

/// Makes an open object writable for a scope, if it can be, and then leaves it as it was.
class WriteAccess {
public:
    explicit WriteAccess(AcDbObject& object)
        : object_(object), upgraded_(!object.isWriteEnabled() && object.upgradeOpen() == Acad::eOk) {}
    WriteAccess(const WriteAccess&) = delete;
    WriteAccess& operator=(const WriteAccess&) = delete;
    ~WriteAccess() {
        if (upgraded_) object_.downgradeOpen();
    }

    explicit operator bool() const { return object_.isWriteEnabled(); }

private:
    AcDbObject& object_;
    bool upgraded_;
};
