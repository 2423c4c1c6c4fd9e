/*
 * Keeps what steps share: the host with its loaded module, the names given to objects and the
 * records made during the current step. Names are held as handles in two maps, one from name to
 * handle and one back, which GiveName must change together. Id, Object and Objects turn script
 * text into ids, and NameOf goes the other way. Record finds or makes table records and notes the
 * new ones, which EndStep erases when the step failed.
 */
#include "script/session.h"

#include <fmt/core.h>

#include <charconv>
#include <unordered_set>

#include "cad/database/database.h"
#include "cad/database/symbol_tables.h"
#include "cad/runtime/dynamic_linker.h"
#include "connection/tool_kit.h"
#include "kernel/vyx_export.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

constexpr const wchar_t* kModule = L"vyx_PipeBase.arx";
constexpr std::string_view kEverything = "*";

/// 0 for text that is no "#HANDLE".
AcDbHandle ParseHandle(std::string_view text) {
    // "#2F" gives 47. "#" alone, "#2G" and a number too large for a handle all give 0, which Id
    // takes as no handle.
    if (!text.starts_with('#')) return 0;
    AcDbHandle handle = 0;
    const char* end = text.data() + text.size();
    return std::from_chars(text.data() + 1, end, handle, 16).ptr == end ? handle : 0;
}

/// There is no linetype library: a new linetype is a chain line when its name says so, and otherwise dashed.
AcDbObjectId MakeLinetype(AcDbDatabase& drawing, const std::wstring& name) {
    const AcDbObjectId id = VyxExport::InitLineType(name.c_str(), &drawing);
    const CString upperCase = CString(name).MakeUpper();
    // The test ignores case, so "dashdot2" counts as a chain line. Positive lengths are dashes and
    // negative ones gaps: a long dash, a gap, a short dash, a gap.
    if (upperCase.Find(L"CENTER") >= 0 || upperCase.Find(L"DOT") >= 0) {
        Open<AcDbLinetypeTableRecord>(id, AcDb::kForWrite)->setDashes({450, -75, 75, -75});
    }
    return id;
}

AcDbObjectId FindRecord(const AcDbDatabase& drawing, RecordKind kind, const std::wstring& name) {
    switch (kind) {
        case RecordKind::kLayer: return drawing.findLayer(name);
        case RecordKind::kLinetype: return drawing.findLinetype(name);
        case RecordKind::kTextStyle: return drawing.findTextStyle(name);
        case RecordKind::kBlock: break;
    }
    return drawing.findBlock(name);
}

AcDbObjectId MakeRecord(AcDbDatabase& drawing, RecordKind kind, const std::wstring& name) {
    switch (kind) {
        case RecordKind::kLayer: return drawing.ensureLayer(name);
        case RecordKind::kLinetype: return MakeLinetype(drawing, name);
        case RecordKind::kTextStyle: return drawing.ensureTextStyle(name);
        case RecordKind::kBlock: break;
    }
    // A block cannot be made from its name alone, so it is the one kind that throws here.
    throw StepError("unknown block " + Quoted(ToUtf8(name)));
}

}  // namespace

Session::Session() {
    // A StepError carries the linker's own message, and no session comes into being.
    if (!host_.LoadModule(kModule)) throw StepError(ToUtf8(acrxDynamicLinker()->lastError()));
    MakeSureDbHasAssocReactor(&Drawing());
}

void Session::GiveName(const std::string& name, AcDbObjectId id) {
    AcDbHandle& handle = handles_[name];
    // The old object loses its shown name only if it is still this one. If object 1 was named A
    // and then B, giving A to object 2 leaves B on object 1. This must run before `handle` is
    // overwritten.
    if (const auto old = names_.find(handle); old != names_.end() && old->second == name) names_.erase(old);
    handle = id.handle();
    names_[handle] = name;
}

AcDbObjectId Session::Id(const std::string& name) const {
    const auto named = handles_.find(name);
    // Given names come first; only text that is no given name is read as a handle.
    const AcDbHandle handle = named == handles_.end() ? ParseHandle(name) : named->second;
    if (handle == 0) throw StepError("unknown name " + Quoted(name));
    const AcDbObjectId id = Drawing().idOfHandle(handle);
    if (id.isNull()) throw StepError(Quoted(name) + " is not in this drawing");
    return id;
}

AcDbObjectId Session::Object(const JsonView& name) const {
    const AcDbObjectId id = Id(name.Text());
    if (id.isErased()) throw StepError(Quoted(name.Text()) + " is erased");
    return id;
}

AcDbObjectIdArray Session::Objects(const JsonView& names) const {
    // "*" has this meaning only on its own. Within a list it is looked up like any other name.
    if (names.IsText() && names.Text() == kEverything) return Drawing().modelSpaceIds();
    AcDbObjectIdArray ids;
    std::unordered_set<AcDbObjectId> seen;
    for (const JsonView& name : names.OneOrMany()) {
        const AcDbObjectId id = Object(name);
        // Keeps the order of first mention and drops repeats, also when one object is listed by
        // name and by handle.
        if (seen.insert(id).second) ids.append(id);
    }
    return ids;
}

std::string Session::NameOf(AcDbObjectId id) const {
    if (id.isNull()) return {};
    // A table record shows its own name even if a script has given it another.
    if (const std::wstring symbol = acdbSymbolName(id); !symbol.empty()) return ToUtf8(symbol);
    const auto named = names_.find(id.handle());
    return named == names_.end() ? fmt::format("#{}", HandleText(id)) : named->second;
}

AcDbObjectId Session::Record(RecordKind kind, const JsonView& name) {
    const std::wstring text = name.WideText();
    if (text.empty()) name.Reject("must be a name");
    const AcDbObjectId known = FindRecord(Drawing(), kind, text);
    // Only a record made here is noted, so a failed step never erases one that was there before.
    return known.isNull() ? newRecords_.emplace_back(MakeRecord(Drawing(), kind, text)) : known;
}

void Session::EndStep(bool succeeded) {
    // The exchange empties the list whether or not the step succeeded, so the next step starts
    // with none.
    for (const AcDbObjectId id : std::exchange(newRecords_, {})) {
        if (succeeded) break;
        if (TAcDbObjectPtr<AcDbObject> record{id, AcDb::kForWrite}) record->erase();
    }
}

std::string HandleText(AcDbObjectId id) {
    return fmt::format("{:X}", id.handle());
}

std::string NewName(const JsonView& name) {
    std::string text = name.Text();
    // Objects reads "*" as everything and Id reads "#..." as a handle, so neither may become a
    // name.
    if (text.empty() || text == kEverything || text.starts_with('#')) name.Reject("cannot be " + Quoted(text));
    return text;
}

void Check(Acad::ErrorStatus status, std::string_view what) {
    if (status != Acad::eOk) throw StepError(fmt::format("{} failed: {}", what, ToUtf8(acadErrorStatusText(status))));
}

}  // namespace cadhost
