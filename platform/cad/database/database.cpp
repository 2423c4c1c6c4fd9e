/*
 * Implements a drawing as a thin layer over its ObjectStore, which holds the objects, the undo
 * history and the drawing's reactors. Construction runs in a fixed order: the root tables, the
 * standard records, the end of loading, then the announcement to the host. The find and ensure
 * methods share two helpers that look a name up in a symbol table, and most other methods pass
 * straight on to the store. The host services object keeps the list of announced drawings and the
 * working one, and the destructor takes the drawing out of both.
 */
#include "cad/database/database.h"

#include <algorithm>

#include "cad/database/dictionary.h"
#include "cad/database/entity.h"
#include "cad/database/object_store.h"
#include "cad/database/symbol_tables.h"
#include "cad/runtime/dynamic_linker.h"

RX_DEFINE_HOST_CLASS(AcDbDatabase, AcRxObject);

namespace {

// Takes an object fresh from new and still open. The id is fetched before close(), after which the
// pointer is not used again. A null owner marks a root object, such as a table.
template <class T>
AcDbObjectId AddClosed(ObjectStore& store, T* object, AcDbObjectId ownerId = {}) {
    const AcDbObjectId id = store.Add(*object, ownerId);
    object->close();
    return id;
}

// The result of Peek is used unchecked, so the id must name a symbol table that exists. The
// constructor makes the tables before any lookup can run.
AcDbObjectId FindRecord(AcDbObjectId tableId, std::wstring_view name) {
    return Peek<AcDbSymbolTable>(tableId)->idAt(name);
}

// Looks before it makes, so asking twice for layer "0" gives the same id and one record. The name
// is set while the new record is still open, since AddClosed closes it.
template <class Record>
AcDbObjectId EnsureRecord(ObjectStore& store, AcDbObjectId tableId, std::wstring_view name) {
    if (name.empty()) return {};
    if (const AcDbObjectId id = FindRecord(tableId, name); !id.isNull()) return id;
    auto* record = new Record;
    record->setName(name);
    return AddClosed(store, record, tableId);
}

// Asks each drawing on the host's list and stops at the first that holds the class.
bool IsClassInUse(const AcRxClass* rxClass) {
    return std::ranges::any_of(acdbActiveDatabaseArray(), [rxClass](const AcDbDatabase* database) {
        return ObjectStore::Of(*database).HasHeldClass(rxClass);
    });
}

}  // namespace

// Makes the root containers alone and leaves the store loading. Whoever uses this constructor
// still has to add the records, finish loading and announce the drawing.
AcDbDatabase::AcDbDatabase(ForLoading) : store_(std::make_unique<ObjectStore>(*this)) {
    blockTableId_ = AddClosed(*store_, new AcDbBlockTable);
    layerTableId_ = AddClosed(*store_, new AcDbLayerTable);
    linetypeTableId_ = AddClosed(*store_, new AcDbLinetypeTable);
    textStyleTableId_ = AddClosed(*store_, new AcDbTextStyleTable);
    namedObjectsId_ = AddClosed(*store_, new AcDbDictionary);
}

// Records are added while the store is still loading, so reactors are not told of them. Announce
// comes last, so that host reactors are handed a complete drawing.
AcDbDatabase::AcDbDatabase() : AcDbDatabase(ForLoading{}) {
    AddStandardRecords();
    store_->FinishLoading(0);
    Announce();
}

AcDbDatabase::~AcDbDatabase() {
    AcDbHostApplicationServices& host = *acdbHostApplicationServices();
    // A drawing that never finished loading was never announced, so its end is not reported
    // either. The store is still alive here, and listeners can read the objects.
    if (!isLoading()) {
        host.reactors_.Notify([this](AcDbHostReactor& reactor) { reactor.databaseToBeDestroyed(this); });
        store_->Reactors().Notify([this](AcDbDatabaseReactor& reactor) { reactor.goodbye(this); });
    }
    // Done after the notifications, so listeners still find the drawing on the list. Clearing
    // working_ keeps acdbCurDwg() from returning a dangling pointer.
    host.databases_.remove(this);
    if (host.working_ == this) host.working_ = nullptr;
}

void AcDbDatabase::AddStandardRecords() {
    for (const wchar_t* name : {L"ByBlock", L"ByLayer", L"Continuous"}) ensureLinetype(name);
    layerZeroId_ = ensureLayer(L"0");
    textStyleId_ = ensureTextStyle(L"Standard");
    modelSpaceId_ = ensureBlock(ACDB_MODEL_SPACE);
}

void AcDbDatabase::Announce() {
    acrxDynamicLinker()->setClassInUseTest(IsClassInUse);
    AcDbHostApplicationServices& host = *acdbHostApplicationServices();
    // Listed before the reactors hear of it, so that they find it in acdbActiveDatabaseArray().
    host.databases_.append(this);
    host.reactors_.Notify([this](AcDbHostReactor& reactor) { reactor.databaseConstructed(this); });
}

AcDbObjectId AcDbDatabase::findBlock(std::wstring_view name) const {
    return FindRecord(blockTableId_, name);
}

AcDbObjectId AcDbDatabase::ensureBlock(std::wstring_view name) {
    return EnsureRecord<AcDbBlockTableRecord>(*store_, blockTableId_, name);
}

AcDbObjectId AcDbDatabase::findLayer(std::wstring_view name) const {
    return FindRecord(layerTableId_, name);
}

AcDbObjectId AcDbDatabase::ensureLayer(std::wstring_view name) {
    return EnsureRecord<AcDbLayerTableRecord>(*store_, layerTableId_, name);
}

