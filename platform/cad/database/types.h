// The enumerations and small types that the database's protocols share.
#pragma once

#include <cstdint>

#include "system/arrays.h"

namespace AcDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

/// The platform's numbers, which callers and scripts pass as they stand. 6, the intersection, is found by the editor
/// from the curves and never asked of an entity.
enum OsnapMode : int {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
};

/// Why an object is being filed.
enum FilerType { kFileFiler, kCopyFiler, kUndoFiler, kDeepCloneFiler, kWblockCloneFiler, kIdXlateFiler };
enum ReferenceType : std::uint8_t { kSoftPointerRef, kHardPointerRef, kHardOwnershipRef };

inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;
inline constexpr int kLineWeightByLayer = -1;

}  // namespace AcDb

using AcDbIntArray = AcArray<int>;
using AcDbVoidPtrArray = AcArray<void*>;

/// A class id, in the groups of its text form: {0x80EE38A0, 0xC6A9, 0x458C, {0x84, 0xFF, ...}}.
struct CLSID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend constexpr bool operator==(const CLSID&, const CLSID&) = default;
};
