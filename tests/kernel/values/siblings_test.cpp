/*
 * Calls functions exported by two sibling modules, found by name at run time. The headers serve
 * only to give `decltype` the signatures, and a pointer from `GetProcAddress` may be called only
 * until `FreeLibrary`.
 */
#include <gtest/gtest.h>

#include "siblings/hvac_commands.h"
#include "siblings/public_services.h"
#include "system/module_loader.h"

TEST(Siblings, ATeeNeedsThreeWidthsAndThreeDirections) {
    const HMODULE module = LoadLibraryW(L"vyx_HvacAcCmd.arx");
    const auto check = reinterpret_cast<decltype(&IsValidTee)>(GetProcAddress(module, "IsValidTee"));
    ASSERT_NE(check, nullptr);
    const auto isValid = [&](double branchWidth, AcGeVector3d branch) {
        AcGeVector3d start(-1, 0, 0);
        AcGeVector3d end(1, 0, 0);
        AcGePoint3d port;
        return check({}, {0, 0, 1}, start, end, branch, 500, 400, branchWidth, 0, 0, 0, 0, 0, 1, 0, port, port, port,
                     {});
    };
    // The valid tee comes first, so that each 0 below is due to the one argument changed: the
    // branch's width, then its direction.
    EXPECT_EQ(isValid(320, {0, 1, 0}), 1);
    EXPECT_EQ(isValid(0, {0, 1, 0}), 0);
    EXPECT_EQ(isValid(320, {}), 0);
    FreeLibrary(module);
}

TEST(Siblings, ASystemsClassGoesByTheWordsInItsName) {
    const HMODULE module = LoadLibraryW(L"vyx_public.arx");
    const auto classOf = reinterpret_cast<decltype(&GetSysType)>(GetProcAddress(module, "GetSysType"));
    ASSERT_NE(classOf, nullptr);
    EXPECT_EQ(classOf(L"强电桥架"), 0);
    EXPECT_EQ(classOf(L"三层弱电"), 1);
    EXPECT_EQ(classOf(L"消防"), 2);
    EXPECT_EQ(classOf(L""), 3);
    FreeLibrary(module);
}
