#include "cad/database/filer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "cad/database/database.h"
#include "host/filer_notes.h"
#include "system/utf8.h"

Acad::ErrorStatus AcDbFiler::setError(Acad::ErrorStatus status, std::wstring_view message, int number) {
    if (status_ == Acad::eOk) message_ = FormatText(message, {number});
    return setFilerStatus(status);
}

void AcDbFiler::resetFilerStatus() {
    status_ = Acad::eOk;
    message_.clear();
    warnings_.clear();
}

std::string CountDisagreement(int code, std::int64_t given, std::size_t read, DxfCountedItems items,
                              std::string_view whose) {
    if (std::cmp_equal(given, read)) return {};
    const std::string counted = fmt::format("{} {}", given, given == 1 ? items.one : items.many);
    const std::string found = read == 0 ? "none follow" : fmt::format("{} {}", read, read == 1 ? "follows" : "follow");
    const std::string of = whose.empty() ? std::string() : fmt::format(" of {}", whose);
    return fmt::format("group {}{} gives it {}, but {}", code, of, counted, found);
}

Acad::ErrorStatus acdbKeepAsItCame(AcDbDwgFiler& filer, std::wstring_view lost) {
    if (DwgFilerNotes* const notes = dynamic_cast<DwgFilerNotes*>(&filer)) notes->noteKeptAsItCame(lost);
    return Acad::eMakeMeProxy;
}

void WarnOfCount(AcDbFiler& filer, int code, std::int64_t given, std::size_t read, DxfCountedItems items,
                 std::string_view whose) {
    if (std::cmp_equal(given, read)) [[likely]]
        return;
    filer.addWarning(FromUtf8(CountDisagreement(code, given, read, items, whose)));
}

template <class T>
Acad::ErrorStatus AcDbDwgFiler::Write(Tag tag, const T& value) {
    PutFixed(tag, &value, sizeof value);
    return filerStatus();
}

template <class T, class Getter>
Acad::ErrorStatus AcDbDwgFiler::Read(T* value, Getter get) {
    if (filerStatus() == Acad::eOk && get()) return Acad::eOk;
    *value = T();
    return setFilerStatus(BytesRemaining() == 0 ? Acad::eEndOfFile : Acad::eFilerError);
}

template <class T>
Acad::ErrorStatus AcDbDwgFiler::ReadFixed(Tag tag, T* value) {
    return Read(value, [&] { return GetFixed(tag, value, sizeof *value); });
}

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names and types
#define DEFINE_FIXED_VALUE(Name, Type, Parameter)                  \
    Acad::ErrorStatus AcDbDwgFiler::write##Name(Parameter value) { \
        return Write(Tag::k##Name, value);                         \
    }                                                              \
    Acad::ErrorStatus AcDbDwgFiler::read##Name(Type* value) {      \
        return ReadFixed(Tag::k##Name, value);                     \
    }
// NOLINTEND(bugprone-macro-parentheses)

DEFINE_FIXED_VALUE(UInt8, std::uint8_t, std::uint8_t)
DEFINE_FIXED_VALUE(Int16, std::int16_t, std::int16_t)
DEFINE_FIXED_VALUE(UInt16, std::uint16_t, std::uint16_t)
DEFINE_FIXED_VALUE(Int32, std::int32_t, std::int32_t)
DEFINE_FIXED_VALUE(UInt32, std::uint32_t, std::uint32_t)
DEFINE_FIXED_VALUE(Int64, std::int64_t, std::int64_t)
DEFINE_FIXED_VALUE(Double, double, double)
DEFINE_FIXED_VALUE(Point2d, AcGePoint2d, const AcGePoint2d&)
DEFINE_FIXED_VALUE(Point3d, AcGePoint3d, const AcGePoint3d&)
DEFINE_FIXED_VALUE(Vector3d, AcGeVector3d, const AcGeVector3d&)
#undef DEFINE_FIXED_VALUE

