// The label steps: `call`, and what `add` and `put` do with "labels" and "properties".
#include "steps/labels.h"

#include <functional>
#include <map>

#include "annotation/cable_label/cable_label.h"
#include "annotation/duct_label/duct_label.h"
#include "annotation/grid_label/grid_label.h"
#include "annotation/relation_label/equ_relative_dim.h"
#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "script/values.h"
#include "steps/step.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

// Sets label properties by name, runs named operations on labels and links labels to their
// objects. Each setter map pairs a property name with a function that reads the JSON value and
// calls the label's setter; SetAll chooses by the entity's type and looks up each field. The
// "call" step runs Call, while the functions after the table serve the steps that add or change
// objects. For a new label the order is properties, then links once it is in the drawing, then
// FinishLabel.
template <class Label>
using Setter = std::function<void(Session&, const JsonView&, Label&)>;

// JSON null gives a null id without a lookup; anything else must name a text style record.
AcDbObjectId StyleOf(Session& session, const JsonView& json) {
    return json.IsNull() ? AcDbObjectId() : session.Record(RecordKind::kTextStyle, json);
}

// Works as StyleOf does, but looks among the layers.
AcDbObjectId LayerOf(Session& session, const JsonView& json) {
    return json.IsNull() ? AcDbObjectId() : session.Record(RecordKind::kLayer, json);
}

void SetPoint(TDbHvacDimension& label, const AcGePoint3d& point, bool base) {
    base ? label.SetBasePoint(point) : label.SetLeadPoint(point);
}

const std::map<std::string, Setter<TDbHvacDimension>, std::less<>>& DuctLabelSetters() {
    // Built on the first call and kept for the program's life, so handing out a reference is
    // sound. The std::less<> comparison lets find take a name of another string type without a
    // conversion to std::string.
    static const std::map<std::string, Setter<TDbHvacDimension>, std::less<>> kSetters = {
        {"BasePoint",
         [](Session&, const JsonView& json, TDbHvacDimension& label) { SetPoint(label, json.Point(), true); }},
        {"LeadPoint",
         [](Session&, const JsonView& json, TDbHvacDimension& label) { SetPoint(label, json.Point(), false); }},
        {"Type", [](Session&, const JsonView& json,
                    TDbHvacDimension& label) { label.SetType(static_cast<TDb::HvacDimType>(json.Int())); }},
        {"Text", [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetText(json.WideText()); }},
        {"FormatStr",
         [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetFormatStr(json.WideText()); }},
        {"TextStyle", [](Session& session, const JsonView& json,
                         TDbHvacDimension& label) { label.SetTextStyle(StyleOf(session, json)); }},
        {"TextHeigh", [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetTextHeigh(json.Real()); }},
        {"TextAngle", [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetTextAngle(json.Real()); }},
        {"ArrowLen", [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetArrowLen(json.Real()); }},
        {"ArrowStyle",
         [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetArrowStyle(json.Int()); }},
        {"EleType", [](Session&, const JsonView& json, TDbHvacDimension& label) { label.SetEleType(json.Int()); }},
    };
    return kSetters;
}

