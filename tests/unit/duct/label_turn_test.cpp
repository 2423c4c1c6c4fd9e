// How a duct's label follows when one end of the duct is dragged round the other.
#include <gmock/gmock.h>

#include "cad/editor/host.h"
#include "cad/geometry/angles.h"
#include "hvac/duct/duct_grips.h"
#include "hvac/duct_label_hook.h"

namespace {

using P = AcGePoint3d;

/// A quarter turn about the origin takes the base point from (1000, 0) to (0, 1000).
LabelPose TurnedAQuarter(int type, double textAngle, const P& lead) {
    return TurnedWithDuct({.base = {1000, 0, 0}, .lead = lead, .type = type, .textAngle = textAngle}, P::kOrigin,
                          kHalfPi);
}

TEST(LabelTurn, TheBaseTurnsAndTheTextTurnsOrStaysReadable) {
    const Host host;
    const LabelPose along = TurnedAQuarter(1, 0.3, {});
    EXPECT_TRUE(along.base.isEqualTo({0, 1000, 0}));
    EXPECT_DOUBLE_EQ(along.textAngle, 0.3 + kHalfPi);

    // From the type 3 on the text keeps its angle while it faces its leader, seen from the turned base point, and is
    // turned half round when it faces away, into the first turn.
    const struct {
        double textAngle;
        P lead;
        double expected;
    } kCases[] = {
        {0, {500, 1000, 0}, 0},                // the leader runs along the text
        {0, {-500, 1000, 0}, kPi},             // against it
        {1.5 * kPi, {0, 2000, 0}, 0.5 * kPi},  // 2.5π is half a turn
        {kPi, {500, 1000, 0}, 0},              // a whole turn is none
        {kHalfPi, {500, 1000, 0}, kHalfPi},    // square to it is not away from it
    };
    for (const auto& c : kCases) {
        const LabelPose turned = TurnedAQuarter(3, c.textAngle, c.lead);
        EXPECT_TRUE(turned.base.isEqualTo({0, 1000, 0}));
        EXPECT_NEAR(turned.textAngle, c.expected, 1e-12) << c.textAngle;
    }

    // A wild angle is brought into the first turn at once.
    const double wild = 1e12;
    const P away(-std::cos(wild) * 500, 1000 - std::sin(wild) * 500, 0);
    const double tamed = TurnedAQuarter(4, wild, away).textAngle;
    EXPECT_GE(tamed, 0);
    EXPECT_LE(tamed, kTwoPi);
    EXPECT_NEAR(std::remainder(tamed - wild - kPi, kTwoPi), 0, 1e-3);
}

TEST(LabelTurn, ADraggedEndTurnsTheDuctAsSeenInPlan) {
    const Host host;
    const struct {
        P moved;
        AcGeVector3d offset;
        double expected;
    } kCases[] = {
        {{2100, 0, 0}, {100, 0, 50}, 0},                 // along the axis, the grip's height aside
        {{2000, 2000, 0}, {0, 2000, 0}, kPi / 4},        // an eighth of a turn to the left
        {{2000, -2000, 1500}, {0, -2000, 0}, -kPi / 4},  // and to the right, at the upper end of a sloped duct
    };
    for (const auto& c : kCases) EXPECT_NEAR(EndDragTurn(P::kOrigin, c.moved, c.offset), c.expected, 1e-12);
}

}  // namespace
