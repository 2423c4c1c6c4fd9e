/*
 * Appends each value to one string as a tag byte followed by its raw bytes, and reads values back
 * in the order they were written. Strings and byte blocks put a length between tag and content.
 * Reads are checked against the bytes that remain.
 */
#include "cad/database/memory_filer.h"

#include <cstring>

#include "cad/database/id_mapping.h"

void AcDbMemoryFiler::PutFixed(Tag tag, const void* value, std::size_t size) {
    data_.push_back(static_cast<char>(tag));
    data_.append(static_cast<const char*>(value), size);
}

// The length counts characters, not bytes: L"AB" becomes the tag, a 32-bit 2 and 2 *
// sizeof(wchar_t) bytes.
template <class Character>
void AcDbMemoryFiler::PutSequence(Tag tag, std::basic_string_view<Character> sequence) {
    const auto length = static_cast<std::uint32_t>(sequence.size());
    PutFixed(tag, &length, sizeof length);
    data_.append(reinterpret_cast<const char*>(sequence.data()), length * sizeof(Character));
}

void AcDbMemoryFiler::PutString(std::wstring_view value) {
    PutSequence(Tag::kString, value);
}

void AcDbMemoryFiler::PutBytes(std::string_view bytes) {
    PutSequence(Tag::kBytes, bytes);
}

void AcDbMemoryFiler::PutId(AcDbObjectId id, AcDb::ReferenceType) {
    PutFixed(Tag::kId, &id, sizeof id);
    if (!id.isNull()) ids_.push_back(id);
}

bool AcDbMemoryFiler::Take(void* value, std::size_t size) {
    if (size > BytesRemaining()) return false;
    std::memcpy(value, data_.data() + position_, size);
    position_ += size;
    return true;
}

bool AcDbMemoryFiler::GetFixed(Tag tag, void* value, std::size_t size) {
    Tag found{};
    // A mismatched tag has already been consumed, so the value can't be retried as another type.
    return Take(&found, sizeof found) && found == tag && Take(value, size);
}

template <class Character>
bool AcDbMemoryFiler::GetSequence(Tag tag, std::basic_string<Character>& sequence) {
    std::uint32_t length = 0;
    // Tested before the resize, so a bad length can't allocate more than the data could fill. With
    // 9 bytes left and 2-byte characters, 4 passes and 5 fails.
    if (!GetFixed(tag, &length, sizeof length) || length > BytesRemaining() / sizeof(Character)) return false;
    sequence.resize(length);
    return Take(sequence.data(), length * sizeof(Character));
}

bool AcDbMemoryFiler::GetString(std::wstring& value) {
    return GetSequence(Tag::kString, value);
}

bool AcDbMemoryFiler::GetBytes(std::string& bytes) {
    return GetSequence(Tag::kBytes, bytes);
}

bool AcDbMemoryFiler::GetId(AcDbObjectId& id) {
    if (!GetFixed(Tag::kId, &id, sizeof id)) return false;
    if (idMap_) id = idMap_->translate(id);
    return true;
}
