// The platform's classes that a sibling module derives from, calls through or makes itself keep the layout that the
// first headers gave them, so that a sibling built against those still runs against this host: each virtual function
// keeps its place in its class's table, and a class keeps its size. What came since follows the rest.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "cad/database/filer.h"
#include "cad/database/id_mapping.h"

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
    // Those added since come after them.
    for (const std::ptrdiff_t added :
         {PlaceOf(&Filer::namedItemLost), PlaceOf(&Filer::noteGivenAgain), PlaceOf(&Filer::nameNextPoint),
          PlaceOf(&Filer::describeGroup), PlaceOf(&Filer::namesTexts), PlaceOf(&Filer::nameNextText)}) {
        EXPECT_GT(added, places[std::size(places) - 1]);
    }
}

TEST(Layout, AClassThatASiblingMakesOrDerivesFromKeepsItsSize) {
    // The binary filer adds no data to the filer's own, so that a sibling's filer lays out its own as before.
    EXPECT_EQ(sizeof(AcDbDwgFiler), sizeof(AcDbFiler));
    // A sibling makes a mapping for every clone: its pairs, their index and a pointer to the drawing that they go to.
    EXPECT_EQ(sizeof(AcDbIdMapping), sizeof(std::vector<AcDbIdMapping::Pair>) +
                                         sizeof(std::unordered_map<AcDbObjectId, AcDbObjectId>) +
                                         sizeof(std::uintptr_t));
}

}  // namespace
