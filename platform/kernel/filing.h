// What the filing of the kernel's own classes has in common. Their DXF groups come in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cad/database/filer.h"
#include "cad/runtime/rx_object.h"

/// The next group, read into `item`. When it has another code the filer fails and the item holds zeros.
inline const AcDbDxfItem& ExpectGroup(AcDbDxfFiler& filer, int code, AcDbDxfItem& item) {
    if (!filer.readField(item) || item.code != code) [[unlikely]] {
        filer.setError(Acad::eBadDxfSequence, L"expected group code %d", code);
        item = {};
    }
    return item;
}

/// The same into an item of its own.
inline AcDbDxfItem ExpectGroup(AcDbDxfFiler& filer, int code) {
    // One item returned on every path, so that it is made in the caller's place and not copied there.
    AcDbDxfItem item;
    ExpectGroup(filer, code, item);
    return item;
}

/// Each of the kernel's classes starts its data with this version.
inline constexpr int kKernelDataVersion = 1;

inline void WriteKernelHeader(AcDbDxfFiler& filer, const wchar_t* subclass) {
    filer.writeSubclass(subclass);
    filer.writeInt(70, kKernelDataVersion);
}

/// For a level of a version newer than `newest`, the kernel's or a class's own: the object is kept as it came, named
/// with the level and both versions, and with `then`, what follows for the drawing where it says more.
template <class Filer>
[[gnu::noinline]] Acad::ErrorStatus KeepNewerLevel(Filer& filer, std::wstring_view name, std::int64_t filed, int newest,
                                                   std::wstring_view then) {
    return acdbKeepAsItCame(filer, L"its level " + std::wstring(name) + L" is of version " + std::to_wstring(filed) +
                                       L", and the newest read is " + std::to_wstring(newest) + std::wstring(then));
}

template <class Filer>
[[gnu::noinline]] Acad::ErrorStatus KeepNewerLevel(Filer& filer, std::wstring_view name, std::int64_t filed,
                                                   int newest) {
    return KeepNewerLevel(filer, name, filed, newest, {});
}

/// For a level that has its marker but no version after it, the kernel's or a class's own: what its data are cannot be
/// told, so the object is kept as it came, named with the level and `found`, the group that stands in the version's
/// place as the filer names a group, or the record's end where it is empty.
[[gnu::noinline]] inline Acad::ErrorStatus KeepLevelWithoutVersion(AcDbDxfFiler& filer, std::wstring_view name,
                                                                   std::wstring_view found, std::wstring_view then) {
    const std::wstring where =
        found.empty() ? L"where the record ends" : L"where group " + std::wstring(found) + L" stands";
    return filer.keepAsItCame(L"its level " + std::wstring(name) +
                              L" lacks its version (group 70) after its subclass marker, " + where +
                              std::wstring(then));
}

[[gnu::noinline]] inline Acad::ErrorStatus KeepLevelWithoutVersion(AcDbDxfFiler& filer, std::wstring_view name,
                                                                   std::wstring_view found) {
    return KeepLevelWithoutVersion(filer, name, found, {});
}

/// The same for the group just read, `item`, which is given back, or for the record's end where there is none.
[[gnu::noinline]] inline Acad::ErrorStatus KeepLevelWithoutVersion(AcDbDxfFiler& filer, std::wstring_view name,
                                                                   const AcDbDxfItem* item, std::wstring_view then) {
    std::wstring found = item ? filer.describeItem() : std::wstring();
    if (item && found.empty()) found = std::to_wstring(item->code);
    if (item) filer.pushBackItem();
    return KeepLevelWithoutVersion(filer, name, found, then);
}

[[gnu::noinline]] inline Acad::ErrorStatus KeepLevelWithoutVersion(AcDbDxfFiler& filer, std::wstring_view name,
                                                                   const AcDbDxfItem* item) {
    return KeepLevelWithoutVersion(filer, name, item, {});
}

/// Reads the version of one of the kernel's levels; one that cannot be read keeps the object as it came, and the
/// word adds `then`.
inline Acad::ErrorStatus ReadKernelHeader(AcDbDxfFiler& filer, const wchar_t* subclass, std::wstring_view then) {
    if (!filer.atSubclassData(subclass)) return filer.setError(Acad::eBadDxfSequence, L"missing subclass marker");
    AcDbDxfItem item;
    const bool hasItem = filer.readItem(&item) == Acad::eOk;
    if (!hasItem || item.code != 70) [[unlikely]] {
        if (filer.filerStatus() != Acad::eOk) return filer.filerStatus();
        return KeepLevelWithoutVersion(filer, subclass, hasItem ? &item : nullptr, then);
    }
    if (item.integer > kKernelDataVersion) [[unlikely]]
        return KeepNewerLevel(filer, subclass, item.integer, kKernelDataVersion, then);
    return filer.filerStatus();
}

inline void WriteKernelHeader(AcDbDwgFiler& filer) {
    filer.writeUInt16(kKernelDataVersion);
}

inline Acad::ErrorStatus ReadKernelHeader(AcDbDwgFiler& filer, const wchar_t* subclass, std::wstring_view then) {
    std::uint16_t version = 0;
    filer.readUInt16(&version);
    if (version > kKernelDataVersion) [[unlikely]]
        return KeepNewerLevel(filer, subclass, version, kKernelDataVersion, then);
    return filer.filerStatus();
}

inline Acad::ErrorStatus ReadKernelHeader(AcDbDxfFiler& filer, const wchar_t* subclass) {
    return ReadKernelHeader(filer, subclass, {});
}

inline Acad::ErrorStatus ReadKernelHeader(AcDbDwgFiler& filer, const wchar_t* subclass) {
    return ReadKernelHeader(filer, subclass, {});
}

/// How one of the kernel's classes is written to files.
constexpr AcRxClassInfo KernelClassInfo(const wchar_t* dxfName) {
    return {
        .dxfName = dxfName, .appName = L"vyx_kernal", .dwgVersion = 33, .maintenanceVersion = 174, .proxyFlags = 3071};
}
