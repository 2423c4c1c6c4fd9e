// A binary filer that keeps its values in memory, for undo, copies and clones. Ids stay ids, so its data means nothing
// outside this process.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cad/database/filer.h"

class AcDbIdMapping;

/// Writes append to the data; reads start at its beginning.
class AcDbMemoryFiler final : public AcDbDwgFiler {
public:
    explicit AcDbMemoryFiler(AcDb::FilerType type = AcDb::kCopyFiler, std::string data = {})
        : type_(type), data_(std::move(data)) {}

    AcDb::FilerType filerType() const override { return type_; }
    const std::string& data() const { return data_; }
    /// Hands the data over; the filer holds none after, and would read from the start.
    std::string takeData() {
        position_ = 0;
        return std::exchange(data_, {});
    }
    /// Room for this many bytes of writes, for a filer that is about to write about as much.
    void reserve(std::size_t bytes) { data_.reserve(bytes); }
    /// The ids that have been written, but for null ones.
    const std::vector<AcDbObjectId>& ids() const { return ids_; }
    /// Makes every id that is read go through a mapping.
    void translateIds(const AcDbIdMapping& idMap) { idMap_ = &idMap; }

private:
    void PutFixed(Tag tag, const void* value, std::size_t size) override;
    void PutString(std::wstring_view value) override;
    void PutBytes(std::string_view bytes) override;
    void PutId(AcDbObjectId id, AcDb::ReferenceType type) override;
    bool GetFixed(Tag tag, void* value, std::size_t size) override;
    bool GetString(std::wstring& value) override;
    bool GetBytes(std::string& bytes) override;
    bool GetId(AcDbObjectId& id) override;
    std::size_t BytesRemaining() const override { return data_.size() - position_; }

    template <class Character>
    void PutSequence(Tag tag, std::basic_string_view<Character> sequence);
    template <class Character>
    bool GetSequence(Tag tag, std::basic_string<Character>& sequence);
    bool Take(void* value, std::size_t size);

    AcDb::FilerType type_;
    std::string data_;
    std::size_t position_ = 0;
    std::vector<AcDbObjectId> ids_;
    const AcDbIdMapping* idMap_ = nullptr;
};
