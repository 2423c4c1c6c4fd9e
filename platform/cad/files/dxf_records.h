// The DXF fields of the objects that give a drawing its structure, which do not file them themselves: table records and
// dictionaries. Also the wrapper in which binary fields travel through DXF.
#pragma once

#include <string>
#include <string_view>

#include "cad/files/dxf_input.h"
#include "cad/files/dxf_output.h"
#include "cad/files/file_class.h"

namespace dxf {

/// A dictionary's entry is its name and then an id; its mark of ownership says whether it owns its entries hard, and
/// its cloning rule what a clone does with an entry of the same name: the host's dictionaries keep the existing one.
inline constexpr int kEntryName = 3;
inline constexpr int kHardOwnership = 280;
inline constexpr int kCloning = 281;
inline constexpr int kKeepExisting = 1;

/// The records that the host's writer makes for the format alone, and the entries that it names them by: the
/// dictionary of groups and that of plot styles at the root, and the plot style in the latter.
struct MadeRecord {
    std::string_view type;
    std::string_view entry;
};
inline constexpr MadeRecord kMadeRecords[] = {
    {"DICTIONARY", "ACAD_GROUP"},
    {"ACDBDICTIONARYWDFLT", "ACAD_PLOTSTYLENAME"},
    {"ACDBPLACEHOLDER", "Normal"},
};
inline constexpr std::string_view kGroupsEntry = kMadeRecords[0].entry;
inline constexpr std::string_view kPlotStylesEntry = kMadeRecords[1].entry;
inline constexpr std::string_view kPlotStyleEntry = kMadeRecords[2].entry;

}  // namespace dxf

/// Null for an unknown type.
AcRxClass* ClassOfDxfName(std::wstring_view dxfName);
/// Empty for a class that has no DXF form.
std::wstring_view DxfNameOf(const AcRxClass* rxClass);
/// Whether a block of the name is anonymous, as its flags say: a name that begins with an asterisk, but for a space's.
bool IsAnonymousBlock(std::wstring_view name);

/// Any object's own groups.
Acad::ErrorStatus ReadDxfFields(AcDbObject& object, DxfInput& input);
Acad::ErrorStatus WriteDxfFields(const AcDbObject& object, DxfOutput& output);

/// Names what the record just read says and the host has no place for.
/// Those of an entity are the groups that its reader passed over, which are then taken as named, and those that it
/// took twice or lacks, which the input's damage names.
void WarnOfLosses(const FileClass& fileClass, DxfInput& input, Warnings& warnings);

/// An object that has only binary fields, such as a proxy that came from a .drw file.
struct WrappedObject {
    static constexpr std::string_view kEntityType = "CADHOST_ENTITY";
    static constexpr std::string_view kObjectType = "CADHOST_OBJECT";

    FileClass fileClass;
    std::string fields;

    /// Throws FileError.
    static WrappedObject Read(DxfInput& input, bool isEntity);
    void Write(DxfOutput& output) const;
};
