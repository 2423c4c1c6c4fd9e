// Deep clones and wblock clones. First every object is copied as it stands; then each copy reads its own fields again
// through the id mapping; only then are the copies closed, so that reactors never see an untranslated id.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/entity.h"
#include "cad/database/id_mapping.h"
#include "cad/database/memory_filer.h"
#include "cad/database/names.h"
#include "cad/database/object_store.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "host/proxy_clones.h"

namespace {

/// The mappings whose clones bring no extension dictionaries along; any other brings them.
std::unordered_set<const AcDbIdMapping*>& WithoutDictionaries() {
    static std::unordered_set<const AcDbIdMapping*> mappings;
    return mappings;
}

/// Whether the clone under way brings extension dictionaries along. Clones are made one at a time, as the drawings'
/// maps are read.
bool isBringingDictionaries = true;

using CloneFunction = Acad::ErrorStatus (*)(const AcDbEntity& original, AcDbObject& owner, AcDbIdMapping& idMap);

/// Reads a new object of the original's class from a filer that the original has written; null on failure.
std::unique_ptr<AcDbObject> ReadCopy(const AcDbObject& original, AcDbMemoryFiler& filer) {
    std::unique_ptr<AcDbObject> copy(AcDbObject::cast(original.isA()->create()));
    if (filer.filerStatus() != Acad::eOk || !copy || copy->dwgInFields(&filer) != Acad::eOk) return nullptr;
    return copy;
}

AcDbSymbolTable& TableFor(const AcDbSymbolTableRecord& record, const AcDbDatabase& database) {
    for (const AcDbObjectId id : {database.layerTableId(), database.linetypeTableId(), database.textStyleTableId()}) {
        AcDbSymbolTable* table = Peek<AcDbSymbolTable>(id);
        if (record.isKindOf(table->recordClass())) return *table;
    }
    return *Peek<AcDbSymbolTable>(database.blockTableId());
}

/// Anonymous blocks are numbered drawing by drawing, so the same name does not mean the same block.
bool IsAnonymous(const AcDbSymbolTableRecord& record) {
    return AcDbBlockTableRecord::cast(&record) && IsSameName(record.name().substr(0, 2), L"*U");
}

/// Finds or makes the destination's counterpart of each record among the ids. A new block is still empty.
void MapRecords(const std::vector<AcDbObjectId>& ids, AcDbIdMapping& idMap) {
    for (const AcDbObjectId id : ids) {
        const auto* record = Peek<AcDbSymbolTableRecord>(id);
        if (!record || id.isErased() || !idMap.translate(id).isNull()) continue;
        AcDbSymbolTable& table = TableFor(*record, *idMap.destDb());
        if (table.has(record->name()) && !IsAnonymous(*record)) {
            idMap.assign({id, table.idAt(record->name()), false});
            continue;
        }
        AcDbSymbolTableRecord* copy = AcDbSymbolTableRecord::cast(record->clone());
        if (IsAnonymous(*record)) copy->setName(L"");
        ObjectStore::Of(table).WriteSilently(SlotOf(table.objectId()), [&] { table.add(copy); });
        idMap.assign({id, copy->objectId()});
    }
}

/// Copies into the destination, owned by the copy, the objects that the original owns among the `ids` that it has
/// filed (an extension dictionary), and what these own in turn. The list grows as it is walked, which keeps deeply
/// nested dictionaries off the stack.
Acad::ErrorStatus CloneOwned(const AcDbObject& original, AcDbObject& copy, const std::vector<AcDbObjectId>& ids,
                             AcDb::FilerType type, AcDbIdMapping& idMap) {
    const ProxyCloneScope scope(idMap);
    struct Owned {
        AcDbObjectId id;
        AcDbObjectId owner;
        AcDbObject* ownerCopy;
    };
    std::vector<Owned> pending;
    const auto takeUp = [&](const std::vector<AcDbObjectId>& filed, const AcDbObject& owner, AcDbObject& ownerCopy) {
        for (const AcDbObjectId id : filed) pending.push_back({id, owner.objectId(), &ownerCopy});
    };
    takeUp(ids, original, copy);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Owned owned = pending[i];
        const AcDbObject* object = Peek(owned.id);
        if (!object || owned.id.isErased() || object->ownerId() != owned.owner || AcDbEntity::cast(object) ||
            !idMap.lookup(owned.id).isNull()) {
            continue;
        }
        AcDbMemoryFiler filer(type);
        filer.setFilerStatus(object->dwgOutFields(&filer));
        std::unique_ptr<AcDbObject> objectCopy = ReadCopy(*object, filer);
        if (!objectCopy) return Acad::eFilerError;
        AcDbObjectId id;
        if (const Acad::ErrorStatus status = ObjectStore::Append(*owned.ownerCopy, objectCopy.get(), id);
            status != Acad::eOk) {
            return status;
        }
        idMap.assign({owned.id, id});
        takeUp(filer.ids(), *object, *objectCopy.release());
    }
    return Acad::eOk;
}

