/*
 * Implements the records and tables that hold a drawing's named things. Each record class files
 * its own fields after those of its base class, and its reader must take them in the order in
 * which its writer put them. A record that has a table refuses a duplicate name when renamed and
 * enters each new name in that table's hash index. The index only grows, so a lookup checks every
 * hit against the record's present name and state. New records and entities go through
 * ObjectStore, which the classes with member lists befriend.
 */
#include "cad/database/symbol_tables.h"

#include <algorithm>
#include <iterator>

#include "cad/database/entity.h"
#include "cad/database/filer.h"
#include "cad/database/names.h"
#include "cad/database/object_store.h"

RX_DEFINE_HOST_CLASS(AcDbSymbolTableRecord, AcDbObject);
RX_DEFINE_HOST_CLASS(AcDbBlockTableRecord, AcDbSymbolTableRecord, L"BLOCK_RECORD");
RX_DEFINE_HOST_CLASS(AcDbLayerTableRecord, AcDbSymbolTableRecord, L"LAYER");
RX_DEFINE_HOST_CLASS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, L"LTYPE");
RX_DEFINE_HOST_CLASS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, L"STYLE");
RX_DEFINE_HOST_CLASS(AcDbSymbolTable, AcDbObject);
RX_DEFINE_HOST_CLASS(AcDbBlockTable, AcDbSymbolTable);
RX_DEFINE_HOST_CLASS(AcDbLayerTable, AcDbSymbolTable);
RX_DEFINE_HOST_CLASS(AcDbLinetypeTable, AcDbSymbolTable);
RX_DEFINE_HOST_CLASS(AcDbTextStyleTable, AcDbSymbolTable);

namespace {

/// The ids that stand for live objects, in their order.
std::vector<AcDbObjectId> LiveOnes(const std::vector<AcDbObjectId>& ids) {
    std::vector<AcDbObjectId> live;
    std::ranges::copy_if(ids, std::back_inserter(live), &AcDbObjectId::isLive);
    return live;
}

}  // namespace

std::wstring acdbSymbolName(AcDbObjectId recordId) {
    const auto* record = Peek<AcDbSymbolTableRecord>(recordId);
    return record ? record->name() : std::wstring();
}

// A record without a table takes any name, even an empty one; within a table the name must be
// filled and free. The record's own name counts as free, so a change of case alone, "Walls" to
// "WALLS", passes.
Acad::ErrorStatus AcDbSymbolTableRecord::setName(std::wstring_view name) {
    AcDbSymbolTable* table = Peek<AcDbSymbolTable>(ownerId());
    if (table && name.empty()) return Acad::eInvalidInput;
    if (table && table->has(name) && table->idAt(name) != objectId()) return Acad::eDuplicateRecordName;
    // Comes after the checks, so that a refused name leaves the record untouched.
    assertWriteEnabled();
    name_ = name;
    // Must follow the assignment, since IndexName hashes the name that the record has now.
    if (table) table->IndexName(*this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    filer->readString(&name_);
    // Reading replaces the name without going through setName, so the index must learn it here or
    // idAt would not find the record by it. No check for duplicates is made.
    if (AcDbSymbolTable* table = Peek<AcDbSymbolTable>(ownerId())) table->IndexName(*this);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    return filer->writeString(name_);
}

void AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
    assertWriteEnabled();
    origin_ = origin;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
    return ObjectStore::Append(*this, entity, id);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

std::vector<AcDbObjectId> AcDbBlockTableRecord::entityIds() const {
    return LiveOnes(members_);
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    AcDbSymbolTableRecord::dwgInFields(filer);
    return filer->readPoint3d(&origin_);
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbSymbolTableRecord::dwgOutFields(filer);
    return filer->writePoint3d(origin_);
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    assertWriteEnabled();
    color_ = color;
}

void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
    assertWriteEnabled();
    linetypeId_ = id;
}

void AcDbLayerTableRecord::setIsOff(bool off) {
    assertWriteEnabled();
    isOff_ = off;
}

void AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    assertWriteEnabled();
    isFrozen_ = frozen;
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    AcDbSymbolTableRecord::dwgInFields(filer);
    std::uint32_t color = 0;
    filer->readUInt32(&color);
    // The colour is filed as one packed 32-bit number and unpacked here.
    color_ = AcCmColor::FromPacked(color);
    filer->readHardPointerId(&linetypeId_);
    filer->readBool(&isOff_);
    return filer->readBool(&isFrozen_);
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbSymbolTableRecord::dwgOutFields(filer);
    filer->writeUInt32(color_.packed());
    filer->writeHardPointerId(linetypeId_);
    filer->writeBool(isOff_);
    return filer->writeBool(isFrozen_);
}

