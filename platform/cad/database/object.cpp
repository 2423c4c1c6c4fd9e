/*
 * Carries the behaviour that database objects share: opening, change tracking, erasing,
 * replacement, filing, copying and reactors. An object with a null id stands alone and is always
 * writable, while a resident one keeps its owner, open state and flags in the slot of its id,
 * which ObjectStore manages. A change is announced through assertWriteEnabled before the data is
 * touched, so that undo can save the old state. The modified notification waits until close or
 * downgradeOpen settles the slot, whereas erase notifies at once.
 */
#include "cad/database/object.h"

#include <algorithm>

#include "cad/database/entity.h"
#include "cad/database/extended_data.h"
#include "cad/database/memory_filer.h"
#include "cad/database/object_store.h"
#include "cad/database/symbol_tables.h"

RX_DEFINE_HOST_CLASS(AcDbObject, AcRxObject);

/// What few objects have, kept apart so that the others stay small.
struct AcDbObject::Attachments {
    AcDbObjectIdArray reactors;
    ExtendedData xdata;
};

namespace {

/// Tables and records keep their members and names outside their filed fields, so no other object can take their place.
bool IsSymbolic(const AcDbObject* object) {
    return AcDbSymbolTable::cast(object) || AcDbSymbolTableRecord::cast(object);
}

}  // namespace

// The result is cleared first, so each failure leaves it null. The store changes the open state
// only after the other checks pass, so a refused open needs no close.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                 const AcRxClass* rxClass) {
    object = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    ObjectSlot* slot = IdTable::Instance().Find(id);
    if (!slot || !slot->object) return Acad::ePermanentlyErased;
    if (slot->isErased && !openErased) return Acad::eWasErased;
    if (!slot->object->isKindOf(rxClass)) return Acad::eNotThatKindOfClass;
    const Acad::ErrorStatus status = slot->store->Open(*slot, mode);
    if (status == Acad::eOk) object = slot->object;
    return status;
}

// Defined here because the unique_ptr member needs the complete Attachments type.
AcDbObject::AcDbObject() = default;
AcDbObject::AcDbObject(const AcDbObject&) : AcRxObject() {}

// Exchange clears the id of the object it takes out. Deleting the old object after handOverTo
// therefore skips this step and leaves its replacement in the slot.
AcDbObject::~AcDbObject() {
    // Deleting a resident object is a mistake, but one that leaves a dead id rather than a dangling one.
    if (!id_.isNull()) ObjectStore::Of(*this).Exchange(id_, nullptr);
}

AcDbObjectId AcDbObject::ownerId() const {
    return id_.isNull() ? AcDbObjectId() : SlotOf(id_).owner;
}

