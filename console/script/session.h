// What lasts from step to step: the running host with the module loaded, and the names that scripts have given.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "cad/database/open.h"
#include "cad/editor/host.h"
#include "script/json_view.h"

namespace cadhost {

enum class RecordKind { kLayer, kLinetype, kTextStyle, kBlock };

class Session {
public:
    /// Starts with an empty drawing. Throws when the module does not load.
    Session();

    Host& GetHost() { return host_; }
    AcDbDatabase& Drawing() const { return host_.Drawing(); }

    /// A name given again stands for its latest object, and an object is shown by its latest name.
    void GiveName(const std::string& name, AcDbObjectId id);
    /// The object of a name or "#HANDLE", erased or not.
    AcDbObjectId Id(const std::string& name) const;
    /// The same, but it must not be erased.
    AcDbObjectId Object(const JsonView& name) const;
    /// The objects of a name, a list of names or "*", each once.
    AcDbObjectIdArray Objects(const JsonView& names) const;
    /// The name of a named object or a table record, else "#HANDLE"; empty for a null id.
    std::string NameOf(AcDbObjectId id) const;

    /// A block must exist; any other record is made on first mention.
    AcDbObjectId Record(RecordKind kind, const JsonView& name);
    /// Ends a step. One that failed leaves none of the records that it mentioned first.
    void EndStep(bool succeeded);

private:
    Host host_;
    std::unordered_map<std::string, AcDbHandle> handles_;
    std::unordered_map<AcDbHandle, std::string> names_;
    std::vector<AcDbObjectId> newRecords_;
};

/// In hexadecimal, as DXF has it.
std::string HandleText(AcDbObjectId id);

/// The value of an `as` field, which must not look like a handle or "*".
std::string NewName(const JsonView& name);

/// Throws, naming the status, unless it is eOk.
void Check(Acad::ErrorStatus status, std::string_view what);

/// Throws when the object does not open as a `T`.
template <class T>
TAcDbObjectPtr<T> Open(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead) {
    TAcDbObjectPtr<T> object(id, mode);
    Check(object.openStatus(), "opening the object");
    return object;
}

}  // namespace cadhost
