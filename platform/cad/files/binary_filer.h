// The binary form of fields in a file. Each value is a tag byte and then its little-endian bytes; texts (UTF-8) and
// byte strings have a 32-bit length first, and an id is its object's 64-bit handle.
#pragma once

#include <string>
#include <string_view>

#include "cad/database/filer.h"

class AcDbObject;

/// Not for a sibling to derive from: the first headers made it final. The host's reader derives one that notes what a
/// reader keeps as it came (host/binary_notes.h).
class BinaryFiler : public AcDbDwgFiler {
public:
    /// For writing. An id that is erased or of another drawing is written as null.
    explicit BinaryFiler(const AcDbDatabase& database) : database_(database) {}
    /// For reading `input`, which must outlive the filer. A handle that the drawing lacks reads as null.
    BinaryFiler(const AcDbDatabase& database, std::string_view input) : database_(database), input_(input) {}

    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }

    std::string TakeOutput() { return std::move(output_); }
    bool AtEnd() const { return input_.empty(); }
    /// Like `readBytes`, without the copy.
    std::string_view ReadView();
    /// Whether a NaN or an infinity was met. It reads as zero, so that no geometry has to bear one.
    bool MetNonFinite() const { return metNonFinite_; }

private:
    // Final, though the class is not: the host's reader derives from it only to take notes, and the filer's own calls
    // of these are then bound and inlined.
    void PutFixed(Tag tag, const void* value, std::size_t size) final;
    void PutString(std::wstring_view value) final;
    void PutBytes(std::string_view bytes) final;
    void PutId(AcDbObjectId id, AcDb::ReferenceType type) final;
    bool GetFixed(Tag tag, void* value, std::size_t size) final;
    bool GetString(std::wstring& value) final;
    bool GetBytes(std::string& bytes) final;
    bool GetId(AcDbObjectId& id) final;
    std::size_t BytesRemaining() const final { return input_.size(); }

    void PutCounted(Tag tag, std::string_view bytes);
    bool GetCounted(Tag tag, std::string_view& bytes);
    void ZeroNonFinite(void* reals, std::size_t size);

    const AcDbDatabase& database_;
    std::string_view input_;
    std::string output_;
    bool metNonFinite_ = false;
};

/// An object's fields in this form. Throws FileError when the object fails to write them.
std::string BinaryFieldsOf(const AcDbObject& object);
