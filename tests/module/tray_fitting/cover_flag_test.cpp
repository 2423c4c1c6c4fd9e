// What the cover flag is to each tray object: a run without one is covered, the cross and the offset take their own
// default, and the other fittings build no sheet-metal body without it.
#include "tray_fitting_test.h"

namespace {

TEST_F(TrayFittingTest, OnlyARunTheCrossAndTheOffsetDoWithoutACoverFlag) {
    struct Row {
        const char* catalogue;
        const char* name;
        bool bodyWithout;  // whether the body is still drawn once "Cover" is removed
    };
    const Row rows[] = {
        {"tray_run", "tray-trough", true},           // covered, as with 1
        {"tray_cross", "cross-tray-covered", true},  // open, as with 0
        {"tray_offset", "offset-z-right", true},     // covered, as with 1
        {"tray_elbow", "elbow-trough-flat-90", false},
        {"tray_tee", "tee-1-tray", false},
        {"tray_reducer", "left-tray", false},
        // A ladder has no cover plate to leave out.
        {"tray_elbow", "elbow-ladder-flat-90", true},
        {"tray_tee", "tee-1-ladder", true},
    };
    for (const Row& row : rows) {
        Restart();
        AddFromCatalogue(row.catalogue, row.name);
        ASSERT_FALSE(AskPrimitives(row.name, "draw3d", "face").empty()) << row.name;
        Do(R"({"do": "put", "of": "$1", "map": {"Cover": null}})", row.name);
        EXPECT_EQ(!AskPrimitives(row.name, "draw3d", "face").empty(), row.bodyWithout) << row.name;
    }
}

}  // namespace
