/*
 * Checks the limit on grips: first the number that three base classes give, then that AppendGrips,
 * handed more points than the limit, stops there and gives the grips records of their own.
 */
#include <gtest/gtest.h>

#include "entity/equipment_base.h"
#include "entity/fitting_base.h"
#include "entity/grips.h"
#include "entity/pipe_base.h"

namespace {

/// Each class offers no more grips with records than it always has.
template <class Entity>
struct Limited : Entity {
    using Entity::GripLimit;
};

TEST(Grips, EachClassKeepsItsLimit) {
    EXPECT_EQ(Limited<TDbPipeBase>().GripLimit(), 12);
    EXPECT_EQ(Limited<TDbFittingBase>().GripLimit(), 10);
    EXPECT_EQ(Limited<TDbEquipmentBase>().GripLimit(), 50);
}

TEST(Grips, NoMoreThanTheLimitAndEachWithItsOwnRecord) {
    const Limited<TDbFittingBase> owner;
    AcGePoint3dArray points;
    for (int i = 0; i < 15; ++i) points.append(AcGePoint3d(i, 0, 0));
    AcDbGripDataPtrArray grips;
    AppendGrips(owner, points, owner.GripLimit(), grips);
    // Fifteen points meet a limit of 10, so points 10 to 14 get no grip.
    ASSERT_EQ(grips.length(), 10);
    for (int i = 0; i < grips.length(); ++i) {
        const auto* record = static_cast<const TDb::GripAppData*>(grips[i]->appData());
        EXPECT_EQ(record->index, i);
        EXPECT_EQ(record->point, AcGePoint3d(i, 0, 0));
        EXPECT_EQ(record->text, L"拉伸夹点");
    }
    EXPECT_NE(grips[0]->appData(), grips[1]->appData());
    // The array holds bare pointers, so the test frees the grips itself.
    for (AcDbGripData* grip : grips) delete grip;
}

}  // namespace