const std::map<std::string, Setter<TDbCableDim>, std::less<>>& CableLabelSetters() {
    using L = TDbCableDim;
    // Colours and the precision are cast to unsigned short, so a number must lie in 0 to 65535 to
    // arrive unchanged.
    static const std::map<std::string, Setter<L>, std::less<>> kSetters = {
        {"StartPt", [](Session&, const JsonView& json, L& label) { label.SetStartPt(json.Point()); }},
        {"TurnPt", [](Session&, const JsonView& json, L& label) { label.SetTurnPt(json.Point()); }},
        {"VtDir", [](Session&, const JsonView& json, L& label) { label.SetVtDir(json.Vector()); }},
        {"TextHeight", [](Session&, const JsonView& json, L& label) { label.SetTextHeight(json.Real()); }},
        {"TextStyleId",
         [](Session& session, const JsonView& json, L& label) { label.SetTextStyleId(StyleOf(session, json)); }},
        {"TextRotation", [](Session&, const JsonView& json, L& label) { label.SetTextRotation(json.Real()); }},
        {"TextRowDisFact", [](Session&, const JsonView& json, L& label) { label.SetTextRowDisFact(json.Real()); }},
        {"LableLineColor", [](Session&, const JsonView& json,
                              L& label) { label.SetLableLineColor(static_cast<unsigned short>(json.Int())); }},
        {"LableTextColor", [](Session&, const JsonView& json,
                              L& label) { label.SetLableTextColor(static_cast<unsigned short>(json.Int())); }},
        {"LableStyle", [](Session&, const JsonView& json, L& label) { label.SetLableStyle(json.Int()); }},
        {"LableStartStyle", [](Session&, const JsonView& json, L& label) { label.SetLableStartStyle(json.Int()); }},
        {"LableEntsType", [](Session&, const JsonView& json, L& label) { label.SetLableEntsType(json.Int()); }},
        {"DataValidPrecision", [](Session&, const JsonView& json,
                                  L& label) { label.SetDataValidPrecision(static_cast<unsigned short>(json.Int())); }},
        {"LableFds", [](Session&, const JsonView& json, L& label) { label.SetLableFds(json.WideText()); }},
        {"CableLabelType",
         [](Session&, const JsonView& json, L& label) { label.SetCableLabelType(json.WideText().c_str()); }},
        {"CabSign", [](Session&, const JsonView& json, L& label) { label.SetCabSign(json.WideText().c_str()); }},
        {"StartLineLen", [](Session&, const JsonView& json, L& label) { label.SetStartLineLen(json.Real()); }},
        {"PrintScale", [](Session&, const JsonView& json, L& label) { label.SetPrintScale(json.Real()); }},
        {"DownLeadXData",
         [](Session&, const JsonView& json, L& label) {
             // The setter takes an AcArray, so the points are copied over one by one in their
             // given order.
             AcArray<AcGePoint3d> points;
             for (const AcGePoint3d& point : json.Points()) points.append(point);
             label.SetDownLeadXData(points);
         }},
        {"SysKeyFire", [](Session&, const JsonView& json, L& label) { label.SetSysKeyFire(json.WideText()); }},
        {"SysKeyForce", [](Session&, const JsonView& json, L& label) { label.SetSysKeyForce(json.WideText()); }},
        {"SysKeyOther", [](Session&, const JsonView& json, L& label) { label.SetSysKeyOther(json.WideText()); }},
        {"SysKeyWeak", [](Session&, const JsonView& json, L& label) { label.SetSysKeyWeak(json.WideText()); }},
        {"IsMulitCableLayDim",
         [](Session&, const JsonView& json, L& label) { label.SetIsMulitCableLayDim(json.Int()); }},
        {"IsDimPipeFlow", [](Session&, const JsonView& json, L& label) { label.SetIsDimPipeFlow(json.Int()); }},
        {"LableEntsIds",
         [](Session& session, const JsonView& json, L& label) {
             AcArray<AcDbObjectId> ids;
             // All names are resolved before the setter runs, so one that cannot be found leaves
             // the label's list as it was.
             for (const JsonView& name : json.Items()) ids.append(session.Object(name));
             label.SetLableEntsIds(ids);
         }},
        {"LayoutRotationAngle",
         [](Session&, const JsonView& json, L& label) { label.SetLayoutRotationAngle(json.Real()); }},
        {"TextLayerId",
         [](Session& session, const JsonView& json, L& label) { label.SetTextLayerId(LayerOf(session, json)); }},
    };
    return kSetters;
}

// Reads a list of numbers into the array type the grid setters take, keeping the order: [1, 0, 1]
// gives three entries, and an empty list gives an empty array.
CUIntArray Flags(const JsonView& json) {
    CUIntArray flags;
    for (const JsonView& flag : json.Items()) flags.Add(static_cast<unsigned>(flag.Int()));
    return flags;
}

/// A grid label's own setters, and the duct label's.
const std::map<std::string, Setter<TDbHvacDimensionEx>, std::less<>>& GridLabelSetters() {
    using L = TDbHvacDimensionEx;
    // The lambda is called at once, so the merged map is put together a single time, on first use.
    static const std::map<std::string, Setter<L>, std::less<>> kSetters = [] {
        std::map<std::string, Setter<L>, std::less<>> setters = {
            {"ColumnCount", [](Session&, const JsonView& json, L& label) { label.SetColumnCount(json.Int()); }},
            {"UpGrid", [](Session&, const JsonView& json, L& label) { label.SetUpGrid(Flags(json)); }},
            {"DownGrid", [](Session&, const JsonView& json, L& label) { label.SetDownGrid(Flags(json)); }},
            {"GridMask", [](Session&, const JsonView& json, L& label) { label.SetGridMask(json.WideText().c_str()); }},
            {"LeadShow", [](Session&, const JsonView& json, L& label) { label.SetLeadShow(json.Int()); }},
        };
        for (const auto& entry : DuctLabelSetters()) {
            // emplace leaves an existing key alone, so a grid label's own setter would win over a
            // duct setter of the same name. The duct setter is captured by copy and receives the
            // grid label as its base type.
            setters.emplace(entry.first, [set = entry.second](Session& session, const JsonView& json, L& label) {
                set(session, json, label);
            });
        }
        return setters;
    }();
    return kSetters;
}

template <class Label>
bool SetAll(Session& session, const JsonView& properties, AcDbEntity& entity,
            const std::map<std::string, Setter<Label>, std::less<>>& setters) {
    // A false return means only that the entity is of another type and nothing was touched, so the
    // caller can try the next map.
    Label* label = dynamic_cast<Label*>(&entity);
    if (!label) return false;
    // Fields are applied one at a time, so those ahead of a rejected field have already been set
    // on the entity.
    for (const JsonView& field : properties.Fields()) {
        const auto setter = setters.find(field.Name());
        // Reject must not return, because the next line dereferences the iterator.
        if (setter == setters.end()) field.Reject("is no property of " + ToUtf8(entity.isA()->name()));
        setter->second(session, field, *label);
    }
    return true;
}

