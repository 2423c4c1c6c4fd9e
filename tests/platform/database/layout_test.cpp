// The platform's classes that a sibling module derives from, calls through or makes itself keep the layout that the
// first headers gave them, so that a sibling built against those still runs against this host: each virtual function
// keeps its place in its class's table, and a class keeps its size. What came since follows the rest.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "cad/database/filer.h"
#include "cad/database/id_mapping.h"
#include "cad/database/proxy.h"
#include "cad/files/binary_filer.h"

namespace {

/// The place of a virtual function in its class's table. On the ABI that the host is built for, a pointer to one holds
/// its offset in the table, in bytes, plus one.
template <class Member>
std::ptrdiff_t PlaceOf(Member member) {
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    return (offset - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(Layout, TheDxfFilersVirtualsOfTheFirstHeadersKeepTheirPlaces) {
    using Filer = AcDbDxfFiler;
    // In the first headers' order, one after another from the first that the class adds to its base's.
    const std::ptrdiff_t places[] = {
        PlaceOf(&Filer::writeString),          PlaceOf(&Filer::writeInt),           PlaceOf(&Filer::writeDouble),
        PlaceOf(&Filer::writeObjectId),        PlaceOf(&Filer::writeProxyGraphics), PlaceOf(&Filer::layerNamed),
        PlaceOf(&Filer::passOverBinaryChunks), PlaceOf(&Filer::passOverItem),       PlaceOf(&Filer::keepEarlierItem),
        PlaceOf(&Filer::keepAsItCame),         PlaceOf(&Filer::describeItem),       PlaceOf(&Filer::readItem),
        PlaceOf(&Filer::pushBackItem),         PlaceOf(&Filer::atSubclassData),     PlaceOf(&Filer::failsWithoutMarker),
        PlaceOf(&Filer::goesOnWithoutMarker),  PlaceOf(&Filer::readField),
    };
    for (std::size_t i = 1; i < std::size(places); ++i) EXPECT_EQ(places[i], places[0] + std::ptrdiff_t(i)) << i;
    // The first headers' table: the destructor's two, the database, and then those above; a sibling's filer has these
    // 20 and no more, so the class adds none.
    EXPECT_EQ(places[0], 3);
}

TEST(Layout, TheBinaryFilersTableIsTheFirstHeaders) {
    // The destructor's two, the kind, then the nine that put and get the values: 12, and a sibling's filer has
    // nothing past them (tests/unit/duct/sibling_filer_test.cpp reads and writes through such a table).
    EXPECT_EQ(PlaceOf(&AcDbDwgFiler::filerType), 2);
}

TEST(Layout, AClassThatASiblingMakesOrDerivesFromKeepsItsSize) {
    // The sizes of the first headers on the host's ABI, in bytes, each worked from its members.
    const struct {
        const char* name;
        std::size_t size;
        std::size_t first;
    } kClasses[] = {
        // A table's pointer, the status (padded to 8), the message and the warnings: 8 + 8 + 32 + 24. The binary and
        // DXF filers add nothing to it, so that a sibling's filer lays out its own as before.
        {"AcDbFiler", sizeof(AcDbFiler), 72},
        {"AcDbDwgFiler", sizeof(AcDbDwgFiler), 72},
        {"AcDbDxfFiler", sizeof(AcDbDxfFiler), 72},
        // The filer's, the drawing's reference, the input's view, the output and a flag (padded): 72 + 8 + 16 + 32 + 8.
        {"BinaryFiler", sizeof(BinaryFiler), 136},
        // A sibling makes a mapping for every clone: its pairs, their index and a pointer to the drawing that they go
        // to, 24 + 56 + 8.
        {"AcDbIdMapping", sizeof(AcDbIdMapping), 88},
        // The object's and the data: a proxy entity adds the references that a clone keeps.
        {"AcDbProxyObject", sizeof(AcDbProxyObject), 168},
        {"AcDbProxyEntity", sizeof(AcDbProxyEntity), 224},
    };
    for (const auto& row : kClasses) EXPECT_EQ(row.size, row.first) << row.name;
}

TEST(Layout, AMappingIsCopiedAndMovedAsTheFirstHeadersLetASibling) {
    static_assert(std::is_copy_constructible_v<AcDbIdMapping> && std::is_copy_assignable_v<AcDbIdMapping>);
    static_assert(std::is_nothrow_move_constructible_v<AcDbIdMapping> &&
                  std::is_nothrow_move_assignable_v<AcDbIdMapping>);
    // The flag that lies beside the mapping goes with it.
    AcDbIdMapping paste;
    paste.setBringsExtensionDictionaries(false);
    const AcDbIdMapping copy = paste;
    EXPECT_FALSE(copy.bringsExtensionDictionaries());
    AcDbIdMapping moved = std::move(paste);
    EXPECT_FALSE(moved.bringsExtensionDictionaries());
    AcDbIdMapping assigned;
    assigned = moved;
    EXPECT_FALSE(assigned.bringsExtensionDictionaries());
    AcDbIdMapping written;
    moved = std::move(written);
    EXPECT_TRUE(moved.bringsExtensionDictionaries());
}

}  // namespace