/// The other drawing's dictionary under `name` in `dictionary`, made where it has none, and mapped as the counterpart
/// of `original`, the dictionary of that name in the original's drawing; null where the name holds an object that is
/// no dictionary.
AcDbObjectId DictionaryFor(AcDbObjectId dictionary, const std::wstring& name, AcDbObjectId original,
                           AcDbIdMapping& idMap) {
    TAcDbObjectPtr<AcDbDictionary> owner(dictionary, AcDb::kForWrite);
    if (!owner) return {};
    if (const AcDbObjectId found = owner->idAt(name); !found.isNull()) {
        if (!Peek<AcDbDictionary>(found)) return {};
        idMap.assign({original, found, false});
        return found;
    }
    auto made = std::make_unique<AcDbDictionary>();
    AcDbObjectId id;
    if (owner->setAt(name, made.get(), id) != Acad::eOk) return {};
    made.release()->close();
    idMap.assign({original, id, false});
    return id;
}

/// Brings along into the other drawing each object among the `ids` that a record kept as it came refers to and that
/// the drawing names from its root, such as an image's definition, by the same names there, where the other drawing
/// has none of those names, and what it owns: other programs read the record with it, and may drop the record
/// without it. An entity or a table's record is none of them.
Acad::ErrorStatus BringNamedObjects(const std::vector<AcDbObjectId>& ids, AcDbIdMapping& idMap) {
    for (const AcDbObjectId id : ids) {
        if (!idMap.lookup(id).isNull() || id.isErased()) continue;
        const std::vector<std::wstring> names = acdbNamesFromRoot(id);
        if (names.empty()) continue;
        // The dictionaries on the way, from the root's entry down: each owns the next.
        std::vector<AcDbObjectId> originals{id};
        while (originals.size() < names.size()) originals.push_back(Peek(originals.back())->ownerId());
        std::ranges::reverse(originals);
        AcDbObjectId owner = idMap.destDb()->namedObjectsDictionaryId();
        for (std::size_t at = 0; at + 1 < names.size() && !owner.isNull(); ++at) {
            owner = DictionaryFor(owner, names[at], originals[at], idMap);
        }
        TAcDbObjectPtr<AcDbDictionary> dictionary(owner, AcDb::kForWrite);
        if (!dictionary || dictionary->has(names.back())) continue;
        const AcDbObject& object = *Peek(id);
        AcDbMemoryFiler filer(AcDb::kWblockCloneFiler);
        filer.setFilerStatus(object.dwgOutFields(&filer));
        std::unique_ptr<AcDbObject> copy = ReadCopy(object, filer);
        if (!copy) return Acad::eFilerError;
        AcDbObjectId copyId;
        if (const Acad::ErrorStatus status = dictionary->setAt(names.back(), copy.get(), copyId); status != Acad::eOk) {
            return status;
        }
        idMap.assign({id, copyId});
        if (const Acad::ErrorStatus status =
                CloneOwned(object, *copy.release(), filer.ids(), AcDb::kWblockCloneFiler, idMap);
            status != Acad::eOk) {
            return status;
        }
    }
    return Acad::eOk;
}

