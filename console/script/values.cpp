/*
 * Converts between JSON and the typed values of data maps, in both directions. Null, numbers, text
 * and points have plain JSON forms, while most other types are an object of one field whose name
 * tells the type, as {"reals": [1, 2]}. ReadValue and ValueJson choose the form, and call
 * themselves again through the list and map functions for nested values. The session turns names
 * into ids and back, and reading may make table records through it.
 */
#include "script/values.h"

#include <nlohmann/json.hpp>

#include "cad/database/symbol_tables.h"
#include "cad/geometry/matrix.h"
#include "script/session.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

// One table serves both directions: ReadTagged looks a row up by name, TagOf by the class of the
// object.
struct RecordForm {
    std::string_view name;
    RecordKind kind;
    AcRxClass* (*recordClass)();
};

constexpr RecordForm kRecordForms[] = {
    {"layer", RecordKind::kLayer, AcDbLayerTableRecord::desc},
    {"linetype", RecordKind::kLinetype, AcDbLinetypeTableRecord::desc},
    {"textStyle", RecordKind::kTextStyle, AcDbTextStyleTableRecord::desc},
    {"block", RecordKind::kBlock, AcDbBlockTableRecord::desc},
};

TXData ReadList(Session& session, const JsonView& json) {
    TXData::List list;
    for (const JsonView& item : json.Items()) {
        // An item is either text or an object read as a map; a map's fields may in turn hold
        // lists.
        if (item.IsText()) {
            list.emplace_back(item.WideText());
        } else {
            TDbXDataMap map;
            ApplyChanges(ReadMapChanges(session, item), map);
            list.emplace_back(map);
        }
    }
    return TXData(std::move(list));
}

/// The forms that are an object of one field.
TXData ReadTagged(Session& session, const JsonView& json) {
    // Fields would throw for a value that is no object. The empty list instead leads to the
    // messages below, which say what a map value looks like.
    const std::vector<JsonView> fields = json.Raw().is_object() ? json.Fields() : std::vector<JsonView>();
    if (json.Raw().is_boolean()) json.Reject("is no map value: a map holds 1 or 0 for true or false");
    if (fields.size() != 1) json.Reject(R"(is no map value: a typed one is an object of one field, as {"id": NAME})");
    const JsonView& content = fields.front();
    const std::string& tag = content.Name();
    // Null stands for the null id. Id also accepts an erased object, so a map can refer to one.
    if (tag == "id") return content.IsNull() ? AcDbObjectId::kNull : session.Id(content.Text());
    if (tag == "points") return AcGePoint3dArray(content.Points());
    if (tag == "reals") return AcGeDoubleArray(content.Reals());
    if (tag == "matrix") return content.Matrix();
    if (tag == "list") return ReadList(session, content);
    for (const RecordForm& form : kRecordForms) {
        // Layers, linetypes and text styles are made if the drawing lacks them, and a block must
        // exist.
        if (tag == form.name) return session.Record(form.kind, content);
    }
    json.Reject("has the unknown type " + Quoted(tag));
}

Json Tagged(std::string_view tag, Json content) {
    Json json = Json::object();
    json.emplace(std::string(tag), std::move(content));
    return json;
}

std::string_view TagOf(AcDbObjectId id) {
    for (const RecordForm& form : kRecordForms) {
        if (id.objectClass() == form.recordClass()) return form.name;
    }
    // Whatever is no record of the four kinds is a plain "id".
    return "id";
}

Json MatrixJson(const AcGeMatrix3d& matrix) {
    Json entries = Json::array();
    // Row by row: i = 7 is row 1, column 3. The translation thus lands at places 3, 7 and 11,
    // counted from 0.
    for (int i = 0; i < 16; ++i) entries.push_back(matrix(i / 4, i % 4));
    return entries;
}

Json ListJson(const Session& session, const TXData::List& list) {
    Json items = Json::array();
    for (const TXData& item : list) items.push_back(ValueJson(session, item));
    return items;
}

}  // namespace

