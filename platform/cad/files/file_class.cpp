/*
 * Describes the class of an object for the file writers, numbers the classes they meet, and guards
 * the opening and writing of objects. A proxy is described by the class it stands for, and any
 * other object by its runtime class. Failures are thrown as `FileError`.
 */
#include "cad/files/file_class.h"

#include "cad/database/filer.h"
#include "cad/files/problems.h"
#include "system/utf8.h"

FileClass FileClass::Of(const AcDbObject& object) {
    const bool isEntity = object.isKindOf(AcDbEntity::desc());
    if (const AcDbProxyData* proxy = acdbProxyData(&object)) {
        return {proxy->className,          proxy->dxfName,    proxy->appName, proxy->dwgVersion,
                proxy->maintenanceVersion, proxy->proxyFlags, isEntity};
    }
    const AcRxClassInfo& info = object.isA()->info();
    return {object.isA()->name(),    info.dxfName,    info.appName, info.dwgVersion,
            info.maintenanceVersion, info.proxyFlags, isEntity};
}

std::string FileClass::Title() const {
    return Excerpt(ToUtf8(dxfName.empty() ? name : dxfName));
}

int ClassList::IndexOf(const AcDbObject& object) {
    // Proxies may share a runtime class yet stand for different ones, so they are looked up by
    // description each time; for other objects the runtime class is enough and the description is
    // built once.
    if (acdbProxyData(&object)) return Enter(FileClass::Of(object));
    const auto [entry, isNew] = byRuntimeClass_.try_emplace(object.isA());
    if (isNew) entry->second = Enter(FileClass::Of(object));
    return entry->second;
}

int ClassList::Enter(const FileClass& fileClass) {
    // The index is the place in `classes_`: the first class gets 0, an equal one 0 again, the next
    // different one 1.
    const auto [entry, isNew] = byDescription_.try_emplace(fileClass, static_cast<int>(classes_.size()));
    if (isNew) classes_.push_back(fileClass);
    return entry->second;
}

TAcDbObjectPtr<AcDbObject> OpenForSaving(AcDbObjectId id) {
    TAcDbObjectPtr<AcDbObject> object(id);
    if (!object) throw FileError("object #" + HandleText(id.handle()) + " is still open for write");
    return object;
}

void CheckWritten(const AcDbObject& object, const AcDbFiler& filer, Acad::ErrorStatus status) {
    if (status == Acad::eOk) status = filer.filerStatus();
    if (status == Acad::eOk) return;
    throw FileError(FileClass::Of(object).Title() + " #" + HandleText(object.handle()) +
                    " cannot be written: " + FailureText(filer, status));
}