AcDbObjectId AcDbDatabase::findLinetype(std::wstring_view name) const {
    return FindRecord(linetypeTableId_, name);
}

AcDbObjectId AcDbDatabase::ensureLinetype(std::wstring_view name) {
    return EnsureRecord<AcDbLinetypeTableRecord>(*store_, linetypeTableId_, name);
}

AcDbObjectId AcDbDatabase::findTextStyle(std::wstring_view name) const {
    return FindRecord(textStyleTableId_, name);
}

AcDbObjectId AcDbDatabase::ensureTextStyle(std::wstring_view name) {
    return EnsureRecord<AcDbTextStyleTableRecord>(*store_, textStyleTableId_, name);
}

AcDbObjectId AcDbDatabase::append(std::unique_ptr<AcDbEntity> entity, AcDbObjectId blockId) {
    if (blockId.isNull()) blockId = modelSpaceId_;
    TAcDbObjectPtr<AcDbBlockTableRecord> block(blockId, AcDb::kForWrite);
    AcDbObjectId id;
    // Refuses a block that cannot be opened or belongs to another drawing. The unique_ptr still
    // owns the entity here, so a refusal destroys it.
    if (!block || block->database() != this || block->appendAcDbEntity(id, entity.get()) != Acad::eOk) return {};
    // The block first: the reactors that hear of the entity will want to open it.
    block.close();
    // The drawing holds the entity now, so the unique_ptr must let go without deleting it.
    entity.release()->close();
    return id;
}

// Writes id in every case, null on failure, and creates nothing whatever the flag says. The handle
// of an erased object still gives eOk.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool /*createIfNotFound*/, AcDbHandle handle) const {
    id = idOfHandle(handle);
    if (handle == 0) return Acad::eNullHandle;
    return id.isNull() ? Acad::eUnknownHandle : Acad::eOk;
}

AcDbObjectId AcDbDatabase::idOfHandle(AcDbHandle handle) const {
    return store_->IdOfHandle(handle);
}

AcDbHandle AcDbDatabase::handseed() const {
    return store_->Handseed();
}

std::vector<AcDbObjectId> AcDbDatabase::objectIds() const {
    return store_->LiveIds();
}

int AcDbDatabase::openObjectCount() const {
    return store_->OpenCount();
}

std::vector<AcDbObjectId> AcDbDatabase::modelSpaceIds() const {
    const auto* modelSpace = Peek<AcDbBlockTableRecord>(modelSpaceId_);
    // Before model space has been made its id is null, and the answer is an empty list.
    return modelSpace ? modelSpace->entityIds() : std::vector<AcDbObjectId>();
}

std::vector<AcDbObjectId> AcDbDatabase::entitiesOfClass(const AcRxClass* rxClass) const {
    return store_->EntitiesOfClass(rxClass);
}

std::vector<AcDbObjectId> AcDbDatabase::entitiesNear(const AcDbExtents& box) const {
    return store_->EntitiesNear(box);
}

bool AcDbDatabase::measuredExtents(AcDbObjectId id, AcDbExtents& extents) const {
    const AcDbExtents* measured = store_->MeasuredExtents(id);
    if (measured) extents = *measured;
    return measured != nullptr;
}

std::uint32_t AcDbDatabase::changeCount(AcDbObjectId id) const {
    // The id table is shared by all drawings, so the id is not checked against this one.
    const ObjectSlot* slot = IdTable::Instance().Find(id);
    return slot ? slot->changes : 0;
}

void AcDbDatabase::beginUndoGroup() {
    store_->History().BeginGroup();
}

void AcDbDatabase::endUndoGroup() {
    store_->History().EndGroup();
}

void AcDbDatabase::abandonUndoGroup() {
    store_->History().AbandonGroup();
}

bool AcDbDatabase::canUndo() const {
    return store_->History().CanUndo();
}

bool AcDbDatabase::canRedo() const {
    return store_->History().CanRedo();
}

bool AcDbDatabase::undo() {
    return store_->History().Undo();
}

bool AcDbDatabase::redo() {
    return store_->History().Redo();
}

void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) const {
    store_->Reactors().Add(reactor);
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) const {
    store_->Reactors().Remove(reactor);
}

bool AcDbDatabase::isLoading() const {
    return store_->IsLoading();
}

// For X (2,0,0) and Y (1,1,0), x becomes (1,0,0) and z (0,0,0.707), so the stored Y is (0,1,0).
Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                       const AcGeVector3d& yAxis) {
    const AcGeVector3d x = xAxis.normal();
    const AcGeVector3d z = x.crossProduct(yAxis.normal());
    // Both factors have unit length, so the length of z is the sine of the angle between the axes.
    constexpr double kSmallestSine = 1e-9;
    // Written as a negated comparison so that NaN is refused too. Nothing has been stored yet, so
    // a refusal keeps the old system.
    if (!(z.length() > kSmallestSine)) return Acad::eInvalidInput;
    ucsOrigin_ = origin;
    ucsX_ = x;
    ucsY_ = z.crossProduct(x).normal();
    return Acad::eOk;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    // Never destroyed: a drawing may outlive every other static object.
    static auto* const services = new AcDbHostApplicationServices;
    return services;
}

// Returns the live list, not a copy: it changes whenever a drawing is announced or destroyed, so a
// loop that destroys drawings must work on a copy.
const AcArray<AcDbDatabase*>& acdbActiveDatabaseArray() {
    return acdbHostApplicationServices()->databases_;
}
