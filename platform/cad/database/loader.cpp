#include "cad/database/loader.h"

#include "cad/database/entity.h"
#include "cad/database/object_store.h"
#include "cad/database/symbol_tables.h"

namespace {

Acad::ErrorStatus CheckOwner(const AcDbObject& object, const AcDbObject& owner) {
    if (const auto* record = AcDbSymbolTableRecord::cast(&object)) {
        const AcDbSymbolTable* table = AcDbSymbolTable::cast(&owner);
        if (!table || !record->isKindOf(table->recordClass())) return Acad::eWrongObjectType;
        if (record->name().empty()) return Acad::eInvalidInput;
        return table->has(record->name()) ? Acad::eDuplicateRecordName : Acad::eOk;
    }
    // The drawing has its tables from the start.
    if (AcDbSymbolTable::cast(&object)) return Acad::eWrongObjectType;
    return !AcDbEntity::cast(&object) || AcDbBlockTableRecord::cast(&owner) ? Acad::eOk : Acad::eWrongObjectType;
}

}  // namespace

AcDbLoader::AcDbLoader() : database_(new AcDbDatabase(AcDbDatabase::ForLoading{})) {}

AcDbObjectId AcDbLoader::idOf(AcDbHandle handle) {
    if (handle == 0) return {};
    const AcDbObjectId id = database_->idOfHandle(handle);
    return id.isNull() ? database_->store_->Reserve(handle) : id;
}

AcDbObject* AcDbLoader::bind(AcDbObjectId id, AcDbHandle handle) {
    if (id.database() != database_.get() || id.handle() != 0 || !database_->idOfHandle(handle).isNull()) return nullptr;
    if (handle != 0) database_->store_->SetHandle(id, handle);
    return Peek(id);
}

AcDbObject* AcDbLoader::attach(std::unique_ptr<AcDbObject> object, AcDbHandle handle) {
    const AcDbObjectId id = handle == 0 ? database_->store_->Reserve(0) : idOf(handle);
    return id.isValid() ? nullptr : replace(id, std::move(object));
}

AcDbObject* AcDbLoader::replace(AcDbObjectId id, std::unique_ptr<AcDbObject> object) {
    if (id.database() != database_.get() || SlotOf(id).order != 0) return nullptr;
    delete database_->store_->Exchange(id, object.get());
    return object.release();
}

Acad::ErrorStatus AcDbLoader::place(AcDbObjectId id, AcDbObjectId ownerId) {
    if (!id.isValid() || !ownerId.isValid() || SlotOf(ownerId).order == 0) return Acad::eUnknownHandle;
    if (SlotOf(id).order != 0) return Acad::eAlreadyInDb;
    const Acad::ErrorStatus status = CheckOwner(*SlotOf(id).object, *SlotOf(ownerId).object);
    if (status == Acad::eOk) database_->store_->Enter(id, ownerId);
    return status;
}

std::unique_ptr<AcDbDatabase> AcDbLoader::finish(AcDbHandle handseed) {
    database_->AddStandardRecords();
    database_->store_->FinishLoading(handseed);
    database_->Announce();
    return std::move(database_);
}