Acad::ErrorStatus AcDbObject::close() {
    if (id_.isNull()) return Acad::eNoDatabase;
    ObjectSlot& slot = SlotOf(id_);
    if (!slot.IsOpen()) return Acad::eInvalidOpenState;
    // A writer begun by upgradeFromNotify can sit on top of readers, and one call ends just one of
    // them: a writer over 1 reader leaves 1 reader, and so do 2 plain readers.
    slot.store->SetOpenState(slot, slot.hasWriter ? slot.readers : slot.readers - 1, false);
    slot.store->Settle(slot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (isWriteEnabled()) return Acad::eOk;
    ObjectSlot& slot = SlotOf(id_);
    if (slot.readers == 0) return Acad::eNotOpenForRead;
    if (slot.readers > 1) return Acad::eHadMultipleReaders;
    // The sole reader turns into the writer, so a single close still ends the access.
    slot.store->BeginWrite(slot, 0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (id_.isNull()) return Acad::eOk;
    ObjectSlot& slot = SlotOf(id_);
    if (!slot.hasWriter) return Acad::eNotOpenForWrite;
    // The writer becomes a reader before Settle runs, because Settle does nothing while there is a
    // writer. A newly appended object is announced only once its last reader has closed too.
    slot.store->SetOpenState(slot, slot.readers + 1, false);
    slot.store->Settle(slot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeFromNotify(bool& wasWritable) {
    wasWritable = isWriteEnabled();
    if (wasWritable) return Acad::eOk;
    ObjectSlot& slot = SlotOf(id_);
    // Unlike upgradeOpen, this keeps the existing readers, since the object may be held open for
    // the notification that is running.
    slot.store->BeginWrite(slot, slot.readers);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeToNotify(bool wasWritable) {
    // Only a writer that upgradeFromNotify began is ended here; one that was there before stays.
    if (wasWritable || id_.isNull()) return Acad::eOk;
    return SlotOf(id_).hasWriter ? close() : Acad::eNotOpenForWrite;
}

bool AcDbObject::isReadEnabled() const {
    return isWriteEnabled() || SlotOf(id_).IsOpen();
}

bool AcDbObject::isWriteEnabled() const {
    if (id_.isNull()) return true;
    const ObjectSlot& slot = SlotOf(id_);
    return slot.hasWriter || slot.store->IsLoading();
}

void AcDbObject::NoteChange(bool autoUndo, bool recordModified) {
    ObjectSlot& slot = SlotOf(id_);
    if (slot.store->IsLoading()) return;
    if (autoUndo) slot.store->History().RecordChange(slot);
    // The flag is what makes Settle notify later, so it is set only on an open object, which still
    // has a close to come.
    if (recordModified && slot.IsOpen()) slot.isModified = true;
    slot.store->MarkStale(slot);
}

void AcDbObject::disableUndoRecording(bool disable) {
    if (!id_.isNull()) SlotOf(id_).isUndoDisabled = disable;
}

// Undo always restores whole objects.
Acad::ErrorStatus AcDbObject::applyPartialUndo(AcDbDwgFiler*, AcRxClass*) {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (id_.isNull()) return Acad::eNoDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    ObjectSlot& slot = SlotOf(id_);
    // Erasing twice is an error, but restoring a live object succeeds without doing anything.
    if (slot.isErased == erasing) return erasing ? Acad::eWasErased : Acad::eOk;
    const AcDbDatabase& drawing = slot.store->Database();
    // An object without an owner, the model space and layer zero can't be erased, because other
    // code relies on finding them.
    const bool isEssential = slot.owner.isNull() || id_ == drawing.modelSpaceId() || id_ == drawing.layerZero();
    if (isEssential) return Acad::eNotApplicable;

    // Undo saves the state before subErase can alter it. Passing false for recordModified keeps
    // the erasure itself from also being reported as a modification at close.
    NoteChange(true, false);
    if (const Acad::ErrorStatus status = subErase(erasing); status != Acad::eOk) return status;
    slot.isErased = erasing;
    slot.store->MarkStale(slot);
    slot.store->NotifyErased(slot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(bool) {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::handOverTo(AcDbObject* newObject, bool keepXData) {
    if (!newObject) return Acad::eNullObjectPointer;
    if (id_.isNull()) return Acad::eNoDatabase;
    if (!newObject->id_.isNull()) return Acad::eAlreadyInDb;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    const bool isSameSort = !AcDbEntity::cast(this) == !AcDbEntity::cast(newObject);
    if (!isSameSort || IsSymbolic(this) || IsSymbolic(newObject) || ownerId().isNull()) return Acad::eWrongObjectType;

    assertWriteEnabled();
    if (const Acad::ErrorStatus status = subHandOverTo(newObject); status != Acad::eOk) return status;
    // The old object's reactors replace those of the new one, even when the old list is empty.
    // With no attachments on either side there is nothing to move or clear.
    if (attachments_ || newObject->attachments_) newObject->EnsureAttachments().reactors = reactors();
    if (const ResbufPtr xdata(keepXData ? xData() : nullptr); xdata) newObject->setXData(xdata.get());
    // The open state lives in the slot, so the new object takes it over along with the id, and
    // this object's id becomes null.
    ObjectStore::Of(*this).Exchange(id_, newObject);
    return Acad::eObjectToBeDeleted;
}

Acad::ErrorStatus AcDbObject::subHandOverTo(AcDbObject*) {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    Attachments read;
    std::int32_t count = 0;
    for (filer->readCount(&count); count > 0 && filer->filerStatus() == Acad::eOk; --count) {
        AcDbObjectId id;
        filer->readSoftPointerId(&id);
        if (!id.isNull()) read.reactors.append(id);
    }
    read.xdata.Read(*filer);

    // The filed reactors had to be read to reach the extended data behind them, but a copy keeps
    // the target's own list.
    if (filer->filerType() == AcDb::kCopyFiler) read.reactors = reactors();
    const bool isEmpty = read.reactors.isEmpty() && read.xdata.IsEmpty();
    // Existing attachments are overwritten even by empty data; otherwise undoing the first added
    // reactor would leave it in place.
    if (attachments_ || !isEmpty) EnsureAttachments() = std::move(read);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
    const bool isFile = filer->filerType() == AcDb::kFileFiler;
    const auto isFiled = [isFile](AcDbObjectId id) { return !isFile || id.isLive(); };
    // The count uses the same filter as the loop below, or the reader would lose its place. With 3
    // reactors, one of them erased, a file gets 2 ids and other filers get all 3.
    filer->writeInt32(static_cast<std::int32_t>(std::ranges::count_if(reactors(), isFiled)));
    for (const AcDbObjectId id : reactors()) {
        if (isFiled(id)) filer->writeSoftPointerId(id);
    }
    if (attachments_) {
        attachments_->xdata.Write(*filer);
    } else {
        // An empty record is still written, since dwgInFields reads one in any case.
        ExtendedData().Write(*filer);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
    if (!other) return Acad::eNullObjectPointer;
    // The source may be of a derived class: each level files its base first, so the fields this
    // object reads come before the derived ones, which stay unread.
    if (!other->isKindOf(isA())) return Acad::eNotThatKindOfClass;
    AcDbMemoryFiler filer(AcDb::kCopyFiler);
    const Acad::ErrorStatus status = cast(other)->dwgOutFields(&filer);
    return status == Acad::eOk ? dwgInFields(&filer) : status;
}

AcDbObject* AcDbObject::clone() const {
    // The copy is made by filing into a new object of the same runtime class, and the unique_ptr
    // frees it if copyFrom fails.
    std::unique_ptr<AcDbObject> copy(cast(isA()->create()));
    return copy && copy->copyFrom(this) == Acad::eOk ? copy.release() : nullptr;
}

Acad::ErrorStatus AcDbObject::subGetClassID(CLSID*) const {
    return Acad::eNotImplementedYet;
}

resbuf* AcDbObject::xData(const wchar_t* appName) const {
    return attachments_ ? attachments_->xdata.Get(appName).release() : nullptr;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* chain) {
    // A malformed chain is refused before the change is noted, so it leaves no undo record.
    if (!ExtendedData::IsWellFormed(chain)) return Acad::eInvalidResBuf;
    assertWriteEnabled();
    EnsureAttachments().xdata.Set(chain);
    return Acad::eOk;
}

const AcDbObjectIdArray& AcDbObject::reactors() const {
    static const AcDbObjectIdArray none;
    return attachments_ ? attachments_->reactors : none;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId id) const {
    return reactors().contains(id);
}

Acad::ErrorStatus AcDbObject::addPersistentReactor(AcDbObjectId id) {
    if (id.isNull()) return Acad::eNullObjectId;
    if (hasPersistentReactor(id)) return Acad::eOk;
    assertWriteEnabled();
    EnsureAttachments().reactors.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
    if (!hasPersistentReactor(id)) return Acad::eKeyNotFound;
    assertWriteEnabled();
    // A reactor was found above, so the attachments exist.
    attachments_->reactors.remove(id);
    return Acad::eOk;
}

// Called on the watcher, not on the object that changed; by default it ignores the news.
void AcDbObject::modified(const AcDbObject*) {}
void AcDbObject::erased(const AcDbObject*, bool) {}

AcDbObject::Attachments& AcDbObject::EnsureAttachments() {
    if (!attachments_) attachments_ = std::make_unique<Attachments>();
    return *attachments_;
}
