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

TEST_F(Drawing, TheReactorsListeningWhenANotificationStartsHearItUnlessRemovedHoweverManyThereAre) {
    // Up to eight are told from a copy kept aside, more from one that is allocated: with the fixture's own reactor,
    // these give three, exactly eight (the copy full), nine (the fewest allocated) and thirteen.
    for (const int others : {2, 7, 8, 12}) {
        SCOPED_TRACE(others);
        std::vector<EventLog> logs(others);
        for (EventLog& each : logs) db.addReactor(&each);
        EventLog late;
        log.onAppended = [&](Tile&) {
            db.removeReactor(&logs.back());
            db.addReactor(&late);
        };
        Add(1);
        log.onAppended = nullptr;
        EXPECT_EQ(log.Take(), "appended 1");
        for (int i = 0; i + 1 < others; ++i) EXPECT_EQ(logs[i].Take(), "appended 1") << i;
        EXPECT_EQ(logs.back().Take(), "");
        EXPECT_EQ(late.Take(), "");

        Add(2);
        EXPECT_EQ(logs.front().Take(), "appended 2");
        EXPECT_EQ(late.Take(), "appended 2");
        for (EventLog& each : logs) db.removeReactor(&each);
        db.removeReactor(&late);
        log.Take();
    }
}

TEST_F(Drawing, AnObjectOutsideADatabaseIsAlwaysWritable) {
    Tile tile(5);
    EXPECT_TRUE(tile.isWriteEnabled());
    EXPECT_EQ(tile.upgradeOpen(), Acad::eOk);
    tile.setColorIndex(2);
    EXPECT_EQ(tile.colorIndex(), 2);
}

}  // namespace
