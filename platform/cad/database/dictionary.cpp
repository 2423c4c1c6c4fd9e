/*
 * Keeps named objects in a plain vector, searched from the front and in the order in which names
 * were added. An entry whose object is no longer live stays in the vector and is filtered out on
 * lookup, so the stored list can be longer than what callers see. A reader first adds entries,
 * then settles those with a null id through the names and ids that it passes in the same order.
 * The last function climbs the other way, from an object through its owners to the root.
 */
#include "cad/database/dictionary.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "cad/database/database.h"
#include "cad/database/entity.h"
#include "cad/database/filer.h"
#include "cad/database/names.h"
#include "cad/database/object_store.h"
#include "cad/database/peek.h"
#include "cad/database/symbol_tables.h"

RX_DEFINE_HOST_CLASS(AcDbDictionary, AcDbObject, L"DICTIONARY");

AcDbObjectId AcDbDictionary::idAt(std::wstring_view name) const {
    // The search goes on past an entry that is not live, so a dead entry cannot hide a live one of
    // the same name behind it.
    const auto found = std::ranges::find_if(
        entries_, [name](const Entry& entry) { return IsSameName(entry.name, name) && entry.id.isLive(); });
    return found == entries_.end() ? AcDbObjectId() : found->id;
}

Acad::ErrorStatus AcDbDictionary::getAt(std::wstring_view name, AcDbObjectId& id) const {
    id = idAt(name);
    return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

std::vector<AcDbDictionary::Entry> AcDbDictionary::entries() const {
    std::vector<Entry> live = entries_;
    std::erase_if(live, [](const Entry& entry) { return !entry.id.isLive(); });
    return live;
}

Acad::ErrorStatus AcDbDictionary::setAt(std::wstring_view name, AcDbObject* object, AcDbObjectId& id) {
    if (name.empty()) return Acad::eInvalidInput;
    if (AcDbEntity::cast(object) || AcDbSymbolTableRecord::cast(object)) return Acad::eWrongObjectType;
    // Opened before anything changes, so that an old object that cannot be opened stops the call
    // with the drawing as it was. A free name gives a null id and nothing to displace, which the
    // next line tells apart from a failed opening.
    const TAcDbObjectPtr<AcDbObject> displaced(idAt(name), AcDb::kForWrite);
    if (!displaced && has(name)) return displaced.openStatus();
    if (const Acad::ErrorStatus status = ObjectStore::Append(*this, object, id); status != Acad::eOk) return status;

    // Erased only once the new object is in the drawing; a failed append leaves the old one in
    // place.
    if (displaced) displaced->erase();
    assertWriteEnabled();
    // Also takes out dead entries of this name, which `idAt` passes over, so exactly one entry is
    // left after the next line.
    std::erase_if(entries_, [name](const Entry& entry) { return IsSameName(entry.name, name); });
    restoreEntry(name, id);
    return Acad::eOk;
}

void AcDbDictionary::restoreEntry(std::wstring_view name, AcDbObjectId id) {
    entries_.push_back({std::wstring(name), id});
}

std::vector<std::wstring> AcDbDictionary::namesWithoutIds() const {
    std::vector<std::wstring> names;
    for (const Entry& entry : entries_) {
        if (entry.id.isNull()) names.push_back(entry.name);
    }
    return names;
}

void AcDbDictionary::restoreLostIds(std::span<const AcDbObjectId> ids) {
    std::size_t next = 0;
    std::erase_if(entries_, [&](Entry& entry) {
        // An entry with an id uses up no place in `ids`. With A null, B set, C and D null, and
        // `ids` holding 7 and a null id, A gets 7, B stays, and C and D are dropped.
        if (!entry.id.isNull()) return false;
        const AcDbObjectId id = next < ids.size() ? ids[next] : AcDbObjectId();
        ++next;
        entry.id = id;
        return id.isNull();
    });
}

void AcDbDictionary::restoreOtherIds(std::span<const Entry> others) {
    struct Hash {
        std::size_t operator()(std::wstring_view name) const { return HashOfName(name); }
    };
    struct Same {
        bool operator()(std::wstring_view a, std::wstring_view b) const { return IsSameName(a, b); }
    };
    // An empty optional marks an id already given away, which a null id could not, being a value
    // to hand out. With A:7 and a:9 in `others`, the first entry named A gets 9 and a second one
    // keeps its own. The keys are views into `others`.
    std::unordered_map<std::wstring_view, std::optional<AcDbObjectId>, Hash, Same> idOf;
    for (const Entry& other : others) idOf.insert_or_assign(other.name, other.id);
    for (Entry& entry : entries_) {
        if (entry.id.isNull()) continue;
        const auto other = idOf.find(entry.name);
        if (other == idOf.end() || !other->second) continue;
        entry.id = *other->second;
        other->second.reset();  // Given to this entry, the first with an id.
    }
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    entries_.clear();
    std::int32_t count = 0;
    for (filer->readCount(&count); count > 0 && filer->filerStatus() == Acad::eOk; --count) {
        Entry& entry = entries_.emplace_back();
        filer->readString(&entry.name);
        filer->readHardOwnershipId(&entry.id);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    // Undo gets the dead entries too, so that reading the record back restores the vector whole;
    // other filers get live ones. The count below must come from this same list.
    const std::vector<Entry> filed = filer->filerType() == AcDb::kUndoFiler ? entries_ : entries();
    filer->writeInt32(static_cast<std::int32_t>(filed.size()));
    for (const Entry& entry : filed) {
        filer->writeString(entry.name);
        filer->writeHardOwnershipId(entry.id);
    }
    return filer->filerStatus();
}

std::vector<std::wstring> acdbNamesFromRoot(AcDbObjectId id) {
    // Deeper than any drawing nests its dictionaries; it keeps an owner that names itself from looping.
    constexpr std::size_t kMostDepth = 64;
    const AcDbObject* object = acdbPeekObject(id);
    if (!object || !object->database() || AcDbEntity::cast(object) || AcDbSymbolTableRecord::cast(object)) return {};
    const AcDbObjectId root = object->database()->namedObjectsDictionaryId();
    std::vector<std::wstring> names;
    // The root itself ends the loop at once and gives an empty list.
    while (object->objectId() != root) {
        const auto* owner = AcDbDictionary::cast(acdbPeekObject(object->ownerId()));
        if (!owner || names.size() == kMostDepth) return {};
        const std::vector<AcDbDictionary::Entry> entries = owner->entries();
        const auto entry = std::ranges::find(entries, object->objectId(), &AcDbDictionary::Entry::id);
        if (entry == entries.end()) return {};
        names.push_back(entry->name);
        object = owner;
    }
    // Collected from the object upwards: X in dictionary D under the root comes as X, D and is
    // returned as D, X.
    std::ranges::reverse(names);
    return names;
}
