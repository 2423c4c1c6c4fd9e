// The steps that create and change objects as a sibling module does: add and put.
#include "steps/objects.h"

#include "annotation/relation_label/equ_relative_dim.h"
#include "asks/ask.h"
#include "cad/database/database.h"
#include "cad/database/resbuf.h"
#include "cad/editor/transcript.h"
#include "connection/interfaces_obj.h"
#include "connection/tool_kit.h"
#include "entity/implemented_entity.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"
#include "script/primitives.h"
#include "script/values.h"
#include "steps/labels.h"
#include "steps/step.h"
#include "system/utf8.h"

#include <algorithm>
#include <map>

namespace cadhost {
namespace {

void RebuildOrFail(AcDbEntity& entity) {
    if (!Rebuild(entity)) throw StepError("the map names no known kind of " + ToUtf8(entity.isA()->name()));
}

/// Null when the step has none.
ResbufPtr ReadXData(const Step& step) {
    const auto xdata = step.Find("xdata");
    std::vector<resbuf> items;
    for (const JsonView& application : xdata ? xdata->Fields() : std::vector<JsonView>()) {
        items.emplace_back(AcDb::kDxfRegAppName, FromUtf8(application.Name()));
        if (application.IsNull()) continue;
        for (const JsonView& text : application.OneOrMany()) {
            items.emplace_back(AcDb::kDxfXdAsciiString, text.WideText());
        }
    }
    return MakeResbufChain(items.data(), items.size());
}

void SetXData(AcDbObject& object, const ResbufPtr& xdata) {
    if (xdata) Check(object.setXData(xdata.get()), "setting the extended data");
}

MapChanges ReadMap(const Step& step) {
    const auto map = step.Find("map");
    return map ? ReadMapChanges(step.session, *map) : MapChanges();
}

std::unique_ptr<AcDbEntity> CreateOfClass(const JsonView& name) {
    const AcRxClass* rxClass = acrxFindAcRxClass(name.WideText());
    if (!rxClass) throw StepError("unknown class " + Quoted(name.Text()));
    std::unique_ptr<AcRxObject> object(rxClass->isDerivedFrom(AcDbEntity::desc()) ? rxClass->create() : nullptr);
    if (!TEntityBase::From(AcDbEntity::cast(object.get()))) name.Reject("must be an entity with a parameter map");
    return std::unique_ptr<AcDbEntity>(AcDbEntity::cast(object.release()));
}

void SetOwnLayer(const Step& step, AcDbEntity& entity, std::string_view field,
                 void (TDbInterfacesObj::*set)(AcDbObjectId)) {
    const auto name = step.Find(field);
    if (!name) return;
    TDbInterfacesObj* connectable = TDbInterfacesObj::cast(&entity);
    if (!connectable) name->Reject("is for connectable objects");
    (connectable->*set)(step.session.Record(RecordKind::kLayer, *name));
}

/// A relation label is made from the object it labels, as its creating command makes it.
std::unique_ptr<AcDbEntity> CreateRelationLabel(const Step& step) {
    const auto labelled = step.Find("labels");
    if (!labelled) step["class"].Reject("needs the object it labels in \"labels\"");
    const AcDbObjectIdArray objects = step.session.Objects(*labelled);
    if (objects.isEmpty()) labelled->Reject("names no object");
    const int color = step.Find("color") ? step["color"].Int() : QXGiExplodeDrawBase::kColorByLayer;
    return std::make_unique<TDbEquRelativeDim>(TEntitySet(objects[0]), color);
}

std::unique_ptr<AcDbEntity> MakeObject(const Step& step) {
    std::unique_ptr<AcDbEntity> entity =
        step["class"].Text() == "TDbEquRelativeDim" ? CreateRelationLabel(step) : CreateOfClass(step["class"]);
    TEntityBase& base = *TEntityBase::From(entity.get());
    ApplyChanges(ReadMap(step), *base.GetSpecialtyData());
    ReadProperties(step.session, step.fields, *entity);
    if (const auto properties = step.Find("properties")) SetLabelProperties(step.session, *properties, *entity);
    SetOwnLayer(step, *entity, "dashLayer", &TDbInterfacesObj::SetDashLayer);
    SetOwnLayer(step, *entity, "centerLayer", &TDbInterfacesObj::SetCenterLayer);
    if (const auto scale = step.Find("printScale")) base.SetPScale(scale->Real());
    RebuildOrFail(*entity);
    return entity;
}

std::unique_ptr<AcDbEntity> MakePrimitive(const Step& step) {
    step.fields.AllowFields("do primitive as xdata end");
    return ReadPrimitive(step.session, step["primitive"]);
}

/// How a warning names the type of a value.
std::string_view TypeWords(TXData::Type type) {
    switch (type) {
        case TXData::kInt: return "a whole number";
        case TXData::kDouble: return "a real";
        case TXData::kString: return "a text";
        case TXData::kPoint: return "a point";
        case TXData::kId: return "an object";
        case TXData::kMatrix: return "a matrix";
        case TXData::kPoints: return "a list of points";
        case TXData::kReals: return "a list of reals";
        case TXData::kMap: return "a map";
        case TXData::kList: return "a list";
        default: return "nothing";
    }
}

/// An equipment's air volume and a tray's number.
constexpr std::wstring_view kShownByLabels[] = {L"R27", L"No"};

/// Warns of each key given in the step's map that neither the step nor what is next asked of the object reads, or
/// that every read asks for as another type. What is next asked is asked only while a key is in doubt: while it has
/// been read as no type that takes its value, and the palette does not show it. A sound map seldom leaves one.
void WarnOfUnreadKeys(const Step& step, const TDbXDataMapReadLog& reads, const MapChanges& changes, AcDbEntity& entity,
                      const std::string& object = {}) {
    const TEntityBase* base = TEntityBase::From(&entity);
    if (!base) return;
    // The map is scanned, not looked up in, which would count as a read.
    std::map<std::wstring_view, const TXData*> held;
    for (const TDbXDataMap::Entry& entry : *base->GetSpecialtyDataReadOnly()) held.emplace(entry.key(), &entry.value());
    // Copies: the questions below may write the map, as drawing notes values in it, and move its entries.
    struct Given {
        std::wstring key;
        TXData value;
        bool shownByPalette = false;
    };
    std::vector<Given> given;
    for (const auto& [key, value] : changes) {
        const auto found = held.find(key);
        if (found == held.end()) continue;
        if (!reads.Took(key, *found->second)) given.push_back({std::wstring(found->first), *found->second});
    }
    {
        // The object's alerts and prompts to these questions are not the step's.
        const UnheardTranscript unheard;
        for (Given& key : given) key.shownByPalette = PaletteShows(step.session, entity, key.key);
        AskWhatIsNext(step.session, entity, [&] {
            return std::ranges::all_of(
                given, [&](const Given& key) { return key.shownByPalette || reads.Took(key.key, key.value); });
        });
    }
    for (const Given& key : given) {
        const std::string named = (object.empty() ? "" : object + ": ") + "key " + Quoted(ToUtf8(key.key));
        if (const TXData::Type asked = reads.MismatchOf(key.key, key.value); asked != TXData::kNone) {
            step.reply.warnings.push_back(named + " holds " + std::string(TypeWords(key.value.GetType())) +
                                          " but is read as " + std::string(TypeWords(asked)));
        } else if (!reads.WasRead(key.key) && !key.shownByPalette && std::ranges::count(kShownByLabels, key.key) == 0) {
            step.reply.warnings.push_back(named + " is not read by this object");
        }
    }
}

void Add(const Step& step) {
    const TDbXDataMapReadLog reads;
    const std::string name = step.Find("as") ? NewName(step["as"]) : "";
    std::unique_ptr<AcDbEntity> entity = step.Find("primitive") ? MakePrimitive(step) : MakeObject(step);
    SetXData(*entity, ReadXData(step));
    AcDbObjectId id;
    const auto labelled = step.Find("labels");
    const AcDbObjectIdArray objects = labelled ? step.session.Objects(*labelled) : AcDbObjectIdArray();
    if (labelled && !IsLabel(*entity)) labelled->Reject("is for labels");
    const bool isLabel = IsLabel(*entity);
    step.AsCommand(L"ADD", {}, [&] {
        id = step.session.Drawing().append(std::move(entity));
        if (id.isNull()) throw StepError("the object could not be appended");
        if (!isLabel) return;
        LinkLabel(id, objects);
        FinishLabel(*Open<AcDbEntity>(id, AcDb::kForWrite));
    });
    if (id.isNull()) return;
    if (!name.empty()) step.session.GiveName(name, id);
    step.reply.handle = HandleText(id);
    if (step.Find("map")) WarnOfUnreadKeys(step, reads, ReadMap(step), *Open<AcDbEntity>(id, AcDb::kForRead));
}

bool LieAlike(const TInterfaces& a, const TInterfaces& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TInterface& first, const TInterface& second) {
        return first.GetPosition() == second.GetPosition() && first.GetOutDir() == second.GetOutDir();
    });
}

