// The host's own container for the binary filer's data.
//
//     signature (8 bytes), version (u32), CRC-32 of the contents (u32), size of the contents (u64), contents
//
// The contents are values of the binary filer: the next handle, the UCS, the classes, and the objects, each after its
// owner, as class number, handle, owner's handle, field format and length-prefixed fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class AcDbDatabase;
class Warnings;

/// These throw FileError.
std::string WriteDrw(const AcDbDatabase& database);
std::unique_ptr<AcDbDatabase> ReadDrw(std::string_view file, Warnings& warnings);

inline constexpr std::size_t kDrwHeaderSize = 24;

/// Puts a valid header before any contents, which also lets a test get damaged ones past the checksum.
std::string SealDrw(std::string_view contents);