// The order of the tests decides the type. Integers are taken before other numbers, so that 1 is
// stored as an int and not as a real. A bare list is a point of three numbers; a list of values
// has to be written as {"list": [...]}. What is left, booleans included, goes to ReadTagged, which
// accepts or rejects it.
TXData ReadValue(Session& session, const JsonView& json) {
    if (json.IsNull()) return {};
    if (json.IsInt()) return json.Int();
    if (json.IsNumber()) return json.Real();
    if (json.IsText()) return json.WideText();
    if (json.IsList()) return json.Point();
    return ReadTagged(session, json);
}

// Reads every field before anything is applied, so an error in the last field leaves the target
// map as it was. Records made on the way are left to Session::EndStep.
MapChanges ReadMapChanges(Session& session, const JsonView& json) {
    MapChanges changes;
    for (const JsonView& field : json.Fields()) changes.emplace_back(FromUtf8(field.Name()), ReadValue(session, field));
    return changes;
}

void ApplyChanges(const MapChanges& changes, TDbXDataMap& map) {
    for (const auto& [key, value] : changes) map.SetAt(key, value);
}

Json ValueJson(const Session& session, const TXData& value) {
    // Each As call asks for the very type that GetType reported, so its result can be
    // dereferenced. A new type needs a case here and a matching form in ReadValue or ReadTagged.
    switch (value.GetType()) {
        case TXData::kInt: return *value.As<int>();
        case TXData::kDouble: return *value.As<double>();
        case TXData::kString: return TextJson(*value.As<std::wstring>());
        case TXData::kPoint: return PointJson(*value.As<AcGePoint3d>());
        // A layer comes out as {"layer": NAME}, an entity as {"id": NAME}.
        case TXData::kId: return Tagged(TagOf(*value.As<AcDbObjectId>()), IdJson(session, *value.As<AcDbObjectId>()));
        case TXData::kMatrix: return Tagged("matrix", MatrixJson(*value.As<AcGeMatrix3d>()));
        case TXData::kPoints: return Tagged("points", PointsJson(*value.As<AcGePoint3dArray>()));
        case TXData::kReals: return Tagged("reals", value.As<AcGeDoubleArray>()->items());
        case TXData::kMap: return MapJson(session, *value.AsMap());
        case TXData::kList: return Tagged("list", ListJson(session, *value.AsList()));
        case TXData::kNone: break;
    }
    // An empty value is null, which ReadValue turns back into an empty value.
    return nullptr;
}

Json MapJson(const Session& session, const TDbXDataMap& map) {
    Json json = Json::object();
    // Fields come in the order in which the map yields its entries.
    for (const auto& entry : map) json.emplace(ToUtf8(entry.key()), ValueJson(session, entry.value()));
    return json;
}

Json PointJson(const AcGePoint3d& point) {
    // Adding zero takes the sign off a negative zero.
    return Json::array({point.x + 0.0, point.y + 0.0, point.z + 0.0});
}

Json PointJson(const AcGeVector3d& vector) {
    // Goes through the point form, so vectors lose negative zeros too.
    return PointJson(AsPoint(vector));
}

Json PointsJson(const AcGePoint3dArray& points) {
    Json json = Json::array();
    for (const AcGePoint3d& point : points) json.push_back(PointJson(point));
    return json;
}

Json TextJson(std::wstring_view text) {
    return ToUtf8(text);
}

Json IdJson(const Session& session, AcDbObjectId id) {
    // A null id is JSON null rather than the empty text that NameOf gives for it.
    return id.isNull() ? Json(nullptr) : Json(session.NameOf(id));
}

Json IdsJson(const Session& session, const AcDbObjectIdArray& ids) {
    Json json = Json::array();
    // Null ids stay in the list as null, so positions match those in `ids`.
    for (const AcDbObjectId id : ids) json.push_back(IdJson(session, id));
    return json;
}

}  // namespace cadhost