void ChangeMap(AcDbEntity& entity, const MapChanges& changes) {
    TEntityBase* base = TEntityBase::From(&entity);
    if (!base) throw StepError("a plain entity has no map");
    TDbInterfacesObj* connectable = TDbInterfacesObj::cast(&entity);
    const TInterfaces portsBefore = connectable ? connectable->Ports() : TInterfaces();
    entity.assertWriteEnabled();
    ApplyChanges(changes, *base->GetSpecialtyData());
    RebuildOrFail(entity);
    entity.recordGraphicsModified();
    if (!connectable) return;
    // Only objects in model space are entered in the record: one inside a block stands at the block's coordinates,
    // and model space's objects are never joined to it.
    const AcDbDatabase* database = entity.database();
    const bool inModelSpace = database && entity.blockId() == database->modelSpaceId();
    if (inModelSpace && !LieAlike(portsBefore, connectable->Ports())) {
        TMakeObjAssocManager().RepairInterfaceRelation(entity.database(), connectable);
    }
    connectable->UpdateCoverDisplay();
}

void Put(const Step& step) {
    const TDbXDataMapReadLog reads;
    const AcDbObjectIdArray ids = step.Selection();
    const MapChanges changes = ReadMap(step);
    const ResbufPtr xdata = ReadXData(step);
    step.AsCommand(L"PUT", ids, [&] {
        for (const AcDbObjectId id : ids) {
            const auto object = Open<AcDbObject>(id, AcDb::kForWrite);
            SetXData(*object, xdata);
            AcDbEntity* entity = AcDbEntity::cast(object.get());
            if (const auto properties = step.Find("properties")) {
                if (!entity) throw StepError("only a label has properties");
                SetLabelProperties(step.session, *properties, *entity);
            }
            if (step.Find("map")) {
                if (!entity) throw StepError("only an entity has a map");
                ChangeMap(*entity, changes);
            }
            if (entity && IsLabel(*entity)) FinishLabel(*entity);
        }
    });
    if (!step.Find("map")) return;
    // Each object of several is named; what any of them read counts for all.
    for (const AcDbObjectId id : ids) {
        const auto object = Open<AcDbObject>(id, AcDb::kForRead);
        if (AcDbEntity* entity = AcDbEntity::cast(object.get())) {
            WarnOfUnreadKeys(step, reads, changes, *entity, ids.length() > 1 ? step.session.NameOf(id) : "");
        }
    }
}

constexpr StepKind kSteps[] = {
    {"add", "class map as layer dashLayer centerLayer color printScale xdata labels properties primitive end", Add},
    {"put", "of map properties xdata end", Put},
};

}  // namespace

bool Rebuild(AcDbEntity& entity) {
    auto* implemented = dynamic_cast<ImplementedEntity*>(&entity);
    return implemented ? implemented->ReCreateByXDataMap() != 0 : !TDbInterfacesObj::cast(&entity);
}

std::span<const std::wstring_view> KeysShownByLabels() {
    return kShownByLabels;
}

StepTable ObjectSteps() {
    return kSteps;
}

}  // namespace cadhost
