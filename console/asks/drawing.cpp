// The questions about the drawing as a whole.
#include <nlohmann/json.hpp>

#include "asks/ask.h"
#include "cad/database/database.h"
#include "connection/working_record.h"
#include "core/settings.h"
#include "kernel/document.h"
#include "script/values.h"

namespace cadhost {
namespace {

Json Record(const Ask& ask) {
    Json json = Json::array();
    const TDbInterfaceRecord* record = GetInterfacePtr();
    TInterface port;
    // The loop has no step of its own: GetNext moves the index on and fills the port until it
    // returns false. Without a record the answer is an empty array.
    for (int index = 0; record && record->GetNext(index, port);) {
        json.push_back({{"owner", IdJson(ask.session, port.GetOwnerId())},
                        {"at", PointJson(port.GetPosition())},
                        {"out", PointJson(port.GetOutDir())},
                        {"joined", IdJson(ask.session, port.GetConnectObject())}});
    }
    return json;
}

Json Objects(const Ask& ask) {
    Json json = Json::array();
    for (const AcDbObjectId id : ask.session.Drawing().modelSpaceIds()) {
        // The class is read from the id, so no object is opened for it.
        json.push_back({{"id", IdJson(ask.session, id)}, {"class", TextJson(id.objectClass()->name())}});
    }
    return json;
}

Json State(const Ask& ask) {
    // Counted before the settings are opened for read on the next line, so that this opening
    // cannot show in the number.
    const int openObjects = ask.session.Drawing().openObjectCount();
    const TDbConfigPtr config = GetDwgGlobal(AcDb::kForRead);
    return {{"openObjects", openObjects},
            {"context", MapJson(ask.session, *GetGlobalContext())},
            {"drawing", config ? MapJson(ask.session, config->FieldMap()) : Json::object()}};
}

// With no "of" in their fields, these questions run with a null entity and must not use it.
constexpr Question kQuestions[] = {{"record", "", Record}, {"objects", "", Objects}, {"state", "", State}};

}  // namespace

QuestionTable DrawingQuestions() {
    return kQuestions;
}

}  // namespace cadhost