/// A label's operation that no other step reaches.
void Call(const Step& step) {
    const AcDbObjectIdArray ids = step.Selection();
    const std::string name = step["name"].Text();
    // The whole selection is handled inside one command, and an exception for any object ends the
    // loop for the rest.
    step.AsCommand(L"CALL", ids, [&] {
        for (const AcDbObjectId id : ids) {
            const auto entity = Open<AcDbEntity>(id, AcDb::kForWrite);
            // More than one of these casts can succeed: a grid label is a duct label too, so
            // "ResetDimLoct" on it passes over the grid branch and is taken by the duct branch.
            auto* duct = dynamic_cast<TDbHvacDimension*>(entity.get());
            auto* cable = dynamic_cast<TDbCableDim*>(entity.get());
            auto* grid = dynamic_cast<TDbHvacDimensionEx*>(entity.get());
            if (grid && (name == "SetUpGrid" || name == "SetDownGrid")) {
                // "args" is read only in this branch, so the other operations do not need it.
                const JsonView args = step["args"];
                name == "SetUpGrid" ? grid->SetUpGrid(Flags(args)) : grid->SetDownGrid(Flags(args));
            } else if (cable && name == "RenewCableLen") {
                cable->RenewCableLen();
            } else if (cable && name == "UpdateDimData") {
                cable->UpdateDimData();
            } else if (duct && name == "ResetDimLoct") {
                duct->ResetDimLoct();
            } else if (duct && name == "TransTextToResult") {
                // The reply holds one result, so with three labels selected it is the third one's
                // that remains.
                step.reply.result = duct->TransTextToResult();
            } else if (duct && name == "InitDuctXData") {
                step.reply.result = duct->InitDuctXData();
            } else {
                // Also reached by a known name on the wrong kind of label, such as "RenewCableLen"
                // on a duct label.
                throw StepError(Quoted(name) + " is no operation of " + ToUtf8(entity->isA()->name()));
            }
            // Reached only when one of the operations has run, since the last branch throws.
            entity->recordGraphicsModified();
        }
    });
}

constexpr StepKind kSteps[] = {
    {"call", "of name args end", Call},
};

}  // namespace

bool IsLabel(const AcDbEntity& entity) {
    // Grid labels need no test of their own, as the duct label cast finds them.
    return dynamic_cast<const TDbHvacDimension*>(&entity) || dynamic_cast<const TDbCableDim*>(&entity) ||
           dynamic_cast<const TDbEquRelativeDim*>(&entity);
}

void SetLabelProperties(Session& session, const JsonView& properties, AcDbEntity& label) {
    // The grid map must be tried before the duct map. A grid label also passes the duct cast, and
    // there "UpGrid" would be rejected as an unknown property.
    if (SetAll(session, properties, label, GridLabelSetters())) return;
    if (SetAll(session, properties, label, DuctLabelSetters())) return;
    if (SetAll(session, properties, label, CableLabelSetters())) return;
    // No label type with a setter map matched, so the whole "properties" field is refused, even an
    // empty one.
    properties.Reject("is for labels");
}

void LinkLabel(AcDbObjectId label, const AcDbObjectIdArray& objects) {
    // A relation label is made from its object and follows it no further.
    if (label.objectClass()->isDerivedFrom(TDbEquRelativeDim::desc())) return;
    // An empty list links nothing and is no error.
    for (const AcDbObjectId id : objects) {
        // The link is made in both directions, one statement each. The opened pointers are
        // temporaries that end with their statement, so this code does not hold the object and the
        // label open for write together.
        Check(Open<AcDbObject>(id, AcDb::kForWrite)->addPersistentReactor(label), "linking the label");
        Check(Open<AcDbObject>(label, AcDb::kForWrite)->addPersistentReactor(id), "linking the label");
    }
}

void FinishLabel(AcDbEntity& label) {
    // The label must be open for write, and a new one must be linked first, because this is where
    // it reads the objects it labels.
    if (auto* cable = dynamic_cast<TDbCableDim*>(&label)) cable->UpdateDimData();
    if (auto* duct = dynamic_cast<TDbHvacDimension*>(&label)) {
        // The data is filled in before the text is made, so these two calls must keep their order.
        // Grid labels take this path as well.
        duct->InitDuctXData();
        duct->TransTextToResult();
    }
    // Done for every entity passed in, including a label that neither cast above matches.
    label.recordGraphicsModified();
}

// The table has static storage, so it is still there after the call returns.
StepTable LabelSteps() {
    return kSteps;
}

}  // namespace cadhost
