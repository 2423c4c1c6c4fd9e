// The ports that joints named on both sides hold: each found by its owner and its place, within the module's 0.001,
// whether it came with the many that a drawing's named joints give at once or alone, as a search joins two objects.
#include <gtest/gtest.h>

#include "connection/named_joints.h"

namespace {

const AcDbObjectId kA = AcDbObjectId().setFromOldId(1);
const AcDbObjectId kB = AcDbObjectId().setFromOldId(2);
const AcDbObjectId kC = AcDbObjectId().setFromOldId(3);
const AcDbObjectId kD = AcDbObjectId().setFromOldId(4);
constexpr AcGePoint3d kWest(0, 0, 0);
constexpr AcGePoint3d kEast(1000, 0, 0);
constexpr AcGePoint3d kNorth(0, 1000, 0);

TEST(HeldPorts, AreFoundByOwnerAndPlaceWhetherGivenAtOnceOrAlone) {
    // Given out of their owners' order, with two owners holding ports at one place.
    HeldPorts held({{kB, kEast}, {kA, kWest}, {kB, kNorth}, {kA, kEast}});
    held.Add(kC, kNorth);
    held.Add(kA, kNorth);
    const struct {
        AcDbObjectId owner;
        AcGePoint3d at;
        bool holds;
    } cases[] = {
        {kA, kWest, true},  {kA, {0, 0, 5e-4}, true}, {kA, kEast, true},  {kB, kEast, true},
        {kB, kNorth, true}, {kA, kNorth, true},       {kC, kNorth, true}, {kA, {0, 0, 2e-3}, false},
        {kB, kWest, false}, {kC, kWest, false},       {kD, kWest, false},
    };
    for (const auto& [owner, at, holds] : cases) {
        EXPECT_EQ(held.Holds(owner, at), holds) << owner.asOldId() << " at " << at.x << ", " << at.y << ", " << at.z;
    }
    EXPECT_FALSE(HeldPorts().Holds(kA, kWest));
}

}  // namespace
