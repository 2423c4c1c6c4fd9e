// What objects write their fields to and read them from: a stream of typed values, or DXF groups.
//
// A filer's status is sticky. After the first failure every read yields zero, so a class may read all its fields and
// answer `filerStatus()` once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/database/types.h"
#include "cad/geometry/point.h"
#include "cad/runtime/status.h"
#include "system/wide_string.h"

class AcDbFiler {
public:
    virtual ~AcDbFiler() = default;

    Acad::ErrorStatus filerStatus() const { return status_; }
    /// Keeps the first failure, and answers the filer's status.
    Acad::ErrorStatus setFilerStatus(Acad::ErrorStatus status) {
        if (status_ == Acad::eOk) status_ = status;
        return status_;
    }
    /// Also says what went wrong; a `%d` in the message stands for `number`.
    Acad::ErrorStatus setError(Acad::ErrorStatus status, std::wstring_view message, int number = 0);
    const std::wstring& errorMessage() const { return message_; }
    /// Also forgets the warnings.
    void resetFilerStatus();

    /// What was read but could not be kept as it stood, though the object can do without it.
    void addWarning(std::wstring text) { warnings_.push_back(std::move(text)); }
    const std::vector<std::wstring>& warnings() const { return warnings_; }

private:
    Acad::ErrorStatus status_ = Acad::eOk;
    std::wstring message_;
    std::vector<std::wstring> warnings_;
};

class AcDbDwgFiler : public AcDbFiler {
public:
    /// The type of a value in the stream. Files store these numbers.
    enum class Tag : std::uint8_t {
        kBool = 1,
        kUInt8,
        kInt16,
        kUInt16,
        kInt32,
        kUInt32,
        kInt64,
        kDouble,
        kPoint2d,
        kPoint3d,
        kVector3d,
        kString,
        kBytes,
        kId,
        kHandle,
    };

    virtual AcDb::FilerType filerType() const = 0;

    Acad::ErrorStatus writeBool(bool value);
    Acad::ErrorStatus writeUInt8(std::uint8_t value);
    Acad::ErrorStatus writeInt16(std::int16_t value);
    Acad::ErrorStatus writeUInt16(std::uint16_t value);
    Acad::ErrorStatus writeInt32(std::int32_t value);
    Acad::ErrorStatus writeUInt32(std::uint32_t value);
    Acad::ErrorStatus writeInt64(std::int64_t value);
    Acad::ErrorStatus writeDouble(double value);
    Acad::ErrorStatus writePoint2d(const AcGePoint2d& value);
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& value);
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& value);
    Acad::ErrorStatus writeString(std::wstring_view value);
    Acad::ErrorStatus writeBytes(std::string_view bytes);
    Acad::ErrorStatus writeSoftPointerId(AcDbObjectId id);
    Acad::ErrorStatus writeHardPointerId(AcDbObjectId id);
    Acad::ErrorStatus writeHardOwnershipId(AcDbObjectId id);
    /// A handle as a number, which the reader resolves itself, in whichever drawing it means.
    Acad::ErrorStatus writeDbHandle(AcDbHandle handle);

    Acad::ErrorStatus readBool(bool* value);
    Acad::ErrorStatus readUInt8(std::uint8_t* value);
    Acad::ErrorStatus readInt16(std::int16_t* value);
    Acad::ErrorStatus readUInt16(std::uint16_t* value);
    Acad::ErrorStatus readInt32(std::int32_t* value);
    Acad::ErrorStatus readUInt32(std::uint32_t* value);
    Acad::ErrorStatus readInt64(std::int64_t* value);
    Acad::ErrorStatus readDouble(double* value);
    Acad::ErrorStatus readPoint2d(AcGePoint2d* value);
    Acad::ErrorStatus readPoint3d(AcGePoint3d* value);
    Acad::ErrorStatus readVector3d(AcGeVector3d* value);
    /// A read that succeeds uses the room that `value` has, so that a text read into again and again is not made anew.
    Acad::ErrorStatus readString(std::wstring* value);
    Acad::ErrorStatus readString(CString* value);
    Acad::ErrorStatus readBytes(std::string* bytes);
    Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id);
    Acad::ErrorStatus readHardPointerId(AcDbObjectId* id);
    Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id);
    Acad::ErrorStatus readDbHandle(AcDbHandle* handle);
    /// Reads an Int32 that says how many items follow; fails when it is negative or more than the data could hold,
    /// each item taking at least `leastBytes`.
    Acad::ErrorStatus readCount(std::int32_t* count, std::size_t leastBytes = 1);

