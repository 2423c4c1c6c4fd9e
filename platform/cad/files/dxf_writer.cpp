/*
 * Turns an open drawing database into the text of a DXF file. `WriteDxf` runs one `DxfWriter`,
 * whose survey first sorts the objects into lists by owner and kind, declares their handles, and
 * settles those of some records that the format needs and the drawing may lack. The sections then
 * draw on these lists and send their groups to one shared `DxfOutput`, whose text is taken in
 * pieces and joined in file order. `WriteObject` chooses between a proxy's own groups, wrapped
 * binary fields and the object's DXF fields. Handles, classes and application names gather along
 * the way, so the parts that list them are written after the parts that use them.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/head_brackets.h"
#include "cad/database/object_store.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/binary_filer.h"
#include "cad/files/dxf_file.h"
#include "cad/files/dxf_records.h"
#include "system/utf8.h"

namespace {

using Ids = std::vector<AcDbObjectId>;

/// The tables whose records can only be proxies.
constexpr std::wstring_view kForeignTables[] = {L"VPORT", L"VIEW", L"UCS", L"DIMSTYLE", L"APPID"};

// Null both for an object that is no proxy and for a proxy whose bytes are in another format.
// Foreign records are listed by this answer, so the writers of those tables dereference it without
// a test, while a proxy in another format ends in `WriteWrapped`.
const AcDbProxyData* DxfProxyData(const AcDbObject& object) {
    const AcDbProxyData* proxy = acdbProxyData(&object);
    return proxy && proxy->format == FieldFormat::kDxf ? proxy : nullptr;
}

// The validity test comes first, so an invalid id answers false and is never asked for its class.
bool IsA(AcDbObjectId id, const AcRxClass* rxClass) {
    return id.isValid() && id.objectClass()->isDerivedFrom(rxClass);
}

/// Other programs refuse a file in which an INSERT names no block.
bool LacksItsBlock(const AcDbObject& object) {
    const AcDbBlockReference* reference = AcDbBlockReference::cast(&object);
    return reference && !reference->blockTableRecord().isLive();
}

// Only the records of the DIMSTYLE table differ; the head of that table takes the usual code,
// which `BeginTable` puts directly.
int HandleCodeOf(std::wstring_view type) {
    return type == L"DIMSTYLE" ? dxf::kDimStyleHandle : dxf::kHandle;
}

class DxfWriter {
public:
    DxfWriter(AcDbDatabase& database, Warnings& warnings)
        : database_(database), out_(database, warnings), nextHandle_(database.handseed()) {}

    std::string Write() {
        // Must precede every section, since the sections read the lists made here and
        // `WriteBracket` drops a reference to any id that is not declared.
        Survey();
        // The header, the classes and the applications follow from all the rest, so the file is written back to front.
        WriteBlocks();
        WriteEntities();
        WriteObjects();
        out_.Put(dxf::kType, "EOF");
        // Taking the text empties the output for the next piece, but the application names
        // gathered with it must stay, because `WriteApplicationTable` asks for them later.
        const std::string body = out_.TakeText();
        WriteTables();
        const std::string tables = out_.TakeText();
        WriteHeader();
        WriteClasses();
        // This is the seed as the database has it, not the header's: whatever `NewHandle` gave out
        // lies at or above this number, and `$HANDSEED` lies past that too.
        return std::string(dxf::kOpeningComment) + HandleText(database_.handseed()) + '\n' + out_.TakeText() + tables +
               body;
    }

private:
    // What goes where.

    void Survey() {
        // Every object is declared before anything else is settled. `SurveyRemade` gives a kept
        // handle back only if no object has it, which it cannot tell until this loop is done.
        for (const AcDbObjectId id : database_.objectIds()) Survey(*OpenForSaving(id));
        SurveyDictionariesExtensions();
        SurveyRemade();
        paperSpaceId_ = database_.findBlock(dxf::kPaperSpace);
        SurveyTableOrder();
        // A drawing without a paper space block still gets one in the file. Its handle is fixed
        // here because `WriteBlocks` refers to it long before `WriteBlockTable` writes the record.
        paperSpace_ = paperSpaceId_.isNull() ? NewHandle() : paperSpaceId_.handle();
        // Still zero when no placeholder came in as a proxy. The layers need a handle to name in
        // any case, and `WriteObjects` later tells by its size whether the object must be made.
        if (plotStyle_ == 0) plotStyle_ = NewHandle();
    }

    void Survey(const AcDbObject& object) {
        const AcDbObjectId id = object.objectId();
        const AcDbObjectId owner = object.ownerId();
        const AcDbProxyData* proxy = DxfProxyData(object);
        out_.Declare(object.handle());
        if (proxy) SurveyProxy(*proxy, object.handle());

        // Entities and table records are both listed under their owner, so one map serves for a
        // block's contents and for a table's records. The order is that of the database's ids, and
        // the file keeps it.
        if (object.isKindOf(AcDbEntity::desc()) || object.isKindOf(AcDbSymbolTableRecord::desc())) {
            members_[owner].push_back(id);
        } else if (proxy && std::ranges::count(kForeignTables, proxy->dxfName) > 0) {
            // Listed by type and not by owner, as the drawing has no table object for these; their
            // table's head is made by `WriteForeignTable` or `WriteApplicationTable`.
            foreignRecords_[proxy->dxfName].push_back(id);
        } else if (!owner.isNull()) {
            objects_.push_back(id);
            if (IsA(id, AcDbDictionary::desc())) {
                // A dictionary owned by anything but a dictionary can only be the extension of its
                // owner. Between two dictionaries ownership alone does not tell, so the pair waits
                // for `SurveyDictionariesExtensions`, which needs the owner's entries.
                if (!IsA(owner, AcDbDictionary::desc())) {
                    extensions_[owner] = id;
                } else {
                    ownedDictionaries_.emplace_back(owner, id);
                }
            }
        }
    }

    /// A dictionary's extension dictionary is a dictionary that it owns and no entry of it names; the reader keeps it
    /// so. Where a dictionary owns more than one such, none is told to be it, and each stays as it is.
    void SurveyDictionariesExtensions() {
        // Sorting brings the pairs of one owner together, so each pass of the loop handles one
        // run. If dictionary A owns B, C and D and its entries name B and C, only D is left and
        // becomes the extension of A; if they name B alone, C and D are both left and neither is
        // chosen.
        std::ranges::sort(ownedDictionaries_);
        for (auto from = ownedDictionaries_.begin(); from != ownedDictionaries_.end();) {
            const AcDbObjectId owner = from->first;
            const auto to =
                std::find_if(from, ownedDictionaries_.end(), [&](const auto& each) { return each.first != owner; });
            const auto object = OpenForSaving(owner);
            const auto* dictionary = AcDbDictionary::cast(object.get());
            std::unordered_set<std::int64_t> named;
            for (const AcDbDictionary::Entry& entry :
                 dictionary ? dictionary->entries() : std::vector<AcDbDictionary::Entry>())
                named.insert(entry.id.asOldId());
            std::vector<AcDbObjectId> unnamed;
            for (auto each = from; each != to; ++each) {
                if (!named.contains(each->second.asOldId())) unnamed.push_back(each->second);
            }
            if (unnamed.size() == 1) extensions_[owner] = unnamed.front();
            from = to;
        }
    }

    /// The handles that the file read gave the tables' heads and the blocks' beginnings and ends that are made again
    /// here, where no object has taken one since, so that a reference to one stays.
    void SurveyRemade() {
        const ObjectStore::FileHandles& kept = ObjectStore::Of(database_).FileHandlesKept();
        // Answers zero for a handle that cannot be had. One that can is declared at once, so a
        // second claim to the same number, even the end of the same block, gets zero and later a
        // new handle.
        const auto take = [&](AcDbHandle handle) {
            if (handle == 0 || out_.IsHandleDeclared(handle)) return AcDbHandle{0};
            out_.Declare(handle);
            return handle;
        };
        for (const auto& [type, handle] : kept.tables) {
            if (const AcDbHandle taken = take(handle)) remadeTables_.emplace(type, taken);
        }
        if (kept.blocks.empty()) return;
        for (const AcDbObjectId id : members_[database_.blockTableId()]) {
            const auto handles = kept.blocks.find(id);
            if (handles == kept.blocks.end()) continue;
            // The two are taken in the order written, beginning before end. A zero in a pair means
            // that `WriteBlock` makes a new handle for that half only.
            const std::pair<AcDbHandle, AcDbHandle> taken{take(handles->second.first), take(handles->second.second)};
            if (taken.first != 0 || taken.second != 0) remadeBlocks_.emplace(id.handle(), taken);
        }
    }

    /// The records' places in the tables as written, by which the proxy graphics name layers and linetypes.
    void SurveyTableOrder() {
        // The numbers count from zero through the same lists that `WriteTable` walks, so they hold
        // only as long as both keep the same order and nothing is added to the lists in between.
        ProxyGraphicsTables tables;
        int index = 0;
        for (const AcDbObjectId id : members_[database_.layerTableId()]) tables.layers.emplace(id, index++);
        index = 0;
        for (const AcDbObjectId id : members_[database_.linetypeTableId()]) {
            const auto record = OpenForSaving(id);
            const auto* linetype = AcDbSymbolTableRecord::cast(record.get());
            const CString name(linetype ? linetype->name().c_str() : L"");
            if (name.CompareNoCase(L"ByLayer") == 0) tables.byLayerLinetype = index;
            if (name.CompareNoCase(L"ByBlock") == 0) tables.byBlockLinetype = id;
            tables.linetypes.emplace(id, index++);
        }
        if (const AcDbObjectId style = database_.textstyle(); !style.isNull()) {
            const auto record = OpenForSaving(style);
            if (const auto* font = AcDbTextStyleTableRecord::cast(record.get())) {
                tables.textFont = font->fileName();
                tables.bigFont = font->bigFontFileName();
            }
        }
        out_.SetProxyGraphicsTables(std::move(tables));
    }

    void SurveyProxy(const AcDbProxyData& proxy, AcDbHandle handle) {
        AcDbHandle lastPointer = 0;
        DxfScanner scanner(proxy.bytes);
        // The handles inside the bytes belong to parts such as vertices and attributes, which are
        // no objects of the database; declaring them keeps references to them and keeps
        // `SurveyRemade` from giving them away.
        for (DxfGroup group; scanner.Next(group);) {
            if (group.code == dxf::kHandle) out_.Declare(group.Handle().value_or(0));
            if (group.code == dxf::kSoftPointer) lastPointer = group.Handle().value_or(0);
        }
        // A layout ends by naming its block, whose record must point back.
        if (proxy.dxfName == L"LAYOUT") layouts_[lastPointer] = handle;
        // The first placeholder met is the one that all layers will name; later ones are written
        // but not used for this.
        if (proxy.dxfName == L"ACDBPLACEHOLDER" && plotStyle_ == 0) plotStyle_ = handle;
    }

    // Starts at the database's seed and only rises, so a number is given once. The database's own
    // seed is not moved, and `WriteObjects` relies on that. The header must be written after the
    // last call.
    AcDbHandle NewHandle() { return nextHandle_++; }

    // Records.

    void Begin(std::wstring_view type, AcDbHandle handle) {
        out_.writeString(dxf::kType, type);
        out_.PutHandle(HandleCodeOf(type), handle);
    }

    void BeginScaffold(std::wstring_view type, AcDbHandle handle, AcDbHandle owner) {
        Begin(type, handle);
        out_.PutHandle(dxf::kSoftPointer, owner);
    }

    // The ids come by value because the undeclared ones are erased here: a reference to an object
    // that is not in the file would lead nowhere. When none is left, no bracket is written at all.
    void WriteBracket(std::string_view name, int code, Ids ids) {
        std::erase_if(ids, [&](AcDbObjectId id) { return !out_.IsDeclared(id); });
        if (ids.empty()) return;
        out_.Put(dxf::kBracket, name);
        for (const AcDbObjectId id : ids) out_.writeObjectId(code, id);
        out_.Put(dxf::kBracket, "}");
    }

    void WriteExtension(AcDbObjectId id) {
        const auto found = extensions_.find(id);
        if (found != extensions_.end()) WriteBracket("{ACAD_XDICTIONARY", dxf::kHardOwner, {found->second});
    }

    void WriteXData(const AcDbObject& object) {
        const ResbufPtr chain(object.xData());
        for (const resbuf* item = chain.get(); item; item = item->rbnext) {
            const int code = item->restype;
            switch (KindOfGroup(code)) {
                // A point is one item in the chain but several groups in the file, so the code
                // that starts one must go out through `writePoint3d`.
                case DxfKind::kReal:
                    StartsPoint(code) ? out_.writePoint3d(code, item->resval.rpoint)
                                      : out_.writeDouble(code, item->resval.rreal);
                    break;
                case DxfKind::kInteger: out_.writeInt(code, item->resval.rint); break;
                default: out_.writeString(code, item->resval.rstring);
            }
        }
    }

    /// The groups as they came, under the proxy's present handle and owner.
    void WriteProxy(const AcDbProxyData& proxy, AcDbHandle handle, AcDbHandle owner) {
        Begin(proxy.dxfName, handle);
        // The head lasts until the first group that is neither in a bracket nor a handle. With a
        // reactors bracket, an old owner and then a subclass marker, the bracket is copied, the
        // old owner dropped, and the present owner put just before the marker.
        bool inHead = true;
        HeadBrackets brackets;
        std::optional<DxfGroup> layer;
        std::optional<DxfGroup> paperSpace;
        std::string_view lastPart;
        bool hasParts = false;
        DxfScanner scanner(proxy.bytes);
        DxfGroup next;
        bool hasNext = scanner.Next(next);
        while (hasNext) {
            const DxfGroup group = next;
            // The scanner runs one group ahead, because the brackets are judged by the code that
            // follows. Since it moves on here, the `continue` statements below lose no group.
            hasNext = scanner.Next(next);
            if (inHead) {
                const bool isInBracket = brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "",
                                                        hasNext ? next.code : HeadBrackets::kEnd);
                // A bracket of the host's own that lost its end is written closed.
                if (!brackets.Unclosed().empty()) out_.Put(dxf::kBracket, "}");
                if (!isInBracket) {
                    // Handles in the head outside a bracket are those the record had in the file
                    // it came from; `Begin` and the next line write the present ones instead.
                    if (KindOfGroup(group.code) == DxfKind::kHandle) continue;
                    out_.PutHandle(dxf::kSoftPointer, owner);
                    inHead = false;
                }
            }
            // Only the first layer and space before any part count, as they are the record's own;
            // the same codes inside a vertex or attribute are left out by `lastPart`.
            if (group.code == dxf::kLayer && lastPart.empty() && !layer) layer = group;
            if (group.code == dxf::kInPaperSpace && lastPart.empty() && !paperSpace) paperSpace = group;
            if (group.code == dxf::kPartsFollow && lastPart.empty()) hasParts = group.Integer() == 1;
            if (group.code == dxf::kType) lastPart = group.Word();
            // A copy's vertex or attribute is given its handle here, as a part of its own.
            if (group.code == dxf::kHandle && !lastPart.empty() && group.Handle() == AcDbHandle(0)) {
                out_.PutHandle(dxf::kHandle, NewHandle());
                continue;
            }
            out_.Copy(group);
        }
        if (!brackets.Open().empty()) out_.Put(dxf::kBracket, "}");
        // A record that held nothing beyond its head never met the group that ends it, so its
        // owner is written here.
        if (inHead) out_.PutHandle(dxf::kSoftPointer, owner);
        // Parts that lost their end are given one, and so is a polyline's or a reference's head that gives it parts
        // and has none left.
        const bool givesParts = hasParts && (proxy.dxfName == L"POLYLINE" || proxy.dxfName == L"INSERT");
        // A polyline whose last part is a VERTEX gets an end, one whose last part is SEQEND does
        // not. A reference whose head promises parts but has none gets one too, since a reader
        // would go on looking for them.
        if ((!lastPart.empty() || givesParts) && lastPart != "SEQEND") WriteEndOfParts(handle, paperSpace, layer);
    }

    /// Vertices or attributes that lost their end, which other programs cannot read without it, are given one.
    void WriteEndOfParts(AcDbHandle parent, const std::optional<DxfGroup>& paperSpace,
                         const std::optional<DxfGroup>& layer) {
        BeginScaffold(L"SEQEND", NewHandle(), parent);
        out_.Put(dxf::kSubclass, "AcDbEntity");
        // In the space and on the layer of the record.
        if (paperSpace) out_.Copy(*paperSpace);
        if (layer) {
            out_.Copy(*layer);
        } else {
            out_.Put(dxf::kLayer, "0");
        }
    }

    void WriteWrapped(const AcDbObject& object) {
        const AcDbProxyData* proxy = acdbProxyData(&object);
        const AcDbEntity* entity = AcDbEntity::cast(&object);
        const std::wstring type = FromUtf8(entity ? WrappedObject::kEntityType : WrappedObject::kObjectType);
        BeginScaffold(type, object.handle(), object.ownerId().handle());
        // The call names the base class on purpose, so only the groups common to all entities are
        // written and the derived class's fields travel in the binary wrapper alone.
        if (entity) entity->AcDbEntity::dxfOutFields(&out_);
        WrappedObject{FileClass::Of(object), proxy ? proxy->bytes : BinaryFieldsOf(object)}.Write(out_);
        DeclareClass({.name = entity ? L"CadHostEntity" : L"CadHostObject",
                      .dxfName = type,
                      .appName = L"cadhost",
                      .isEntity = entity != nullptr});
    }

    // The first description of a type stays and later ones are ignored, so this may be called for
    // every object.
    void DeclareClass(const FileClass& fileClass) { classes_.try_emplace(fileClass.dxfName, fileClass); }

    /// `writeMore` adds to the object's own groups.
    template <class WriteMore>
    void WriteObject(AcDbObjectId id, WriteMore writeMore) {
        // The order of the tests matters: a DXF proxy goes back as it came, and only then is any
        // other proxy, a class without a DXF name or a reference without its block wrapped. On
        // both of those ways `writeMore` is not called.
        const auto object = OpenForSaving(id);
        const std::wstring_view type = DxfNameOf(object->isA());
        if (const AcDbProxyData* proxy = DxfProxyData(*object)) {
            // The types that DXF itself defines come without a class.
            if (!proxy->className.empty()) DeclareClass(FileClass::Of(*object));
            return WriteProxy(*proxy, id.handle(), object->ownerId().handle());
        }
        if (acdbProxyData(object.get()) || type.empty() || LacksItsBlock(*object)) return WriteWrapped(*object);

        if (!IsBuiltIn(*object->isA()) && !classes_.contains(type)) DeclareClass(FileClass::Of(*object));
        Begin(type, id.handle());
        WriteBracket("{ACAD_REACTORS", dxf::kSoftPointer, object->reactors().items());
        WriteExtension(id);
        out_.writeObjectId(dxf::kSoftPointer, object->ownerId());
        // Other programs show our own entities by their proxy graphics.
        out_.SetProxyGraphics(!IsBuiltIn(*object->isA()) && object->isKindOf(AcDbEntity::desc()));
        const Acad::ErrorStatus status = WriteDxfFields(*object, out_);
        out_.SetProxyGraphics(false);
        // Between the fields and the extended data, because extended data must close a record and
        // groups added after it would be read as part of it.
        writeMore();
        WriteXData(*object);
        CheckWritten(*object, out_, status);
    }

    // Goes by the name alone, so a class of our own must not begin with this prefix, or it would
    // be written without a class record and without proxy graphics.
    static bool IsBuiltIn(const AcRxClass& rxClass) { return std::wstring_view(rxClass.name()).starts_with(L"AcDb"); }

    void WriteAll(const Ids& ids) {
        for (const AcDbObjectId id : ids) WriteObject(id, [] {});
    }

    // Sections.

    void BeginSection(std::string_view name) {
        out_.Put(dxf::kType, "SECTION");
        out_.Put(dxf::kName, name);
    }

    void EndSection() { out_.Put(dxf::kType, "ENDSEC"); }

    void WriteHeader() {
        const auto variable = [&](std::string_view name) -> DxfOutput& {
            out_.Put(dxf::kVariable, name);
            return out_;
        };
        BeginSection("HEADER");
        variable("$ACADVER").Put(1, "AC1032");
        variable("$DWGCODEPAGE").Put(3, "ANSI_1252");
        // The next free number, past every one that `NewHandle` gave out while the tables and the
        // body were written.
        variable("$HANDSEED").PutHandle(dxf::kHandle, nextHandle_);
        variable("$INSUNITS").writeInt(70, dxf::kMillimetres);
        variable("$MEASUREMENT").writeInt(70, 1);
        variable("$UCSORG").writePoint3d(10, database_.ucsorg());
        variable("$UCSXDIR").writeVector3d(10, database_.ucsxdir());
        variable("$UCSYDIR").writeVector3d(10, database_.ucsydir());
        EndSection();
    }

    void WriteClasses() {
        BeginSection("CLASSES");
        for (const auto& [type, fileClass] : classes_) {
            out_.Put(dxf::kType, "CLASS");
            out_.writeString(1, type);
            out_.writeString(2, fileClass.name);
            out_.writeString(3, fileClass.appName);
            out_.writeInt(90, fileClass.proxyFlags);
            out_.writeInt(91, 0);
            out_.writeInt(280, 0);
            // Tells a reader whether objects of the class stand among the entities or in the
            // OBJECTS section.
            out_.writeInt(281, fileClass.isEntity);
        }
        EndSection();
    }

    /// Answers the table's handle. The id is null for a table that the drawing does not have.
    AcDbHandle BeginTable(std::wstring_view type, AcDbObjectId id, std::size_t count) {
        const auto remade = remadeTables_.find(type);
        // The drawing's own table comes first, then the handle the file read had for it, and a new
        // one last.
        const AcDbHandle handle = !id.isNull()                    ? id.handle()
                                  : remade != remadeTables_.end() ? remade->second
                                                                  : NewHandle();
        out_.Put(dxf::kType, "TABLE");
        out_.writeString(dxf::kName, type);
        out_.PutHandle(dxf::kHandle, handle);
        WriteExtension(id);
        out_.PutHandle(dxf::kSoftPointer, 0);
        out_.writeSubclass(L"AcDbSymbolTable");
        // The group holds a 16-bit number, so the count is capped: 40000 records are given as
        // 32767. All of them are still written, and ENDTAB marks where they stop.
        out_.writeInt(70, static_cast<std::int64_t>(std::min<std::size_t>(count, INT16_MAX)));
        if (type == L"DIMSTYLE") out_.writeSubclass(L"AcDbDimStyleTable");
        return handle;
    }

    void EndTable() { out_.Put(dxf::kType, "ENDTAB"); }

    void WriteScaffoldRecord(std::wstring_view type, std::wstring_view subclass, std::string_view name,
                             AcDbHandle handle, AcDbHandle table) {
        BeginScaffold(type, handle, table);
        out_.writeSubclass(L"AcDbSymbolTableRecord");
        out_.writeSubclass(subclass);
        out_.Put(dxf::kName, name);
        out_.writeInt(dxf::kFlags, 0);
    }

    template <class WriteMore>
    void WriteTable(std::wstring_view type, AcDbObjectId table, WriteMore writeMore) {
        BeginTable(type, table, members_[table].size());
        for (const AcDbObjectId id : members_[table]) WriteObject(id, writeMore);
        EndTable();
    }

    void WriteForeignTable(std::wstring_view type) {
        const Ids& ids = foreignRecords_[std::wstring(type)];
        // A file without dimension styles still gets one named Standard, and the count in the head
        // must include it.
        const bool needsStandard = type == L"DIMSTYLE" && ids.empty();
        const AcDbHandle table = BeginTable(type, {}, needsStandard ? 1 : ids.size());
        // The opened object lives until the end of the whole expression, so the proxy data stay
        // valid throughout the call. The made table's handle replaces the record's owner.
        for (const AcDbObjectId id : ids) WriteProxy(*DxfProxyData(*OpenForSaving(id)), id.handle(), table);
        if (needsStandard) WriteScaffoldRecord(type, L"AcDbDimStyleTableRecord", "Standard", NewHandle(), table);
        EndTable();
    }

    void WriteBlockTable() {
        const Ids& blocks = members_[database_.blockTableId()];
        // The test adds one to the count when the paper space record is made below.
        const AcDbHandle table =
            BeginTable(L"BLOCK_RECORD", database_.blockTableId(), blocks.size() + paperSpaceId_.isNull());
        for (const AcDbObjectId id : blocks) {
            WriteObject(id, [&] {
                // The pointer back from block to layout, from what `SurveyProxy` found at the end
                // of each layout.
                if (layouts_.contains(id.handle())) out_.PutHandle(340, layouts_[id.handle()]);
            });
        }
        if (paperSpaceId_.isNull()) {
            WriteScaffoldRecord(L"BLOCK_RECORD", L"AcDbBlockTableRecord", ToUtf8(dxf::kPaperSpace), paperSpace_, table);
        }
        EndTable();
    }

    /// The applications that another writer's file had, which others may refer to, under their handles, and a record
    /// made for each other application that the extended data name.
    void WriteApplicationTable() {
        // The keys are in upper case because names that differ only in case are one application.
        // If the data name "acad" and "MyApp" and a kept record is called "MYAPP", only ACAD is
        // left to be made.
        std::map<CString, std::string> names{{L"ACAD", "ACAD"}};
        for (const std::string& name : out_.applications()) names.emplace(CString(FromUtf8(name)).MakeUpper(), name);
        const Ids& kept = foreignRecords_[L"APPID"];
        for (const AcDbObjectId id : kept) {
            DxfScanner scanner(DxfProxyData(*OpenForSaving(id))->bytes);
            for (DxfGroup group; scanner.Next(group);) {
                if (group.code != dxf::kName) continue;
                names.erase(CString(group.Text()).MakeUpper());
                break;
            }
        }
        const AcDbHandle table = BeginTable(L"APPID", {}, kept.size() + names.size());
        for (const AcDbObjectId id : kept) WriteProxy(*DxfProxyData(*OpenForSaving(id)), id.handle(), table);
        for (const auto& [key, name] : names) {
            WriteScaffoldRecord(L"APPID", L"AcDbRegAppTableRecord", name, NewHandle(), table);
        }
        EndTable();
    }

    void WriteTables() {
        // These two stand last in the section, yet their extended data may name more applications.
        WriteForeignTable(L"DIMSTYLE");
        WriteBlockTable();
        const std::string lastTables = out_.TakeText();

        BeginSection("TABLES");
        WriteForeignTable(L"VPORT");
        WriteTable(L"LTYPE", database_.linetypeTableId(), [] {});
        // `plotStyle_` was settled in the survey, so it can be named here whether its object came
        // with the drawing or was made by `WritePlotStyles`.
        WriteTable(L"LAYER", database_.layerTableId(), [&] { out_.PutHandle(390, plotStyle_); });
        WriteTable(L"STYLE", database_.textStyleTableId(), [] {});
        WriteForeignTable(L"VIEW");
        WriteForeignTable(L"UCS");
        // Comes after the other tables and the body, so the output has met the applications that
        // their extended data name.
        WriteApplicationTable();
        out_.PutText(lastTables);
        EndSection();
    }

    void WriteBlock(std::wstring_view name, AcDbHandle record, const AcGePoint3d& origin, const Ids& entities) {
        constexpr int kAnonymousFlag = 1;
        constexpr int kHasAttributesFlag = 2;
        const auto remade = remadeBlocks_.find(record);
        const auto begin = [&](std::wstring_view type, std::wstring_view subclass) {
            // A kept handle of zero, or no entry for the block, leads to a new handle. The
            // beginning and the end are looked up apart, as one may have been kept without the
            // other.
            const AcDbHandle kept = remade == remadeBlocks_.end() ? 0
                                    : type == L"BLOCK"            ? remade->second.first
                                                                  : remade->second.second;
            BeginScaffold(type, kept != 0 ? kept : NewHandle(), record);
            out_.writeSubclass(L"AcDbEntity");
            out_.Put(dxf::kLayer, "0");
            out_.writeSubclass(subclass);
        };
        const bool isAnonymous = IsAnonymousBlock(name);
        const bool hasAttributes =
            std::ranges::any_of(entities, [](AcDbObjectId id) { return IsA(id, AcDbAttributeDefinition::desc()); });

        begin(L"BLOCK", L"AcDbBlockBegin");
        out_.writeString(dxf::kName, name);
        // The flags add up: an anonymous block that holds an attribute definition gets 1 + 2 = 3.
        out_.writeInt(dxf::kFlags, (isAnonymous ? kAnonymousFlag : 0) | (hasAttributes ? kHasAttributesFlag : 0));
        out_.writePoint3d(10, origin);
        out_.writeString(3, name);
        out_.Put(1, "");
        WriteAll(entities);
        begin(L"ENDBLK", L"AcDbBlockEnd");
    }

    void WriteBlocks() {
        BeginSection("BLOCKS");
        for (const AcDbObjectId id : members_[database_.blockTableId()]) {
            const auto object = OpenForSaving(id);
            const AcDbBlockTableRecord& block = *AcDbBlockTableRecord::cast(object.get());
            // The entities of the two spaces belong to the ENTITIES section, so their blocks are
            // written empty here; otherwise each would stand in the file twice under one handle.
            const bool isSpace = id == database_.modelSpaceId() || id == paperSpaceId_;
            WriteBlock(block.name(), id.handle(), block.origin(), isSpace ? Ids() : members_[id]);
        }
        // Uses the same handle as the record that `WriteBlockTable` makes under the same
        // condition, which ties the two together.
        if (paperSpaceId_.isNull()) WriteBlock(dxf::kPaperSpace, paperSpace_, {}, {});
        EndSection();
    }

    void WriteEntities() {
        BeginSection("ENTITIES");
        WriteAll(members_[database_.modelSpaceId()]);
        // On for the paper space entities alone, and off again because the objects and tables go
        // through the same output afterwards.
        out_.SetPaperSpace(true);
        WriteAll(members_[paperSpaceId_]);
        out_.SetPaperSpace(false);
        EndSection();
    }

    void WriteEntry(std::string_view name, AcDbHandle handle) {
        out_.Put(3, name);
        out_.PutHandle(dxf::kSoftOwner, handle);
    }

    void BeginScaffoldDictionary(std::wstring_view type, AcDbHandle handle) {
        BeginScaffold(type, handle, database_.namedObjectsDictionaryId().handle());
        out_.writeSubclass(L"AcDbDictionary");
        // The cloning rule: an entry that exists already is kept.
        out_.writeInt(281, 1);
    }

    /// Every layer must name a plot style.
    void WritePlotStyles(AcDbHandle dictionary) {
        BeginScaffoldDictionary(L"ACDBDICTIONARYWDFLT", dictionary);
        WriteEntry(dxf::kPlotStyleEntry, plotStyle_);
        out_.writeSubclass(L"AcDbDictionaryWithDefault");
        out_.PutHandle(340, plotStyle_);
        // The placeholder takes the handle that the layers name and is owned by the dictionary
        // just written, which gives it both as its entry and as its default.
        BeginScaffold(L"ACDBPLACEHOLDER", plotStyle_, dictionary);
        DeclareClass({L"AcDbDictionaryWithDefault", L"ACDBDICTIONARYWDFLT", L"ObjectDBX Classes"});
        DeclareClass({L"AcDbPlaceHolder", L"ACDBPLACEHOLDER", L"ObjectDBX Classes"});
    }

    void WriteObjects() {
        const AcDbObjectId root = database_.namedObjectsDictionaryId();
        const bool hasGroups = AcDbDictionary::cast(OpenForSaving(root).get())->has(FromUtf8(dxf::kGroupsEntry));
        // Zero stands for a dictionary that need not be made. Both handles must be settled before
        // the root is written, as its entries name them.
        const AcDbHandle groups = hasGroups ? 0 : NewHandle();
        // A handle below the database's seed belongs to an object that the drawing has; one from
        // `NewHandle` does not. With a seed of 500, a plot style of 120 came with the drawing and
        // 501 was made here, so its dictionary must be made as well.
        const AcDbHandle plotStyles = plotStyle_ < database_.handseed() ? 0 : NewHandle();

        BeginSection("OBJECTS");
        // The root goes first in the section, with the entries for the made dictionaries added
        // after its own.
        WriteObject(root, [&] {
            if (groups) WriteEntry(dxf::kGroupsEntry, groups);
            if (plotStyles) WriteEntry(dxf::kPlotStylesEntry, plotStyles);
        });
        if (groups) BeginScaffoldDictionary(L"DICTIONARY", groups);
        if (plotStyles) WritePlotStyles(plotStyles);
        WriteAll(objects_);
        EndSection();
    }

    AcDbDatabase& database_;
    DxfOutput out_;
    AcDbHandle nextHandle_;

    // Keyed by owner, and read with `[]`, so a table or block that has nothing gives an empty
    // list.
    std::map<AcDbObjectId, Ids> members_;  ///< Of the tables and blocks.
    std::map<std::wstring, Ids> foreignRecords_;
    std::map<std::wstring, AcDbHandle, std::less<>> remadeTables_;          ///< See `SurveyRemade`.
    std::map<AcDbHandle, std::pair<AcDbHandle, AcDbHandle>> remadeBlocks_;  ///< By block record.
    // Everything with an owner that is no entity, table record or foreign record; extension
    // dictionaries are among them and are written like the rest.
    Ids objects_;
    std::map<AcDbObjectId, AcDbObjectId> extensions_;                       ///< Extension dictionaries, by owner.
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> ownedDictionaries_;  ///< By their owner dictionaries.
    std::map<AcDbHandle, AcDbHandle> layouts_;                              ///< By block.
    std::map<std::wstring, FileClass, std::less<>> classes_;
    // Null when the drawing has no paper space; `paperSpace_` then holds a made handle, and
    // otherwise the block's own.
    AcDbObjectId paperSpaceId_;
    AcDbHandle paperSpace_ = 0;
    AcDbHandle plotStyle_ = 0;
};

}  // namespace

std::string WriteDxf(AcDbDatabase& database, Warnings& warnings) {
    return DxfWriter(database, warnings).Write();
}
