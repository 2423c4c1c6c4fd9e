// Opening database objects by id.
#pragma once

#include "cad/database/object.h"

/// Opens an object of the given class or a derived one. `object` is null unless the status is eOk.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                 const AcRxClass* rxClass);

/// The caller closes the object. Prefer `TAcDbObjectPtr`.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                 bool openErased = false) {
    AcDbObject* opened = nullptr;
    const Acad::ErrorStatus status = acdbOpenObject(opened, id, mode, openErased, T::desc());
    object = static_cast<T*>(opened);
    return status;
}

/// An object that is open for the length of a scope; null unless the id opens as a `T`.
template <class T>
class TAcDbObjectPtr {
public:
    explicit TAcDbObjectPtr(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false)
        : status_(acdbOpenObject(object_, id, mode, openErased)) {}
    TAcDbObjectPtr(TAcDbObjectPtr&& other) noexcept : object_(other.release()), status_(other.status_) {}
    TAcDbObjectPtr& operator=(const TAcDbObjectPtr&) = delete;
    ~TAcDbObjectPtr() { close(); }

    explicit operator bool() const { return object_ != nullptr; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    T* get() const { return object_; }
    Acad::ErrorStatus openStatus() const { return status_; }

    void close() {
        if (T* object = release()) object->close();
    }

    /// Leaves the closing to the caller.
    T* release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    T* object_ = nullptr;
    Acad::ErrorStatus status_;
};