void AcDbLinetypeTableRecord::setComments(std::wstring_view comments) {
    assertWriteEnabled();
    comments_ = comments;
}

void AcDbLinetypeTableRecord::setDashes(std::vector<double> dashes) {
    assertWriteEnabled();
    dashes_ = std::move(dashes);
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    AcDbSymbolTableRecord::dwgInFields(filer);
    filer->readString(&comments_);
    std::int32_t count = 0;
    filer->readCount(&count);
    dashes_.resize(static_cast<std::size_t>(count));
    for (double& dash : dashes_) filer->readDouble(&dash);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbSymbolTableRecord::dwgOutFields(filer);
    filer->writeString(comments_);
    filer->writeInt32(static_cast<std::int32_t>(dashes_.size()));
    for (const double dash : dashes_) filer->writeDouble(dash);
    return filer->filerStatus();
}

void AcDbTextStyleTableRecord::setFileName(std::wstring_view name) {
    assertWriteEnabled();
    fileName_ = name;
}

void AcDbTextStyleTableRecord::setBigFontFileName(std::wstring_view name) {
    assertWriteEnabled();
    bigFontFileName_ = name;
}

void AcDbTextStyleTableRecord::setTextSize(double size) {
    assertWriteEnabled();
    textSize_ = size;
}

void AcDbTextStyleTableRecord::setXScale(double scale) {
    assertWriteEnabled();
    xScale_ = scale;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    AcDbSymbolTableRecord::dwgInFields(filer);
    filer->readString(&fileName_);
    filer->readString(&bigFontFileName_);
    filer->readDouble(&textSize_);
    return filer->readDouble(&xScale_);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbSymbolTableRecord::dwgOutFields(filer);
    filer->writeString(fileName_);
    filer->writeString(bigFontFileName_);
    filer->writeDouble(textSize_);
    return filer->writeDouble(xScale_);
}

std::vector<AcDbObjectId> AcDbSymbolTable::recordIds() const {
    return LiveOnes(members_);
}

// Hash hits are only candidates: they may come from a former name, an erased record or another
// name with the same hash. After a rename from "A" to "B" the record is still listed under "A",
// but the comparison fails there and the result is null.
AcDbObjectId AcDbSymbolTable::idAt(std::wstring_view name) const {
    for (auto [entry, end] = byName_.equal_range(HashOfName(name)); entry != end; ++entry) {
        const AcDbObjectId id = entry->second;
        if (id.isLive() && IsSameName(Peek<AcDbSymbolTableRecord>(id)->name(), name)) return id;
    }
    return {};
}

// On failure the caller's id is overwritten with null.
Acad::ErrorStatus AcDbSymbolTable::getAt(std::wstring_view name, AcDbObjectId& id) const {
    id = idAt(name);
    return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

// Checks run from the cheapest refusal on, and the record reaches the store only when all have
// passed. An erased record's name may be used again, as idAt skips it.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
    if (!record) return Acad::eNullObjectPointer;
    if (!record->isKindOf(recordClass())) return Acad::eWrongObjectType;
    if (has(record->name())) return Acad::eDuplicateRecordName;
    if (record->name().empty()) {
        if (!AcDbBlockTableRecord::cast(record)) return Acad::eInvalidInput;
        // Starting from the member count, erased ones included, usually finds a free number at
        // once. With 5 members the first try is "*U5"; if a live block has that name, "*U6"
        // follows.
        std::size_t number = members_.size();
        while (has(L"*U" + std::to_wstring(number))) ++number;
        record->setName(L"*U" + std::to_wstring(number));
    }
    return ObjectStore::Append(*this, record, id);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
    AcDbObjectId id;
    return add(id, record);
}

// Adds an entry and leaves those of earlier names in place. The same name can come again, as when
// a record is reread or renamed from "A" to "B" and back, so a pair already present is not added
// twice. Different records may share a hash, hence the search for the whole pair rather than the
// key.
void AcDbSymbolTable::IndexName(const AcDbSymbolTableRecord& record) {
    const decltype(byName_)::value_type entry(HashOfName(record.name()), record.objectId());
    const auto [first, last] = byName_.equal_range(entry.first);
    if (std::find(first, last, entry) == last) byName_.insert(entry);
}