protected:
    // What a concrete filer supplies. It is not asked to read after a failure. A `Get` answers false at the end of the
    // data and for a value of another type. Fixed values are numbers, or two or three doubles, in the machine's form.

    virtual void PutFixed(Tag tag, const void* value, std::size_t size) = 0;
    virtual void PutString(std::wstring_view value) = 0;
    virtual void PutBytes(std::string_view bytes) = 0;
    virtual void PutId(AcDbObjectId id, AcDb::ReferenceType type) = 0;
    virtual bool GetFixed(Tag tag, void* value, std::size_t size) = 0;
    /// Keeps `value`'s room, as `readString` promises.
    virtual bool GetString(std::wstring& value) = 0;
    virtual bool GetBytes(std::string& bytes) = 0;
    virtual bool GetId(AcDbObjectId& id) = 0;
    virtual std::size_t BytesRemaining() const = 0;

private:
    template <class T>
    Acad::ErrorStatus Write(Tag tag, const T& value);
    template <class T, class Getter>
    Acad::ErrorStatus Read(T* value, Getter get);
    template <class T>
    Acad::ErrorStatus ReadFixed(Tag tag, T* value);
};

/// For a reader whose object cannot stand as what its fields say it is, since a level of them is of a newer version
/// than it reads: has the object kept as it came and written back so, by answering `Acad::eMakeMeProxy`. A filer of
/// the host's own notes `lost`, what a warning would say without the object's name.
Acad::ErrorStatus acdbKeepAsItCame(AcDbDwgFiler& filer, std::wstring_view lost);

/// One DXF group. Its code says which member holds the value; the others are zero.
struct AcDbDxfItem {
    int code = 0;
    /// Also a handle's as the file gives it, which `id` resolves: null for a handle of 0 and for one to no object.
    std::int64_t integer = 0;
    double real = 0;
    AcGePoint3d point;       ///< The two or three groups of a point come as one item, under the code of its x.
    bool hasZ = false;       ///< Whether the point's z was there.
    std::wstring_view text;  ///< Good until the next read.
    /// A binary chunk's bytes (codes 310 to 319), in hexadecimal as the file has them. Good while the file is read.
    std::string_view digits;
    AcDbObjectId id;

    AcGeVector3d vector() const { return {point.x, point.y, point.z}; }

    /// Makes the item as a fresh one is, member by member: a clear of the whole item as a block, padding and all,
    /// costs as much as reading a small group, and every read starts with one.
    void clear() {
        // Each member is bound by name, so a member added to the item stops this compiling until it is cleared here.
        auto& [itemCode, itemInteger, itemReal, itemPoint, itemHasZ, itemText, itemDigits, itemId] = *this;
        itemCode = 0;
        itemInteger = 0;
        itemReal = 0;
        itemPoint = {};
        itemHasZ = false;
        itemText = {};
        itemDigits = {};
        itemId = {};
    }
};

/// What a count in a DXF record counts, in the singular and the plural: {"knot", "knots"}.
struct DxfCountedItems {
    std::string_view one;
    std::string_view many;
};

/// Where the count that group `code` gives disagrees with the items read after it, the words that say so: "group 72
/// gives it 8 knots, but 7 follow"; empty where it agrees. `whose` names the part of the object that the count is of,
/// where it is not the whole object ("its loop 2").
std::string CountDisagreement(int code, std::int64_t given, std::size_t read, DxfCountedItems items,
                              std::string_view whose = {});

/// Where the count that group `code` gives disagrees with the items read after it, says so in a warning.
void WarnOfCount(AcDbFiler& filer, int code, std::int64_t given, std::size_t read, DxfCountedItems items,
                 std::string_view whose = {});

/// Sees one object's own groups: the file handles its type, handle, owner, reactors and extended data.
class AcDbEntity;

