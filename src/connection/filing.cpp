/*
 * Writes and reads the version that heads each class level in DWG and DXF, the parameter map that
 * some save versions carry with it, and counted lists of ids. An error in the status passed in
 * comes straight back before the filer is touched, so levels chain from base to leaf. The map
 * functions build on the DWG pair and let the level's version say whether a map follows.
 */
#include "connection/filing.h"

#include <string>

#include "connection/interfaces_obj.h"
#include "core/keys.h"
#include "kernel/globals.h"

namespace {

constexpr int kVersionCode = 70;
constexpr int kSelfFiledMapLevel = 1;
/// How a newer level is named where its reader, built against the 1.0 headers, gives no name.
constexpr const wchar_t* kUnnamedLevel = L"that its reader does not name";

Acad::ErrorStatus AcceptVersion(const AcDbFiler& filer, std::int64_t filed, int newest, int* version) {
    if (filed > newest) return Acad::eMakeMeProxy;
    // The number is stored even where the filer has failed, so a caller must look at the status
    // before it uses the version.
    if (version) *version = static_cast<int>(filed);
    return filer.filerStatus();
}

}  // namespace

Acad::ErrorStatus WriteDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, int version) {
    return base != Acad::eOk ? base : filer->writeUInt16(static_cast<std::uint16_t>(version));
}

Acad::ErrorStatus ReadDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const wchar_t* name, int newest,
                               int* version) {
    if (base != Acad::eOk) return base;
    std::uint16_t filed = 0;
    filer->readUInt16(&filed);
    if (filed > newest) [[unlikely]]
        return KeepNewerLevel(*filer, name ? name : kUnnamedLevel, filed, newest);
    return AcceptVersion(*filer, filed, newest, version);
}

Acad::ErrorStatus ReadDwgLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, int newest, int* version) {
    return ReadDwgLevel(base, filer, nullptr, newest, version);
}

Acad::ErrorStatus WriteDxfLevel(Acad::ErrorStatus base, AcDbDxfFiler* filer, const wchar_t* name, int version) {
    if (base != Acad::eOk) return base;
    // The marker goes before the version, as ReadDxfLevel looks for the marker first and then
    // takes the very next item for the version.
    filer->writeSubclass(name);
    filer->writeInt(kVersionCode, version);
    return filer->filerStatus();
}

Acad::ErrorStatus ReadDxfLevel(Acad::ErrorStatus base, AcDbDxfFiler* filer, const wchar_t* name, int newest,
                               int* version) {
    if (base != Acad::eOk) return base;
    // Without its marker a level keeps its defaults, wherever its data stand: what the record holds of them is named
    // among the groups that are not kept.
    if (!filer->atSubclassData(name)) {
        filer->goesOnWithoutMarker();
        if (filer->filerStatus() == Acad::eOk) WarnOfLevelDefaults(filer, name, L"is missing");
        return filer->filerStatus();
    }

    AcDbDxfItem item;
    const bool hasItem = filer->readItem(&item) == Acad::eOk;
    if (hasItem && item.code == kVersionCode && item.integer > newest) [[unlikely]]
        return KeepNewerLevel(*filer, name, item.integer, newest);
    if (hasItem && item.code == kVersionCode) return AcceptVersion(*filer, item.integer, newest, version);
    // No item while the filer is still in order means that the level ended at its marker, which
    // the last line reports with a null item. An item of another group is handed over, as it has
    // been read already.
    if (!hasItem && filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    return KeepLevelWithoutVersion(*filer, name, hasItem ? &item : nullptr);
}

void WarnOfLevelDefaults(AcDbDxfFiler* filer, const wchar_t* name, std::wstring_view what) {
    filer->addWarning(L"the level " + std::wstring(name) + L" " + std::wstring(what) +
                      L"; its fields keep their defaults");
}

Acad::ErrorStatus WriteMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const TDbInterfacesObj& entity) {
    // Save version 9 gives level 1 followed by the map; 10 gives level 2 and nothing more.
    const bool withMap = g_nSaveZarnVer <= kLastSelfFiledMapVersion;
    const Acad::ErrorStatus status = WriteDwgLevel(base, filer, withMap ? kSelfFiledMapLevel : kMapLevelVersion);
    return status == Acad::eOk && withMap ? entity.GetSpecialtyData()->dwgOutFields(filer) : status;
}

Acad::ErrorStatus ReadMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, const wchar_t* name,
                               TDbInterfacesObj& entity) {
    int version = 0;
    const Acad::ErrorStatus status = ReadDwgLevel(base, filer, name, kMapLevelVersion, &version);
    // At a lower version the map's fields come next and must be read here, or the next level would
    // start reading in the middle of them.
    if (status != Acad::eOk || version == kMapLevelVersion) return status;

    TDbXDataMap& map = *entity.GetSpecialtyData();
    if (const Acad::ErrorStatus read = map.dwgInFields(filer); read != Acad::eOk) return read;
    // Set after the read, so that the key holds this object's id whatever the filed map brought.
    map.SetAt(keys::kThisId, entity.objectId());
    return Acad::eOk;
}

Acad::ErrorStatus ReadMapLevel(Acad::ErrorStatus base, AcDbDwgFiler* filer, TDbInterfacesObj& entity) {
    return ReadMapLevel(base, filer, nullptr, entity);
}

Acad::ErrorStatus WriteIds(AcDbDwgFiler* filer, const AcDbObjectIdArray& ids) {
    return WriteCounted(filer, ids, [&](AcDbObjectId id) { filer->writeSoftPointerId(id); });
}

Acad::ErrorStatus ReadIds(AcDbDwgFiler* filer, AcDbObjectIdArray& ids) {
    // The old ids go even if the read then fails. Where the third of five ids fails, the first two
    // stay in the list and the error is returned.
    ids.removeAll();
    return ReadCounted(filer, [&] {
        AcDbObjectId id;
        if (filer->readSoftPointerId(&id) == Acad::eOk) ids.append(id);
    });
}
