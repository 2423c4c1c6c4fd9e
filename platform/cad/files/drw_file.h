// The host's own container for the binary filer's data.
//
//     signature (8 bytes), version (u32), CRC-32 of the contents (u32), size of the contents (u64),
//     CRC-32 of the 24 bytes before it (u32), contents
//
// The header's own checksum tells a damaged header from a file of a newer version or one that was cut short. Version
// 1 lacked it; such files are still read.
// The contents are values of the binary filer: the next handle, the UCS, the classes, and the objects, each after its
// owner, as class number, handle, owner's handle, field format and length-prefixed fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class AcDbDatabase;
class Warnings;

/// These throw FileError.
std::string WriteDrw(const AcDbDatabase& database);
std::unique_ptr<AcDbDatabase> ReadDrw(std::string_view file, Warnings& warnings);

inline constexpr std::size_t kDrwHeaderSize = 28;
inline constexpr std::uint32_t kDrwVersion = 2;

/// Puts a valid header before any contents, which also lets a test get damaged ones past the checksum, or make a file
/// of another version.
std::string SealDrw(std::string_view contents, std::uint32_t version = kDrwVersion);
