#include "cad/files/binary_filer.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "cad/database/database.h"
#include "cad/files/file_class.h"
#include "system/utf8.h"

static_assert(std::endian::native == std::endian::little, "values are filed in the machine's form");

std::string_view BinaryFiler::ReadView() {
    std::string_view bytes;
    if (filerStatus() == Acad::eOk && !GetCounted(Tag::kBytes, bytes)) setFilerStatus(Acad::eFilerError);
    return bytes;
}

void BinaryFiler::PutFixed(Tag tag, const void* value, std::size_t size) {
    output_ += static_cast<char>(tag);
    output_.append(static_cast<const char*>(value), size);
}

void BinaryFiler::PutString(std::wstring_view value) {
    PutCounted(Tag::kString, ToUtf8(value));
}

void BinaryFiler::PutBytes(std::string_view bytes) {
    PutCounted(Tag::kBytes, bytes);
}

void BinaryFiler::PutId(AcDbObjectId id, AcDb::ReferenceType) {
    const AcDbHandle handle = id.isLive() && id.database() == &database_ ? id.handle() : 0;
    PutFixed(Tag::kId, &handle, sizeof handle);
}

void BinaryFiler::PutCounted(Tag tag, std::string_view bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (size != bytes.size()) setFilerStatus(Acad::eFilerError);
    PutFixed(tag, &size, sizeof size);
    output_ += bytes;
}

bool BinaryFiler::GetFixed(Tag tag, void* value, std::size_t size) {
    if (input_.size() <= size || input_[0] != static_cast<char>(tag)) return false;
    if (tag == Tag::kBool && input_[1] != 0 && input_[1] != 1) return false;
    std::memcpy(value, input_.data() + 1, size);
    input_.remove_prefix(1 + size);
    if (tag == Tag::kDouble || tag == Tag::kPoint2d || tag == Tag::kPoint3d || tag == Tag::kVector3d) {
        ZeroNonFinite(value, size);
    }
    return true;
}

bool BinaryFiler::GetString(std::wstring& value) {
    std::string_view bytes;
    if (!GetCounted(Tag::kString, bytes)) return false;
    FromUtf8(bytes, value);
    return true;
}

bool BinaryFiler::GetBytes(std::string& bytes) {
    bytes = ReadView();
    return filerStatus() == Acad::eOk;
}

bool BinaryFiler::GetId(AcDbObjectId& id) {
    AcDbHandle handle = 0;
    if (!GetFixed(Tag::kId, &handle, sizeof handle)) return false;
    id = database_.idOfHandle(handle);
    return true;
}

bool BinaryFiler::GetCounted(Tag tag, std::string_view& bytes) {
    std::uint32_t size = 0;
    if (!GetFixed(tag, &size, sizeof size) || size > input_.size()) return false;
    bytes = input_.substr(0, size);
    input_.remove_prefix(size);
    return true;
}

void BinaryFiler::ZeroNonFinite(void* reals, std::size_t size) {
    for (std::size_t offset = 0; offset < size; offset += sizeof(double)) {
        char* place = static_cast<char*>(reals) + offset;
        double real = 0;
        std::memcpy(&real, place, sizeof real);
        if (std::isfinite(real)) continue;
        std::memset(place, 0, sizeof real);
        metNonFinite_ = true;
    }
}

std::string BinaryFieldsOf(const AcDbObject& object) {
    BinaryFiler filer(*object.database());
    CheckWritten(object, filer, object.dwgOutFields(&filer));
    return filer.TakeOutput();
}