Acad::ErrorStatus AcDbDwgFiler::writeDbHandle(AcDbHandle handle) {
    return Write(Tag::kHandle, handle);
}

Acad::ErrorStatus AcDbDwgFiler::readDbHandle(AcDbHandle* handle) {
    return ReadFixed(Tag::kHandle, handle);
}

Acad::ErrorStatus AcDbDwgFiler::writeBool(bool value) {
    return Write(Tag::kBool, static_cast<std::uint8_t>(value));
}

Acad::ErrorStatus AcDbDwgFiler::readBool(bool* value) {
    // Through a byte, since a damaged file may hold one that is no bool.
    std::uint8_t byte = 0;
    ReadFixed(Tag::kBool, &byte);
    *value = byte != 0;
    return filerStatus();
}

Acad::ErrorStatus AcDbDwgFiler::writeString(std::wstring_view value) {
    PutString(value);
    return filerStatus();
}

Acad::ErrorStatus AcDbDwgFiler::readString(std::wstring* value) {
    return Read(value, [&] { return GetString(*value); });
}

Acad::ErrorStatus AcDbDwgFiler::readString(CString* value) {
    std::wstring text;
    readString(&text);
    *value = std::move(text);
    return filerStatus();
}

Acad::ErrorStatus AcDbDwgFiler::writeBytes(std::string_view bytes) {
    PutBytes(bytes);
    return filerStatus();
}

Acad::ErrorStatus AcDbDwgFiler::readBytes(std::string* bytes) {
    return Read(bytes, [&] { return GetBytes(*bytes); });
}

#define DEFINE_REFERENCE(Kind)                                         \
    Acad::ErrorStatus AcDbDwgFiler::write##Kind##Id(AcDbObjectId id) { \
        PutId(id, AcDb::k##Kind##Ref);                                 \
        return filerStatus();                                          \
    }                                                                  \
    Acad::ErrorStatus AcDbDwgFiler::read##Kind##Id(AcDbObjectId* id) { \
        return Read(id, [&] { return GetId(*id); });                   \
    }

DEFINE_REFERENCE(SoftPointer)
DEFINE_REFERENCE(HardPointer)
DEFINE_REFERENCE(HardOwnership)
#undef DEFINE_REFERENCE

Acad::ErrorStatus AcDbDwgFiler::readCount(std::int32_t* count, std::size_t leastBytes) {
    if (readInt32(count) != Acad::eOk) return filerStatus();
    if (*count >= 0 && static_cast<std::size_t>(*count) <= BytesRemaining() / std::max<std::size_t>(leastBytes, 1)) {
        return Acad::eOk;
    }
    return setError(Acad::eFilerError, L"a count of %d does not fit the data", std::exchange(*count, 0));
}

namespace {

/// A point's y and z have the code of its x plus one and two of these.
constexpr int kAxisCodeStep = 10;

}  // namespace

Acad::ErrorStatus AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& value) {
    writeDouble(code, value.x);
    return writeDouble(code + kAxisCodeStep, value.y);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint3d(int code, const AcGePoint3d& value) {
    writePoint2d(code, {value.x, value.y});
    return writeDouble(code + 2 * kAxisCodeStep, value.z);
}

Acad::ErrorStatus AcDbDxfFiler::writeVector3d(int code, const AcGeVector3d& value) {
    return writePoint3d(code, AsPoint(value));
}

void AcDbDxfFiler::passOverBinaryChunks(std::optional<std::int64_t> /*size*/) {
    for (AcDbDxfItem item; readItem(&item) == Acad::eOk;) {
        if (item.code < kFirstBinaryChunkCode || item.code > kLastBinaryChunkCode) return pushBackItem();
    }
}

AcDbObjectId AcDbDxfFiler::layerNamed(std::wstring_view name) {
    AcDbDatabase* drawing = database();
    return drawing ? drawing->ensureLayer(name) : AcDbObjectId();
}
