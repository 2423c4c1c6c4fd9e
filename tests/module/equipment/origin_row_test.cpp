// The palette's insertion point moves a whole piece of equipment: its ports go along by the same offset.
#include "equipment_test.h"

namespace {

using OriginRowTest = EquipmentTest;

TEST_F(OriginRowTest, ANewInsertionPointMovesTheWholeEquipment) {
    // The height stays unchanged, so the check covers a move within the plan only.
    const AcGeVector3d offset(1000, 2000, 0);
    for (const char* name : {"equipment-fan-coil", "outlet-diffuser", "vrv-indoor", "branch-pipe", "ahu-horizontal"}) {
        SCOPED_TRACE(name);
        Restart();
        AddFromCatalogue("hvac_equipment", name);
        const AcGePoint3d origin = Map(name).Get(L"Pt0", AcGePoint3d());
        const std::vector<Port> before = Ports(name);
        // Without ports the comparison at the end would loop over nothing and pass, so an empty
        // list stops the test here.
        ASSERT_FALSE(before.empty());
        Do(R"({"do": "palette", "of": "$1", "key": "Pt0", "value": $2})", name, origin + offset);
        EXPECT_THAT(Map(name).Find<AcGePoint3d>(L"Pt0"), testing::Optional(IsAt(origin + offset)));
        const std::vector<Port> after = Ports(name);
        // The loop below indexes both lists together, so unequal lengths must stop the test first;
        // port order has to survive the move as well.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_THAT(after[i].at, IsAt(before[i].at + offset)) << i;
    }
}

}  // namespace
