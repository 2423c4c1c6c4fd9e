// Makes the objects of a file, whichever container and whichever form their fields come in.
//
// A container first attaches all its objects, so that every handle resolves, and then has each one read. An object of
// an unknown class or a newer version becomes a proxy. Failures throw FileError.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/database/loader.h"
#include "cad/files/dxf_input.h"
#include "cad/files/file_class.h"
#include "cad/files/problems.h"

/// One object of a file. The class and the fields must outlive the loader.
struct StoredObject {
    const FileClass* fileClass = nullptr;
    FieldFormat format = FieldFormat::kBinary;
    std::string_view fields;
    AcDbHandle handle = 0;
    AcDbObject* object = nullptr;  ///< Once attached.
    /// DXF fields that are cut into groups already, as a DXF file's are; the loader cuts the others itself.
    std::span<const DxfGroup> groups;
};

class ObjectLoader {
public:
    explicit ObjectLoader(Warnings& warnings) : warnings_(warnings), dxf_(loader_.database()) {}

    AcDbDatabase& database() { return loader_.database(); }

    /// For a DXF file: see `DxfInput::SetSource`.
    void SetDxfSource(const DxfLines& lines, AcDbHandle firstLeftOut, AcDbHandle endLeftOut, bool namesTexts) {
        lines_ = &lines;
        dxf_.SetSource(lines, firstLeftOut, endLeftOut, namesTexts);
    }
    /// See `DxfInput::TextsNamed`.
    const std::unordered_set<const char*>& TextsNamed() const { return dxf_.TextsNamed(); }
    /// See `DxfInput::TextWords`.
    std::vector<std::string> TextWords() { return dxf_.TextWords(); }
    /// For a DXF file: see `DxfInput::SetLayerDefaults`.
    void SetLayerDefaults(AcDbHandle plotStyle, AcDbHandle material, bool isObjectsLost) {
        dxf_.SetLayerDefaults(plotStyle, material, isObjectsLost);
    }

    void Attach(StoredObject& stored);
    /// For the objects that a drawing has from the start: the four tables and the root dictionary.
    void Bind(StoredObject& stored, AcDbObjectId id);
    /// Keeps the handle that the file gives a table's head or a block's beginning or end, which the writer makes again
    /// under it: see `DxfInput::CountRemade`. No new object takes it.
    void KeepRemade(AcDbHandle handle) {
        dxf_.CountRemade(handle);
        if (handle <= kHighestHandle) handseed_ = std::max(handseed_, handle + 1);
    }
    /// Answers whether the object is kept: one that is not must not be placed, and is dropped. An entity of a DXF file
    /// that cannot be read is not kept, and named, as its record ends where the next begins; any other object that
    /// cannot be read refuses the file.
    bool Read(StoredObject& stored);
    /// The entities that could not be read, and are not kept, in the order read: what refers to them refers to nothing.
    const std::vector<const StoredObject*>& Damaged() const { return damaged_; }
    bool Place(const StoredObject& stored, AcDbObjectId ownerId);

    std::unique_ptr<AcDbDatabase> Finish(AcDbHandle handseed);

private:
    AcRxClass* RuntimeClassOf(const StoredObject& stored);
    Acad::ErrorStatus ReadBinary(const StoredObject& stored);
    Acad::ErrorStatus ReadDxf(const StoredObject& stored);
    void FillProxy(const StoredObject& stored);
    /// For an entity's DXF record that is kept as it came: where one of its groups holds what its kind cannot be,
    /// names it and the entity, which is not kept, and answers true.
    bool LeaveOutMalformed(StoredObject& stored);
    /// For an entity's DXF record that is kept as it came: where the groups of an object whose type line is missing
    /// follow its own, names them and leaves them out of the record, and answers true.
    bool LeaveOutLostType(StoredObject& stored);
    /// For a polyline's DXF record that is kept as it came: where a vertex without a handle lost its type line, and so
    /// follows the one before it, names it and leaves it out of the record, and answers true.
    bool LeaveOutMergedVertices(StoredObject& stored);
    /// For an entity's DXF record that is kept as it came: names vertices or attributes that lack their end, which the
    /// writer gives them.
    void NoteEndOfPartsLost(const StoredObject& stored);
    /// For a polyline's DXF record that is kept as it came: names a vertex's point that lacks its x or y, or its z
    /// where the polyline or the vertex is one in space, and gives the record a 0 in its place, which other programs
    /// demand and read as the host does. Answers whether there was one.
    bool MendVertexPoints(StoredObject& stored);
    /// For a DXF record that is kept as it came: names each reference to no object of the file but the record's owner,
    /// which the reader names, and makes it null in the record, as a save would write it, so that no object made later
    /// comes to have its handle. Answers whether there was one.
    bool NullReferencesToNothing(StoredObject& stored);
    /// Gives the record `fields` in place of those that it had, as long as the file's own, and keeps the line of its
    /// type.
    void KeepFields(StoredObject& stored, std::string fields);
    /// As `KeepFields`, and reads the record's groups again from its new fields.
    void KeepFieldsAndGroups(StoredObject& stored, std::string fields);
    /// For an entity's DXF record that is kept as it came: gives its layer, and its parts', that is not UTF-8 the name
    /// that the layer is kept under, with U+FFFD, so that a save writes it on that layer. Answers whether there was
    /// one.
    bool MendLayersNotUtf8(StoredObject& stored);
    std::vector<DxfGroup> layersNotUtf8_;  ///< Those that `MendLayersNotUtf8` gave, where the file has them.
    std::span<const DxfGroup> GroupsOf(const StoredObject& stored);
    /// Its type and name, and its handle or, where it has none, the line of its type in a DXF file.
    std::string NameOf(const StoredObject& stored) const;
    /// As a refusal names it: its type, and its handle or the line of its type.
    std::string RefusedName(const StoredObject& stored) const;
    std::string Titled(const StoredObject& stored, const std::string& title) const;

    Warnings& warnings_;
    AcDbLoader loader_;
    DxfInput dxf_;
    const DxfLines* lines_ = nullptr;
    std::vector<DxfGroup> cut_;  ///< The groups of the last fields that the loader cut.
    /// The groups and fields of records from whose middle another object's were left out, as long as the file's own.
    std::deque<std::vector<DxfGroup>> keptGroups_;
    std::deque<std::string> keptFields_;
    /// A reference of an object's extended data to a part, by the name of the record that holds it; named by `Finish`,
    /// once every record is read, and made null there where the part is not kept.
    struct PartReference {
        std::string name;
        AcDbObject* object;
        DxfInput::ReferenceToPart reference;
    };
    std::vector<PartReference> referencesToParts_;
    /// The line of the type of each record whose fields `keptFields_` holds, by where they begin, which names a record
    /// without a handle.
    std::unordered_map<const char*, std::size_t> keptLines_;
    std::vector<const StoredObject*> damaged_;
    /// What the reader of a binary record kept as it came said is lost, until the warning takes it.
    std::string binaryKeptBecause_;
    std::unordered_map<const FileClass*, AcRxClass*> runtimeClasses_[2];  ///< By format.
    const FileClass* blockReferences_ = nullptr;  ///< The DXF class of block references, once one is met.
    /// Above every handle inside a proxy, so that none of them comes to name a new object.
    AcDbHandle handseed_ = 0;
};

/// An object's type as a file gives it and, for a table record that has been read, its name: `LAYER "Supply"`.
std::string TypeAndName(const StoredObject& stored);