/// Brings along into the other drawing the dimension styles that a record kept as it came names by their names, which
/// the drawing keeps as records kept as they came, owned by its root as they are here, and the records that they
/// need: the written file has them under the same names. One that the other drawing has from the record of another
/// clone stays.
Acad::ErrorStatus BringDimensionStyles(const AcDbObject& record, AcDbIdMapping& idMap) {
    for (const AcDbProxyNamedRecord& named : acdbProxyNamedRecords(*acdbProxyData(&record))) {
        if (named.kind != AcDbProxyNamedRecord::Kind::kDimensionStyle) continue;
        const AcDbObjectId id = acdbKeptDimensionStyle(*record.database(), named.name);
        if (id.isNull() || !idMap.lookup(id).isNull()) continue;
        const AcDbObject& style = *Peek(id);
        AcDbMemoryFiler filer(AcDb::kWblockCloneFiler);
        filer.setFilerStatus(style.dwgOutFields(&filer));
        std::unique_ptr<AcDbObject> copy = ReadCopy(style, filer);
        if (!copy) return Acad::eFilerError;
        MapRecords(filer.ids(), idMap);
        TAcDbObjectPtr<AcDbObject> root(idMap.destDb()->namedObjectsDictionaryId(), AcDb::kForWrite);
        if (!root) return root.openStatus();
        AcDbObjectId copyId;
        if (const Acad::ErrorStatus status = ObjectStore::Append(*root, copy.get(), copyId); status != Acad::eOk)
            return status;
        idMap.assign({id, copyId});
        if (const Acad::ErrorStatus status =
                CloneOwned(style, *copy.release(), filer.ids(), AcDb::kWblockCloneFiler, idMap);
            status != Acad::eOk) {
            return status;
        }
    }
    return Acad::eOk;
}

/// The extension dictionary of each object of the drawing that has one, by its owner: a dictionary that an object
/// other than a dictionary owns, the last where it owns more, as a DXF file names it. An entity has one, and so has a
/// layer, a block or a text style.
std::unordered_map<AcDbObjectId, AcDbObjectId> ExtensionDictionaries(const AcDbDatabase& drawing) {
    std::unordered_map<AcDbObjectId, AcDbObjectId> dictionaries;
    for (const AcDbObjectId id : drawing.objectIds()) {
        const auto* dictionary = Peek<AcDbDictionary>(id);
        const AcDbObject* owner = dictionary ? Peek(dictionary->ownerId()) : nullptr;
        if (owner && !AcDbDictionary::cast(owner)) dictionaries[dictionary->ownerId()] = id;
    }
    return dictionaries;
}