class AcDbDxfFiler : public AcDbFiler {
public:
    static constexpr int kSubclassCode = 100;
    /// The codes of binary chunks, which hold bytes as hexadecimal digits.
    static constexpr int kFirstBinaryChunkCode = 310;
    static constexpr int kLastBinaryChunkCode = 319;
    /// The codes of the size of an entity's proxy graphics, in its common data before their chunks: a 32-bit integer
    /// in files up to R2010, and a 64-bit one from R2013 on, as in the R2018 files that the host writes.
    static constexpr int kProxyGraphicsSizeCode = 92;
    static constexpr int kProxyGraphicsSize64Code = 160;

    virtual AcDbDatabase* database() const = 0;

    virtual Acad::ErrorStatus writeString(int code, std::wstring_view value) = 0;
    virtual Acad::ErrorStatus writeInt(int code, std::int64_t value) = 0;
    virtual Acad::ErrorStatus writeDouble(int code, double value) = 0;
    virtual Acad::ErrorStatus writeObjectId(int code, AcDbObjectId id) = 0;
    Acad::ErrorStatus writePoint2d(int code, const AcGePoint2d& value);
    Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& value);
    Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& value);
    Acad::ErrorStatus writeSubclass(std::wstring_view name) { return writeString(kSubclassCode, name); }
    /// Where the file carries them, writes the graphics by which programs that do not know the entity's class show it.
    virtual void writeProxyGraphics(const AcDbEntity& /*entity*/) {}
    /// The layer that an entity read names, made where the drawing has none of that name.
    virtual AcDbObjectId layerNamed(std::wstring_view name);
    /// Reads past the binary chunks that come next, such as the proxy graphics that a save draws afresh, of `size`
    /// bytes by the group before them, where one gave it.
    virtual void passOverBinaryChunks(std::optional<std::int64_t> size);
    /// Says that the item just read is none that the reader takes, so that a file names it among what is lost, as it
    /// names a group that no reader reached.
    virtual void passOverItem() {}
    /// Says that the item just read gives again a group that the reader has taken and keeps, so that a file names the
    /// repeat with the one kept.
    virtual void keepEarlierItem() {}
    /// For a reader whose object cannot stand as what the record says it is, since the record lacks what it needs
    /// rather than being of a form that the reader does not know: says what is lost, as a warning would without the
    /// object's name, and answers `Acad::eMakeMeProxy`, so that the object is kept as it came and written back so.
    virtual Acad::ErrorStatus keepAsItCame(std::wstring_view /*lost*/) { return Acad::eMakeMeProxy; }
    /// The group of the item just read as a warning names it: its code and value, and its line where the filer reads a
    /// file. Empty where the filer cannot say.
    virtual std::wstring describeItem() const { return {}; }

    /// The next group. After the object's last it answers `eEndOfFile`, which is no failure of the filer. After an
    /// answer of `eOk`, what of the item the group does not set is zero, so that one item may serve many reads.
    virtual Acad::ErrorStatus readItem(AcDbDxfItem* item) = 0;
    /// Makes the item just read the next one again.
    virtual void pushBackItem() = 0;
    /// Passes over what is unread of the present subclass. When the next marker has this name it is consumed and the
    /// answer is true.
    virtual bool atSubclassData(std::wstring_view name) = 0;
    /// After `atSubclassData(name)` answered false: where a group of `heldCode`, which every record of the subclass
    /// holds, stands unread after the last marker read, the data of `name` follow without their marker, and are not to
    /// be given defaults; the read then fails, naming the marker, and the answer is true. Otherwise the record has lost
    /// the subclass's data, whatever stray groups of a level before stand there, and the reader goes on without them.
    virtual bool failsWithoutMarker(std::wstring_view /*name*/, int /*heldCode*/) { return false; }
    /// After `atSubclassData` answered false, for a reader that goes on without the subclass's data: forgets the marker
    /// noted as missing, so that a later failure of the read is named for itself.
    virtual void goesOnWithoutMarker() {}
    /// The next group of the present subclass; false at its end: `for (AcDbDxfItem item; filer->readField(item);)`.
    /// After a false answer the item is not to be used.
    virtual bool readField(AcDbDxfItem& item) {
        if (readItem(&item) != Acad::eOk) return false;
        if (item.code != kSubclassCode) return true;
        pushBackItem();
        return false;
    }
};

/// The same for a DXF reader, whose filer names `lost` itself.
inline Acad::ErrorStatus acdbKeepAsItCame(AcDbDxfFiler& filer, std::wstring_view lost) {
    return filer.keepAsItCame(lost);
}
