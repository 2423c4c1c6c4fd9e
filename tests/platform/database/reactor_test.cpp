#include "platform/database/drawing_fixture.h"

namespace {

TEST_F(Drawing, AReactorAddedTwiceHearsOnceAndMayAddItselfAgainWhileHearing) {
    db.addReactor(&log);
    Add(1);
    EXPECT_EQ(log.Take(), "appended 1");

    EventLog other;
    log.onAppended = [&](Tile&) {
        db.addReactor(&other);
        db.addReactor(&log);
    };
    Add(2);
    EXPECT_EQ(log.Take(), "appended 2");
    Add(3);
    EXPECT_EQ(log.Take(), "appended 3");
    db.removeReactor(&other);
}

TEST_F(Drawing, AnObjectOutsideADatabaseIsAlwaysWritable) {
    Tile tile(5);
    EXPECT_TRUE(tile.isWriteEnabled());
    EXPECT_EQ(tile.upgradeOpen(), Acad::eOk);
    tile.setColorIndex(2);
    EXPECT_EQ(tile.colorIndex(), 2);
}

}  // namespace
