#include "cad/database/extended_data.h"

#include <algorithm>

#include "cad/database/filer.h"
#include "cad/database/names.h"

namespace {

enum class ValueType { kNone, kText, kPoint, kReal, kInteger };

ValueType TypeOf(int code) {
    if (code >= 1000 && code <= 1005) return ValueType::kText;
    if (code >= 1010 && code <= 1013) return ValueType::kPoint;
    if (code >= 1040 && code <= 1042) return ValueType::kReal;
    if (code == 1070 || code == 1071) return ValueType::kInteger;
    return ValueType::kNone;
}

bool IsAppName(const resbuf& item) {
    return item.restype == AcDb::kDxfRegAppName;
}

}  // namespace

std::pair<ExtendedData::Iterator, ExtendedData::Iterator> ExtendedData::RangeOf(std::wstring_view appName) const {
    const auto first = std::ranges::find_if(
        items_, [appName](const resbuf& item) { return IsAppName(item) && IsSameName(item.resval.rstring, appName); });
    return {first, first == items_.end() ? first : std::find_if(first + 1, items_.end(), IsAppName)};
}

ResbufPtr ExtendedData::Get(const wchar_t* appName) const {
    const auto [first, last] = appName ? RangeOf(appName) : std::pair(items_.begin(), items_.end());
    return MakeResbufChain(std::to_address(first), static_cast<std::size_t>(last - first));
}

bool ExtendedData::IsWellFormed(const resbuf* chain) {
    if (!chain || !IsAppName(*chain)) return false;
    for (; chain; chain = chain->rbnext) {
        if (TypeOf(chain->restype) == ValueType::kNone) return false;
        if (IsAppName(*chain) && chain->resval.rstring.empty()) return false;
    }
    return true;
}

void ExtendedData::Set(const resbuf* chain) {
    while (chain) {
        std::vector<resbuf> group;
        do {
            group.emplace_back(*chain).rbnext = nullptr;
            chain = chain->rbnext;
        } while (chain && !IsAppName(*chain));

        const auto [first, last] = RangeOf(group.front().resval.rstring);
        const auto place = items_.erase(first, last);
        if (group.size() > 1) items_.insert(place, group.begin(), group.end());
    }
}

void ExtendedData::Write(AcDbDwgFiler& filer) const {
    filer.writeInt32(static_cast<std::int32_t>(items_.size()));
    for (const resbuf& item : items_) {
        filer.writeInt16(static_cast<std::int16_t>(item.restype));
        switch (TypeOf(item.restype)) {
            case ValueType::kText: filer.writeString(item.resval.rstring); break;
            case ValueType::kPoint: filer.writePoint3d(item.resval.rpoint); break;
            case ValueType::kReal: filer.writeDouble(item.resval.rreal); break;
            case ValueType::kInteger: filer.writeInt32(item.resval.rint); break;
            case ValueType::kNone: break;
        }
    }
}

void ExtendedData::Read(AcDbDwgFiler& filer) {
    items_.clear();
    std::int32_t count = 0;
    for (filer.readCount(&count); count > 0 && filer.filerStatus() == Acad::eOk; --count) {
        std::int16_t code = 0;
        filer.readInt16(&code);
        resbuf& item = items_.emplace_back(code);
        switch (IsAppName(items_.front()) ? TypeOf(code) : ValueType::kNone) {
            case ValueType::kText: filer.readString(&item.resval.rstring); break;
            case ValueType::kPoint: filer.readPoint3d(&item.resval.rpoint); break;
            case ValueType::kReal: filer.readDouble(&item.resval.rreal); break;
            case ValueType::kInteger: filer.readInt32(&item.resval.rint); break;
            case ValueType::kNone: filer.setError(Acad::eInvalidResBuf, L"group %d in extended data", code); break;
        }
    }
    if (filer.filerStatus() != Acad::eOk) items_.clear();
}
