// What an object says of itself in words and values.
#include <nlohmann/json.hpp>

#include "annotation/duct_label/duct_label.h"
#include "annotation/tray_spec/cable_tray_fitting_tool.h"
#include "asks/ask.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/matrix.h"
#include "connection/interfaces_obj.h"
#include "script/values.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

// Base throws a StepError for an entity of another kind, so the map is never asked of one.
Json Map(const Ask& ask) {
    return MapJson(ask.session, *ask.Base().GetSpecialtyDataReadOnly());
}

Json Kind(const Ask& ask) {
    CString name;
    ask.Connectable().GetKindName(name);
    return TextJson(name);
}

Json Xml(const Ask& ask) {
    // Without a matrix the object is described under the identity, that is, where it stands.
    return TextJson(ask.Base().GetXml(ask.Find("matrix") ? ask["matrix"].Matrix() : AcGeMatrix3d()));
}

// The entity prints its listing instead of returning it, so the text is gathered from the
// transcript.
Json List(const Ask& ask) {
    ask.entity->list();
    std::wstring text;
    for (const TranscriptEntry& entry : TakeTranscript()) {
        if (entry.kind == TranscriptEntry::kPrinted) {
            text += entry.text;
        } else {
            // Taken entries of other kinds are recorded again, in their order, so that they are
            // not lost to a later reader.
            RecordInTranscript(entry.kind, entry.text);
        }
    }
    return TextJson(text);
}

Json Tips(const Ask& ask) {
    TDPtrList<TObjInfoUnit> tips;
    ask.Base().GetTips(tips);
    Json json = Json::object();
    // Tips are keyed by name, so a later tip replaces an earlier one of the same name.
    for (const auto& tip : tips) json[ToUtf8(tip->name)] = TextJson(tip->value);
    return json;
}

Json Palette(const Ask& ask) {
    CStringArray names;
    CDWordArray values;
    TXData value;
    // OPMInfo fills the lists and the value through these pointers, so they must be declared
    // before it and outlive the call.
    TDb::OPMInfo info{.choiceNames = &names, .choiceValues = &values, .value = &value};
    const std::wstring key = ask["key"].WideText();
    // A label is asked as the palette asks it; it answers whether it knows the key.
    auto* label = dynamic_cast<TDbHvacDimension*>(ask.entity);
    // Result keeps the returned number in the reply, where PaletteShows compares it with 1.
    ask.Result(label ? label->OPMInfo(key.c_str(), &info) : ask.Connectable().OPMInfo(key.c_str(), &info));
    Json choices = Json::array();
    // Names and values are parallel lists; stopping at the shorter keeps the index within both.
    for (int i = 0; i < std::min(names.GetSize(), values.GetSize()); ++i) {
        choices.push_back(Json::array({TextJson(names[i]), values[i]}));
    }
    return {
        {"flags", {info.firstFlag, info.secondFlag}}, {"choices", choices}, {"value", ValueJson(ask.session, value)}};
}

Json Ports(const Ask& ask) {
    Json json = Json::array();
    // Size and name are declared afresh for each port, so nothing carries over from the one
    // before.
    for (const TInterface& port : ask.Connectable().Ports()) {
        double width = 0;
        double height = 0;
        CString name;
        port.GetSize(width, height);
        port.GetDescr(name);
        json.push_back({{"at", PointJson(port.GetPosition())},
                        {"out", PointJson(port.GetOutDir())},
                        {"size", {width, height}},
                        {"type", port.GetType()},
                        {"joined", IdJson(ask.session, port.GetConnectObject())},
                        {"name", TextJson(name)}});
    }
    return json;
}

// The two lists look in opposite directions: the objects that cover this one, and those it covers.
Json Covers(const Ask& ask) {
    AcDbObjectIdArray above;
    AcDbObjectIdArray below;
    ask.Connectable().GetCoverEdgeIds(above);
    ask.Connectable().GetIdsCoverByMe(below);
    return {{"coveredBy", IdsJson(ask.session, above)}, {"covers", IdsJson(ask.session, below)}};
}

Json Spec(const Ask& ask) {
    return TextJson(TCableTrayFittingTool(&ask.Connectable()).GetSpec(L"*", L"+"));
}

// The second column steers the callers. RunAsk opens an entity only where it starts with "of", and
// AskWhatIsNext passes over "of key", having no key to give.
constexpr Question kQuestions[] = {
    {"map", "of", Map},   {"kind", "of", Kind},   {"xml", "of matrix", Xml},      {"list", "of", List},
    {"tips", "of", Tips}, {"ports", "of", Ports}, {"palette", "of key", Palette}, {"covers", "of", Covers},
    {"spec", "of", Spec},
};

}  // namespace

QuestionTable DescriptionQuestions() {
    return kQuestions;
}

}  // namespace cadhost
