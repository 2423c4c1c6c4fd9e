// The base of everything that a drawing holds.
//
// Outside a database an object is a plain value: three words, always writable, deleted by its owner. Once appended it
// belongs to the database and is reached by opening its id (open.h).
#pragma once

#include <memory>
#include <string_view>

#include "cad/database/object_id.h"
#include "cad/database/types.h"
#include "cad/runtime/rx_object.h"
#include "cad/runtime/status.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbIdMapping;
struct resbuf;

class AcDbObject : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcDbObject);
    AcDbObject& operator=(const AcDbObject&) = delete;
    ~AcDbObject() override;

    AcDbObjectId objectId() const { return id_; }
    AcDbObjectId ownerId() const;
    AcDbDatabase* database() const { return id_.database(); }
    AcDbHandle handle() const { return id_.handle(); }

    // Open state: many readers or one writer.

    /// Sends the appended or modified notification that is due. An error for an object that is not open.
    Acad::ErrorStatus close();
    /// Succeeds for the only reader and for an object that is writable already.
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    /// Lets a persistent reactor change itself while it is being notified.
    Acad::ErrorStatus upgradeFromNotify(bool& wasWritable);
    Acad::ErrorStatus downgradeToNotify(bool wasWritable);
    bool isReadEnabled() const;
    bool isWriteEnabled() const;

    /// Reading is harmless in any state.
    void assertReadEnabled() const {}
    /// Call before every change: it saves the object for undo and marks it modified. It never aborts.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true) {
        if (!id_.isNull()) NoteChange(autoUndo, recordModified);
    }
    void disableUndoRecording(bool disable);
    virtual Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* filer, AcRxClass* rxClass);

    /// Needs write access. An erased object stays in the database, for undo, but is not saved.
    Acad::ErrorStatus erase(bool erasing = true);
    bool isErased() const { return id_.isErased(); }
    /// Runs before the state changes, and a failure prevents the change. Undo and redo call it too.
    virtual Acad::ErrorStatus subErase(bool erasing);

    /// Gives this object's id, owner, reactors and open state to one that is in no database. Answers
    /// `eObjectToBeDeleted` on success: the caller then deletes this object and closes the other.
    Acad::ErrorStatus handOverTo(AcDbObject* newObject, bool keepXData = true);
    virtual Acad::ErrorStatus subHandOverTo(AcDbObject* newObject);

    // Filing. Each level files its base first. This level files the persistent reactors and the extended data in binary
    // form; in DXF they are the file's business, like the handle and the owner in both.

    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

    // Copies.

    /// Takes over what `other`, of this class or a derived one, files, except its persistent reactors.
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
    /// A copy outside any database, which the caller owns; null on failure.
    virtual AcDbObject* clone() const;
    /// Append a copy to `owner`, enter it in the map and leave it open for write. `clone` is null when the map already
    /// has one. `AcDbDatabase::deepCloneObjects` and `wblockCloneObjects` call these, translate the ids and close.
    virtual Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                           bool isPrimary = true) const;
    virtual Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                             bool isPrimary = true) const;

    virtual Acad::ErrorStatus subGetClassID(CLSID* classId) const;

    // Extended data (resbuf.h): for each application, a 1001 item with its name and then its items.

    /// A copy of one application's data, or of all for null, to be freed with `acutRelRb`; null when there is none.
    resbuf* xData(const wchar_t* appName = nullptr) const;
    /// Replaces the data of each application in the chain; a name without items removes it.
    Acad::ErrorStatus setXData(const resbuf* chain);

    // Persistent reactors: the objects that are told when this one is modified or erased.

    const AcDbObjectIdArray& reactors() const;
    bool hasPersistentReactor(AcDbObjectId id) const;
    Acad::ErrorStatus addPersistentReactor(AcDbObjectId id);
    Acad::ErrorStatus removePersistentReactor(AcDbObjectId id);
    virtual void modified(const AcDbObject* watched);
    virtual void erased(const AcDbObject* watched, bool erasing);

protected:
    AcDbObject();
    /// A copy is in no database and has neither reactors nor extended data.
    AcDbObject(const AcDbObject& other);

private:
    friend class ObjectStore;
    struct Attachments;

    void NoteChange(bool autoUndo, bool recordModified);
    Attachments& EnsureAttachments();

    std::unique_ptr<Attachments> attachments_;
    AcDbObjectId id_;
};