/// Brings along into the other drawing the extension dictionary of each entity and record cloned since pair `first`,
/// owned by its copy, with what it holds, while the original keeps its own. The object does not file the dictionary,
/// which is known by its owner alone. A kept record names its own in its data, and has brought it along as it was
/// cloned; a record that the other drawing had already keeps its own.
Acad::ErrorStatus CloneExtensionDictionaries(const AcDbDatabase& source, AcDbIdMapping& idMap, std::size_t first) {
    const std::unordered_map<AcDbObjectId, AcDbObjectId> dictionaries = ExtensionDictionaries(source);
    for (std::size_t i = first; i < idMap.pairs().size() && !dictionaries.empty(); ++i) {
        const AcDbIdMapping::Pair pair = idMap.pairs()[i];
        const auto found = pair.isCloned ? dictionaries.find(pair.key) : dictionaries.end();
        if (found == dictionaries.end() || Peek<AcDbProxyEntity>(pair.key)) continue;
        if (const Acad::ErrorStatus status =
                CloneOwned(*Peek(pair.key), *Peek(pair.value), {found->second}, AcDb::kWblockCloneFiler, idMap);
            status != Acad::eOk) {
            return status;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus CloneInto(const AcDbObject& original, const AcRxObject* owner, AcDb::FilerType type,
                            AcDbIdMapping& idMap, AcDbObject*& clone) {
    clone = nullptr;
    if (!idMap.lookup(original.objectId()).isNull()) return Acad::eOk;
    AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(owner);
    if (!block || !AcDbEntity::cast(&original)) return Acad::eWrongObjectType;
    if (!block->database()) return Acad::eNoDatabase;
    idMap.setDestDb(block->database());

    const ProxyCloneScope scope(idMap);
    AcDbMemoryFiler filer(type);
    filer.setFilerStatus(original.dwgOutFields(&filer));
    std::unique_ptr<AcDbObject> copy = ReadCopy(original, filer);
    if (!copy) return filer.setFilerStatus(Acad::eFilerError);
    // Before the copy is appended, which would make a layer that it lacks with default settings.
    if (type == AcDb::kWblockCloneFiler) MapRecords(filer.ids(), idMap);

    const Acad::ErrorStatus status = block->appendAcDbEntity(AcDbEntity::cast(copy.get()));
    if (status != Acad::eOk) return status;
    clone = copy.release();
    idMap.assign({original.objectId(), clone->objectId()});
    if (type == AcDb::kWblockCloneFiler && acdbProxyData(&original)) {
        Acad::ErrorStatus brought = BringNamedObjects(filer.ids(), idMap);
        if (brought == Acad::eOk) brought = BringDimensionStyles(original, idMap);
        if (brought != Acad::eOk) return brought;
    }
    return CloneOwned(original, *clone, filer.ids(), type, idMap);
}

Acad::ErrorStatus DeepClone(const AcDbEntity& original, AcDbObject& owner, AcDbIdMapping& idMap) {
    AcDbObject* clone = nullptr;
    return original.subDeepClone(&owner, clone, idMap);
}

Acad::ErrorStatus WblockClone(const AcDbEntity& original, AcDbObject& owner, AcDbIdMapping& idMap) {
    AcDbObject* clone = nullptr;
    return original.subWblockClone(&owner, clone, idMap);
}

template <class Ids>
Acad::ErrorStatus CloneEach(const Ids& ids, AcDbObject& owner, AcDbIdMapping& idMap, CloneFunction clone) {
    for (const AcDbObjectId id : ids) {
        if (const Acad::ErrorStatus status = clone(*Peek<AcDbEntity>(id), owner, idMap); status != Acad::eOk) {
            return status;
        }
        // Some classes answer eOk whatever became of their clone.
        if (idMap.lookup(id).isNull()) return Acad::eFilerError;
    }
    return Acad::eOk;
}

/// Brings along what the records cloned since pair `first` need: a layer's linetype, a block's entities. The list
/// grows as it is walked, which keeps deeply nested blocks off the stack.
Acad::ErrorStatus CompleteRecords(AcDbIdMapping& idMap, std::size_t first) {
    for (std::size_t i = first; i < idMap.pairs().size(); ++i) {
        const AcDbIdMapping::Pair pair = idMap.pairs()[i];
        if (!pair.isCloned) continue;
        if (const auto* layer = Peek<AcDbLayerTableRecord>(pair.key)) {
            MapRecords({layer->linetypeObjectId()}, idMap);
        } else if (const auto* block = Peek<AcDbBlockTableRecord>(pair.key)) {
            const Acad::ErrorStatus status = CloneEach(block->entityIds(), *Peek(pair.value), idMap, WblockClone);
            if (status != Acad::eOk) return status;
        }
    }
    return Acad::eOk;
}

void TranslateIds(AcDbObject& clone, const AcDbIdMapping& idMap) {
    const ProxyCloneScope scope(idMap);
    AcDbMemoryFiler filer(AcDb::kIdXlateFiler);
    clone.dwgOutFields(&filer);
    filer.translateIds(idMap);
    ObjectStore::Of(clone).WriteSilently(SlotOf(clone.objectId()), [&] { clone.dwgInFields(&filer); });
}

/// Translates and closes the clones from pair `first` on, or takes them back when the cloning has failed.
void FinishClones(const AcDbIdMapping& idMap, std::size_t first, bool succeeded) {
    std::vector<AcDbObject*> clones;
    for (std::size_t i = first; i < idMap.pairs().size(); ++i) {
        if (idMap.pairs()[i].isCloned) clones.push_back(Peek(idMap.pairs()[i].value));
    }
    if (!succeeded) {
        for (AcDbObject* clone : clones) ObjectStore::Of(*clone).Withdraw(clone->objectId());
        return;
    }
    // Readable, since one clone may look another up as it reads its fields.
    for (AcDbObject* clone : clones) clone->downgradeOpen();
    for (AcDbObject* clone : clones) TranslateIds(*clone, idMap);
    for (AcDbObject* clone : clones) clone->close();
}

Acad::ErrorStatus CloneObjects(const AcDbDatabase& source, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                               AcDbIdMapping& idMap, CloneFunction clone) {
    for (const AcDbObjectId id : ids) {
        if (id.database() != &source) return Acad::eWrongDatabase;
        if (id.isErased()) return Acad::eWasErased;
        if (!Peek<AcDbEntity>(id)) return Acad::eWrongObjectType;
    }
    TAcDbObjectPtr<AcDbBlockTableRecord> owner(ownerId, AcDb::kForWrite);
    if (!owner) return owner.openStatus();

    idMap.setDestDb(ownerId.database());
    const bool wasBringing = std::exchange(isBringingDictionaries, idMap.bringsExtensionDictionaries());
    const std::size_t first = idMap.pairs().size();
    Acad::ErrorStatus status = CloneEach(ids, *owner, idMap, clone);
    if (status == Acad::eOk) status = CompleteRecords(idMap, first);
    if (status == Acad::eOk && clone == WblockClone && idMap.bringsExtensionDictionaries()) {
        status = CloneExtensionDictionaries(source, idMap, first);
    }
    owner.close();
    FinishClones(idMap, first, status == Acad::eOk);
    ForgetProxyClones(idMap);
    isBringingDictionaries = wasBringing;
    return status;
}

}  // namespace

AcDbIdMapping::AcDbIdMapping(const AcDbIdMapping& other)
    : pairs_(other.pairs_), values_(other.values_), destination_(other.destination_) {
    setBringsExtensionDictionaries(other.bringsExtensionDictionaries());
}

AcDbIdMapping::AcDbIdMapping(AcDbIdMapping&& other) noexcept
    : pairs_(std::move(other.pairs_)), values_(std::move(other.values_)), destination_(other.destination_) {
    if (WithoutDictionaries().erase(&other) != 0) WithoutDictionaries().insert(this);
}

AcDbIdMapping& AcDbIdMapping::operator=(const AcDbIdMapping& other) {
    if (this == &other) return *this;
    pairs_ = other.pairs_;
    values_ = other.values_;
    destination_ = other.destination_;
    setBringsExtensionDictionaries(other.bringsExtensionDictionaries());
    return *this;
}

AcDbIdMapping& AcDbIdMapping::operator=(AcDbIdMapping&& other) noexcept {
    if (this == &other) return *this;
    pairs_ = std::move(other.pairs_);
    values_ = std::move(other.values_);
    destination_ = other.destination_;
    const bool brings = !WithoutDictionaries().erase(&other);
    setBringsExtensionDictionaries(brings);
    return *this;
}

AcDbIdMapping::~AcDbIdMapping() {
    WithoutDictionaries().erase(this);
    ForgetProxyClones(*this);
}

bool AcDbIdMapping::bringsExtensionDictionaries() const {
    return !WithoutDictionaries().contains(this);
}

void AcDbIdMapping::setBringsExtensionDictionaries(bool brings) {
    if (brings) {
        WithoutDictionaries().erase(this);
    } else {
        WithoutDictionaries().insert(this);
    }
}

bool acdbCloneBringsExtensionDictionaries() {
    return isBringingDictionaries;
}

void AcDbIdMapping::assign(const Pair& pair) {
    if (values_.emplace(pair.key, pair.value).second) pairs_.push_back(pair);
}

AcDbObjectId AcDbIdMapping::lookup(AcDbObjectId key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? AcDbObjectId() : found->second;
}

AcDbObjectId AcDbIdMapping::translate(AcDbObjectId id) const {
    if (const AcDbObjectId counterpart = lookup(id); !counterpart.isNull()) return counterpart;
    return id.database() == destination_ ? id : AcDbObjectId();
}

Acad::ErrorStatus AcDbObject::subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool) const {
    return CloneInto(*this, owner, AcDb::kDeepCloneFiler, idMap, clone);
}

Acad::ErrorStatus AcDbObject::subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool) const {
    return CloneInto(*this, owner, AcDb::kWblockCloneFiler, idMap, clone);
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                                 AcDbIdMapping& idMap) {
    return ownerId.database() == this ? CloneObjects(*this, ids, ownerId, idMap, DeepClone) : Acad::eWrongDatabase;
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                                   AcDbIdMapping& idMap) {
    return CloneObjects(*this, ids, ownerId, idMap, WblockClone);
}
