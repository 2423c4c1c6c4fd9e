// How each level of a class files itself: its base first, then a version, then its own fields.
//
// Each level function takes the status of what went before and does nothing when that is an error, so a level reads as
//
//     return ReadDxfLevel(Base::dxfInFields(filer), filer, L"TDbHvacDuct", kVersion);
//
// Readers answer eMakeMeProxy for a version newer than they know, and otherwise the filer's status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/database/filer.h"
#include "cad/database/object_id.h"
#include "cad/runtime/status.h"
#include "core/export.h"
#include "kernel/filing.h"

class TDbInterfacesObj;

// The level functions are exported, as the installed leaf entities call them inline.
PIPEBASE_API Acad::ErrorStatus WriteDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, int version);
/// A version newer than `newest` keeps the object as it came, named with the level `name` and both versions.
PIPEBASE_API Acad::ErrorStatus ReadDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const wchar_t* name,
                                            int newest, int* version = nullptr);
/// The 1.0 form, which names no level: a newer version keeps the object as it came all the same.
PIPEBASE_API Acad::ErrorStatus ReadDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, int newest,
                                            int* version = nullptr);

/// The class name under group 100 and the version under group 70. A level that the file lacks is no error, but a
/// warning; one that has its marker and not its version keeps its object as it came.
PIPEBASE_API Acad::ErrorStatus WriteDxfLevel(Acad::ErrorStatus base, AcDbDxfFiler* filer, const wchar_t* name,
                                             int version);
PIPEBASE_API Acad::ErrorStatus ReadDxfLevel(Acad::ErrorStatus base, AcDbDxfFiler* filer, const wchar_t* name,
                                            int newest, int* version = nullptr);
/// Warns that the level `name` keeps its fields' defaults, since it is missing or ends at its marker, as `what` says.
void WarnOfLevelDefaults(AcDbDxfFiler* filer, const wchar_t* name, std::wstring_view what);

/// The level of the pipe, fitting, part and equipment entities. For save versions up to 9 it is version 1 and carries
/// the parameter map, and reading it notes the object's own id there; version 2 leaves the map to the kernel.
inline constexpr int kMapLevelVersion = 2;
Acad::ErrorStatus WriteMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const TDbInterfacesObj& entity);
Acad::ErrorStatus ReadMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const wchar_t* name,
                               TDbInterfacesObj& entity);
/// The 1.0 form, which names no level (see `ReadDwgLevel`).
PIPEBASE_API Acad::ErrorStatus ReadMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, TDbInterfacesObj& entity);

/// The count of a range, then `writeItem(item)` for each.
template <class Range, class WriteItem>
Acad::ErrorStatus WriteCounted(AcDbDwgFiler* filer, const Range& items, WriteItem writeItem) {
    filer->writeInt32(static_cast<std::int32_t>(items.end() - items.begin()));
    for (const auto& item : items) writeItem(item);
    return filer->filerStatus();
}

/// A count, then `readItem()` that many times or until the filer fails. A count that cannot be true fails it: one
/// of more items than the bytes that remain hold at `leastBytes` an item. `prepare` is told the count first, once it
/// is known to be true, so that room made for that many items is bounded by the data.
template <class Prepare, class ReadItem>
Acad::ErrorStatus ReadCounted(AcDbDwgFiler* filer, std::size_t leastBytes, Prepare prepare, ReadItem readItem) {
    std::int32_t count = 0;
    if (filer->readCount(&count, leastBytes) == Acad::eOk) prepare(count);
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) readItem();
    return filer->filerStatus();
}

template <class ReadItem>
Acad::ErrorStatus ReadCounted(AcDbDwgFiler* filer, ReadItem readItem) {
    return ReadCounted(
        filer, 1, [](std::int32_t) {}, readItem);
}

/// A counted list of soft pointers. Reading replaces the list.
Acad::ErrorStatus WriteIds(AcDbDwgFiler* filer, const AcDbObjectIdArray& ids);
Acad::ErrorStatus ReadIds(AcDbDwgFiler* filer, AcDbObjectIdArray& ids);
