#include "kernel/globals.h"

#include <gtest/gtest.h>

#include "kernel/document.h"

// Callers compare against these numbers and store some of them in files, so each is pinned.
TEST(Globals, HoldTheNumbersThatCallersCompareWith) {
    EXPECT_EQ(g_fZero, 1e-6);
    EXPECT_EQ(VyxGeLib::_DIST_SNAP, 0.001);
    EXPECT_EQ(VyxGeLib::_angSnap, 0.001);
    EXPECT_EQ(g_nSaveZarnVer, 10);
    EXPECT_EQ(g_nProductId, 15);
    EXPECT_EQ(g_nText2BaseRatio, 0.2);
    EXPECT_EQ(DocGetPScale(), 100);
}
