/*
 * Turns a database into one sealed run of bytes and back. Writing files the objects first, which
 * gathers their classes, then puts the general values and the class list before them and a header
 * before it all. Reading checks header and contents, splits the object list without interpreting
 * the fields, makes the objects known by handle, and only then reads fields and settles owners.
 * The order of calls in the writing and reading functions is the file format, so they must change
 * together.
 */
#include "cad/files/drw_file.h"

#include <algorithm>
#include <array>
#include <boost/crc.hpp>
#include <cstring>

#include "cad/database/symbol_tables.h"
#include "cad/files/binary_filer.h"
#include "cad/files/object_loader.h"

namespace {

/// The last bytes show up a transfer that has changed the line ends.
constexpr std::string_view kSignature =
    "\x89"
    "DRW\r\n\x1A\n";
/// Version 1 checked its contents only, so a damaged version or size could pass for a newer or a cut-short file.
/// From version 2 on the header checks itself as well, and every later version must keep that layout.
constexpr std::uint32_t kFirstSelfCheckingVersion = 2;

// Copied to and from the file as raw memory, so its field order and sizes are the format: 8 + 4 +
// 4 + 8 = 24 bytes without padding.
struct Header {
    char signature[kSignature.size()];
    std::uint32_t version;
    std::uint32_t checksum;  ///< Of the contents.
    std::uint64_t size;      ///< Of the contents.
};
constexpr std::size_t kUncheckedHeaderSize = sizeof(Header);
static_assert(kUncheckedHeaderSize + sizeof(std::uint32_t) == kDrwHeaderSize);

std::uint32_t ChecksumOf(std::string_view bytes) {
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

std::string_view BytesOf(const Header& header) {
    return {reinterpret_cast<const char*>(&header), sizeof header};
}

/// Whether the bytes after the fixed fields hold the checksum of the header as it should be. A header with a damaged
/// signature still passes, so that it is called corrupted rather than foreign.
bool IsSelfConsistent(std::string_view file) {
    if (file.size() < kDrwHeaderSize) return false;
    Header header{};
    std::memcpy(&header, file.data(), sizeof header);
    kSignature.copy(header.signature, kSignature.size());
    std::uint32_t filed = 0;
    std::memcpy(&filed, file.data() + sizeof header, sizeof filed);
    return ChecksumOf(BytesOf(header)) == filed;
}

// The size is compared first, so that a short file is called truncated and not corrupted. With a
// size of 100, 90 bytes are truncated, while 110 are corrupted whatever their checksum.
void CheckContents(const Header& header, std::string_view contents) {
    if (contents.size() < header.size) throw FileError("it is truncated");
    if (contents.size() != header.size || ChecksumOf(contents) != header.checksum) {
        throw FileError("it is corrupted: the checksum does not match");
    }
}

/// A version 1 file: its header has no checksum of its own.
std::string_view UnsealFirstVersion(const Header& header, std::string_view file) {
    const std::string_view contents = file.substr(kUncheckedHeaderSize);
    CheckContents(header, contents);
    return contents;
}

std::string_view Unseal(std::string_view file) {
    // A file shorter than the signature counts as signed if it matches as far as it goes, so three
    // right bytes are reported as truncated, not as foreign.
    const bool isSigned = kSignature.starts_with(file.substr(0, kSignature.size()));
    if (!isSigned && !IsSelfConsistent(file)) throw FileError("it is not a drawing file");
    if (file.size() < kUncheckedHeaderSize) throw FileError("it is truncated");
    Header header{};
    std::memcpy(&header, file.data(), sizeof header);
    // Has to come before the test for 28 bytes, since a version 1 file with under four bytes of
    // contents is shorter than that.
    if (isSigned && header.version == 1) return UnsealFirstVersion(header, file);
    if (file.size() < kDrwHeaderSize) throw FileError("it is truncated");
    // The version is believed only once the header's checksum matches, so a damaged version is
    // called corrupted rather than newer. Version 0 ends here too.
    if (!isSigned || header.version < kFirstSelfCheckingVersion || !IsSelfConsistent(file)) {
        throw FileError("it is corrupted: the header's checksum does not match");
    }
    if (header.version > kDrwVersion) throw FileError("it was saved by a newer version of this program");
    const std::string_view contents = file.substr(kDrwHeaderSize);
    CheckContents(header, contents);
    return contents;
}

/// The objects without an owner. They come first in a file, in this order.
std::array<AcDbObjectId, 5> RootsOf(const AcDbDatabase& database) {
    // Reading pairs these by position with a new database's own five, so another order would
    // misread existing files.
    return {database.linetypeTableId(), database.layerTableId(), database.textStyleTableId(), database.blockTableId(),
            database.namedObjectsDictionaryId()};
}

/// The roots, then the records that all else refers to, then the rest.
std::vector<AcDbObjectId> FilingOrder(const AcDbDatabase& database) {
    const auto roots = RootsOf(database);
    std::vector<AcDbObjectId> ids = database.objectIds();
    std::erase_if(ids, [&](AcDbObjectId id) { return std::ranges::count(roots, id) > 0; });
    // Stable, so that both groups keep the order in which the database lists them.
    std::stable_partition(ids.begin(), ids.end(), [](AcDbObjectId id) {
        return id.objectClass()->isDerivedFrom(AcDbSymbolTableRecord::desc());
    });
    ids.insert(ids.begin(), roots.begin(), roots.end());
    return ids;
}

void WriteClass(BinaryFiler& filer, const FileClass& fileClass) {
    filer.writeString(fileClass.name);
    filer.writeString(fileClass.dxfName);
    filer.writeString(fileClass.appName);
    filer.writeInt32(fileClass.dwgVersion);
    filer.writeInt32(fileClass.maintenanceVersion);
    filer.writeInt32(fileClass.proxyFlags);
    filer.writeBool(fileClass.isEntity);
}

FileClass ReadClass(BinaryFiler& filer) {
    FileClass fileClass;
    filer.readString(&fileClass.name);
    filer.readString(&fileClass.dxfName);
    filer.readString(&fileClass.appName);
    filer.readInt32(&fileClass.dwgVersion);
    filer.readInt32(&fileClass.maintenanceVersion);
    filer.readInt32(&fileClass.proxyFlags);
    filer.readBool(&fileClass.isEntity);
    return fileClass;
}

void WriteHandle(BinaryFiler& filer, AcDbHandle handle) {
    filer.writeInt64(static_cast<std::int64_t>(handle));
}

AcDbHandle ReadHandle(BinaryFiler& filer) {
    std::int64_t handle = 0;
    filer.readInt64(&handle);
    return static_cast<AcDbHandle>(handle);
}

void WriteObject(BinaryFiler& filer, const AcDbObject& object, ClassList& classes) {
    const AcDbProxyData* proxy = acdbProxyData(&object);
    filer.writeInt32(classes.IndexOf(object));
    WriteHandle(filer, object.handle());
    WriteHandle(filer, object.ownerId().handle());
    filer.writeBool(proxy && proxy->format == FieldFormat::kDxf);
    // A proxy's bytes go out as they are held; any other object's come from BinaryFieldsOf. Either
    // way they get a length, so ReadObject can take the fields without knowing the class.
    filer.writeBytes(proxy ? proxy->bytes : BinaryFieldsOf(object));
}

// The owner stays a handle until all objects are attached, when ReadDrw looks up its id.
struct OwnedObject : StoredObject {
    AcDbHandle owner = 0;
};

void Require(bool condition) {
    if (!condition) throw FileError("it is corrupted: its list of objects makes no sense");
}

OwnedObject ReadObject(BinaryFiler& filer, const std::vector<FileClass>& classes) {
    OwnedObject stored;
    std::int32_t classIndex = 0;
    filer.readInt32(&classIndex);
    Require(classIndex >= 0 && classIndex < std::ssize(classes));
    // Points into `classes`, which must neither move nor die while the object is in use.
    stored.fileClass = &classes[classIndex];
    stored.handle = ReadHandle(filer);
    stored.owner = ReadHandle(filer);
    bool isDxf = false;
    filer.readBool(&isDxf);
    stored.format = isDxf ? FieldFormat::kDxf : FieldFormat::kBinary;
    // A view into the file's bytes, so they too must outlive the object.
    stored.fields = filer.ReadView();
    return stored;
}

template <class ReadItem>
auto ReadList(BinaryFiler& filer, ReadItem readItem) {
    std::int32_t count = 0;
    filer.readCount(&count);
    // Not reserved to the count, which comes from the file: a false count of two billion then
    // takes no room up front.
    std::vector<decltype(readItem())> items;
    while (std::ssize(items) < count && filer.filerStatus() == Acad::eOk) items.push_back(readItem());
    Require(filer.filerStatus() == Acad::eOk);
    return items;
}

void ReadUcs(BinaryFiler& filer, AcDbDatabase& database) {
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    filer.readPoint3d(&origin);
    filer.readVector3d(&xAxis);
    filer.readVector3d(&yAxis);
    database.setUcs(origin, xAxis, yAxis);
}

}  // namespace

std::string SealDrw(std::string_view contents, std::uint32_t version) {
    Header header{{}, version, ChecksumOf(contents), contents.size()};
    kSignature.copy(header.signature, kSignature.size());
    std::string file(BytesOf(header));
    // 100 bytes of contents make a file of 124 bytes in version 1 and of 128 from version 2 on.
    if (version >= kFirstSelfCheckingVersion) {
        const std::uint32_t selfCheck = ChecksumOf(file);
        file.append(reinterpret_cast<const char*>(&selfCheck), sizeof selfCheck);
    }
    return file.append(contents);
}

std::string WriteDrw(const AcDbDatabase& database) {
    const std::vector<AcDbObjectId> ids = FilingOrder(database);
    ClassList classes;
    // A filer of its own, because the class list comes before the objects in the file but is
    // complete only after the last of them is written.
    BinaryFiler objects(database);
    objects.writeInt32(static_cast<std::int32_t>(ids.size()));
    for (const AcDbObjectId id : ids) WriteObject(objects, *OpenForSaving(id), classes);
    if (objects.filerStatus() != Acad::eOk) throw FileError("an object is too large");

    BinaryFiler head(database);
    WriteHandle(head, database.handseed());
    head.writePoint3d(database.ucsorg());
    head.writeVector3d(database.ucsxdir());
    head.writeVector3d(database.ucsydir());
    head.writeInt32(static_cast<std::int32_t>(classes.classes().size()));
    for (const FileClass& fileClass : classes.classes()) WriteClass(head, fileClass);
    return SealDrw(head.TakeOutput() + objects.TakeOutput());
}

std::unique_ptr<AcDbDatabase> ReadDrw(std::string_view file, Warnings& warnings) {
    const std::string_view contents = Unseal(file);
    ObjectLoader loader(warnings);
    AcDbDatabase& database = loader.database();
    BinaryFiler filer(database, contents);
    const AcDbHandle handseed = ReadHandle(filer);
    ReadUcs(filer, database);
    const auto classes = ReadList(filer, [&] { return ReadClass(filer); });
    auto objects = ReadList(filer, [&] { return ReadObject(filer, classes); });
    const auto roots = RootsOf(database);
    // Bytes left over are as wrong as missing ones, and the loops below need all five roots.
    Require(filer.AtEnd() && objects.size() >= roots.size());

    // All handles are made known before any fields are read: a reference may point to an object
    // later in the list, and a handle that the drawing lacks reads as null.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Require(objects[i].handle != 0);
        // The new database already has its roots, so the first five entries are bound to those;
        // the rest are attached as further objects.
        i < roots.size() ? loader.Bind(objects[i], roots[i]) : loader.Attach(objects[i]);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        loader.Read(objects[i]);
        // A root's filed owner is ignored. Any other object must be accepted by Place, or the
        // whole file is refused.
        Require(i < roots.size() || loader.Place(objects[i], database.idOfHandle(objects[i].owner)));
    }
    return loader.Finish(handseed);
}
