// Whole drawings as text DXF: written as R2018, read in any version as far as it is UTF-8.
//
// DXF demands records that a drawing here does not have: five more tables, a paper space, the brackets of each block, a
// few dictionaries. The writer makes up this scaffolding under handles from the drawing's next one on, and says so in
// an opening comment; the reader then leaves it out, so that saving and opening adds nothing to a drawing. Another
// program drops the comment when it saves, and then all is read.
//
// What another program wrote and the host has no class for (entities, objects, dimension styles, views) is kept as a
// proxy with its groups.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class AcDbDatabase;
class Warnings;

/// These throw FileError.
std::string WriteDxf(AcDbDatabase& database, Warnings& warnings);
std::unique_ptr<AcDbDatabase> ReadDxf(std::string_view file, Warnings& warnings);

namespace dxf {

/// The first handle of the scaffolding follows it.
inline constexpr std::string_view kOpeningComment = "999\ncadhost drawing, next handle ";
inline constexpr std::wstring_view kPaperSpace = L"*Paper_Space";
inline constexpr int kMillimetres = 4;

}  // namespace dxf
