/*
 * Runs the edit functions and compares the geometry they leave, the notifications that reactors
 * hear and what a single undo takes back. EditsTest supplies two lines and a Listener that writes
 * events down in order. KeptRecordTest adds proxies whose data are DXF text naming other objects
 * by handle, and follows that text through transforms, clones and written files. Most tests empty
 * the listener or the transcript just before the part they compare, since both gather what
 * happened during the set-up too. Written files are checked as text, by opening them again or
 * through a Python script.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cad/database/curves/circle.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/point.h"
#include "cad/database/grip_data.h"
#include "cad/database/id_mapping.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/command_stack.h"
#include "cad/editor/editor.h"
#include "cad/editor/selection.h"
#include "cad/editor/system_variables.h"
#include "cad/editor/transcript.h"
#include "cad/files/drawing_file.h"
#include "cad/geometry/angles.h"
#include "editor_fixture.h"
#include "system/utf8.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down what it hears, with the size of the selection at each command notification.
class Listener : public AcEditorReactor, public AcEdInputContextReactor, public AcDbDatabaseReactor {
public:
    // Three separate sources report to one list, so a test can compare the order of command,
    // selection and drawing events with each other.
    Listener() {
        acedEditor()->addReactor(this);
        curDoc()->inputPointManager()->addInputContextReactor(this);
        acdbCurDwg()->addReactor(this);
    }
    ~Listener() override {
        // As a member of EditsTest the listener is destroyed before the Host in the base class, so
        // the editor and the document can still be asked for here.
        acedEditor()->removeReactor(this);
        curDoc()->inputPointManager()->removeInputContextReactor(this);
        acdbCurDwg()->removeReactor(this);
    }

    // Leaves the list empty, so that each call gives what was heard since the one before.
    std::vector<std::string> Take() { return std::exchange(heard_, {}); }

    void commandWillStart(const wchar_t* name) override { Command("start", name); }
    void commandEnded(const wchar_t* name) override { Command("ended", name); }
    void commandCancelled(const wchar_t* name) override { Command("cancelled", name); }
    void commandFailed(const wchar_t* name) override { Command("failed", name); }
    void databaseConstructed(AcDbDatabase*) override { heard_.push_back("constructed"); }
    void databaseToBeDestroyed(AcDbDatabase*) override { heard_.push_back("destroyed"); }
    void beginWblock(AcDbDatabase*, AcDbDatabase*) override { heard_.push_back("beginWblock"); }
    void endWblock(AcDbDatabase*) override { heard_.push_back("endWblock"); }
    void beginSave(AcDbDatabase*, const wchar_t*) override { heard_.push_back("beginSave"); }
    void endDwgOpen(const wchar_t*, AcDbDatabase* opened) override {
        // Tells whether the new drawing had already become the current one when the notification
        // came.
        heard_.push_back(opened == acdbCurDwg() ? "opened" : "opened, but not current");
    }
    void endSSGet(int, const AcDbObjectIdArray& ids) override {
        heard_.push_back("picked " + std::to_string(ids.size()));
    }
    void objectAppended(const AcDbDatabase* drawing, const AcDbObject* object) override {
        // Lets through just the lines placed directly in model space, so that points, references
        // and the contents of blocks do not appear. The y of the start point, cut to a whole
        // number, tells which line it was.
        const AcDbLine* line = AcDbLine::cast(object);
        if (!line || line->ownerId() != drawing->modelSpaceId()) return;
        heard_.push_back("appended at " + std::to_string(static_cast<int>(line->startPoint().y)));
    }

private:
    void Command(const std::string& event, const wchar_t* name) {
        // Expects the notifying command to be the only one running. A command nested in another
        // would fail here, as CMDNAMES then holds both names.
        EXPECT_EQ(SystemVariable<CString>(L"cmdnames"), name);
        heard_.push_back(event + " " + ToUtf8(name) + " " + std::to_string(acedGetCurrentSelectionSet().size()));
    }

    std::vector<std::string> heard_;
};

class EditsTest : public EditorTest {
protected:
    // The lines are made before the listener, in the order of the members, so their appending is
    // not heard. Their starts have y 0 and 5, which tells them apart in the "appended at" entries.
    const AcDbObjectId line_ = AddLine({10, 0, 0}, {20, 0, 0});
    const AcDbObjectId other_ = AddLine({0, 5, 0}, {0, 9, 0});
    Listener listener_;
};

TEST_F(EditsTest, TransformsAreUndoneAndRedoneOneByOne) {
    // The line is given twice but selected once, and it moves by 10, not 20.
    ASSERT_TRUE(edit::Move({line_, line_}, {0, 10, 0}));
    EXPECT_THAT(listener_.Take(), ElementsAre("start MOVE 1", "picked 1", "ended MOVE 1"));
    // The end point goes from (20, 10) to (10, 20) by the quarter turn about (10, 10), to (-2, 20)
    // by the mirror at x = 4, whose second argument is the normal of the plane, and to (-6, 40) by
    // the scale of 3 about (0, 10).
    ASSERT_TRUE(edit::Rotate({line_}, {10, 10, 0}, kHalfPi));
    ASSERT_TRUE(edit::Mirror({line_}, {4, 0, 0}, {2, 0, 0}));
    ASSERT_TRUE(edit::Scale({line_}, {0, 10, 0}, 3));
    EXPECT_THAT(EndOf(line_), IsAt(-6, 40, 0));

    // Goes back through those same end points, one undo for each edit.
    for (const AcGePoint3d& end : AcGePoint3dArray{{-2, 20, 0}, {10, 20, 0}, {20, 10, 0}, {20, 0, 0}}) {
        ASSERT_TRUE(edit::Undo());
        EXPECT_THAT(EndOf(line_), IsAt(end.x, end.y, end.z));
    }
    // The lines of the fixture were added outside any step, so a fifth undo finds nothing.
    EXPECT_EQ(edit::Undo().status, Acad::eNotApplicable);
    ASSERT_TRUE(edit::Redo());
    EXPECT_THAT(EndOf(line_), IsAt(20, 10, 0));
    EXPECT_THAT(acedGetCurrentSelectionSet(), IsEmpty());
    EXPECT_EQ(SystemVariable<CString>(L"CMDNAMES", L"unread"), L"");
}

TEST_F(EditsTest, OnlyACopyOutlivesItsCancelling) {
    // Told to cancel or fail, these two end before anything is picked and leave no step to undo.
    // The calls still succeed, as they ended the way they were asked to.
    EXPECT_TRUE(edit::Move({line_}, {0, 1, 0}, CommandEnd::kCancel));
    EXPECT_TRUE(edit::Copy({line_}, {0, 1, 0}, CommandEnd::kFail));
    EXPECT_THAT(listener_.Take(), ElementsAre("start MOVE 1", "cancelled MOVE 1", "start COPY 1", "failed COPY 1"));
    EXPECT_FALSE(Drawing().canUndo());

    // A cancelled copy keeps what it has placed. The copies are appended where their originals
    // are, hence 5 and 0 below, and moved afterwards, so that the first one starts at y 105. They
    // come in the order given, not in that of the drawing.
    const edit::Result copy = edit::Copy({other_, line_}, {0, 100, 0}, CommandEnd::kCancel);
    EXPECT_THAT(listener_.Take(),
                ElementsAre("start COPY 2", "picked 2", "appended at 5", "appended at 0", "cancelled COPY 2"));
    EXPECT_THAT(StartOf(copy.created[0]), IsAt(0, 105, 0));
    EXPECT_THAT(StartOf(copy.created[1]), IsAt(10, 100, 0));
}

TEST_F(EditsTest, AFailureHalfwayIsTakenBackAndKeepsTheRedo) {
    const AcDbObjectId point = AddTo<AcDbPoint>({}, AcGePoint3d());
    // Leaves a redo pending, which the two failures below must not discard.
    ASSERT_TRUE(edit::Erase({other_}));
    ASSERT_TRUE(edit::Undo());
    listener_.Take();

    // The point cannot be extended and comes second, so any change made to the line before the
    // failure has to be taken back.
    EXPECT_FALSE(edit::Extend({line_, point}, false, {50, 0, 0}));
    EXPECT_THAT(EndOf(line_), IsAt(20, 0, 0));
    // The failed command is followed by a U, which takes the changes back with nothing selected.
    EXPECT_THAT(listener_.Take(),
                ElementsAre("start EXTEND 2", "picked 2", "failed EXTEND 2", "start U 0", "ended U 0"));

    EXPECT_EQ(RunCommand(L"X", {},
                         [&] {
                             // The erasure succeeds, but an empty array has no first status to
                             // return. RunCommand reports that as eInvalidIndex and takes the
                             // erasure back.
                             TAcDbObjectPtr<AcDbLine>(line_, AcDb::kForWrite)->erase();
                             return AcArray<Acad::ErrorStatus>().first();
                         }),
              Acad::eInvalidIndex);
    EXPECT_FALSE(line_.isErased());

    // Erases other_ again, which shows that the redo survived. A move of it is then refused.
    ASSERT_TRUE(edit::Redo());
    EXPECT_EQ(edit::Move({other_}, {1, 0, 0}).status, Acad::eWasErased);
}

TEST_F(EditsTest, WhatAReactorChangesAtTheEndBelongsToTheStep) {
    struct Follower : AcEditorReactor {
        void commandEnded(const wchar_t*) override {
            // Removes itself first, so that it acts at the end of this one command and not at the
            // end of a later one.
            acedEditor()->removeReactor(this);
            TAcDbObjectPtr<AcDbLine>(follower, AcDb::kForWrite)->setStartPoint({7, 7, 7});
        }
        AcDbObjectId follower;
    } reactor;
    reactor.follower = other_;
    acedEditor()->addReactor(&reactor);
    ASSERT_TRUE(edit::Move({line_}, {1, 0, 0}));
    EXPECT_THAT(StartOf(other_), IsAt(7, 7, 7));
    // One undo restores both lines, the one that the command moved and the one that the reactor
    // changed.
    ASSERT_TRUE(edit::Undo());
    EXPECT_THAT(StartOf(other_), IsAt(0, 5, 0));
    EXPECT_THAT(StartOf(line_), IsAt(10, 0, 0));
}

TEST_F(EditsTest, ArrayPlacesRoundAfterRound) {
    // Two rounds of two entities give four copies, listed round by round: index 1 is other_ in the
    // first round at z 10, and index 2 is line_ in the second at z 20.
    const edit::Result array = edit::Array({line_, other_}, {0, 0, 10}, 2);
    ASSERT_EQ(array.created.length(), 4);
    EXPECT_THAT(StartOf(array.created[1]), IsAt(0, 5, 10));
    EXPECT_THAT(StartOf(array.created[2]), IsAt(10, 0, 20));
}

TEST_F(EditsTest, PasteGoesThroughAHiddenDrawingAndIsOneStep) {
    const edit::Result paste = edit::Paste({other_}, {3, 0, 0});
    ASSERT_TRUE(paste);
    // The hidden drawing lives from before COPYCLIP until after PASTECLIP. The line is heard once,
    // as the listener is registered with the visible drawing and not with the hidden one.
    EXPECT_THAT(listener_.Take(), ElementsAre("constructed", "start COPYCLIP 1", "picked 1", "beginWblock", "endWblock",
                                              "ended COPYCLIP 1", "start PASTECLIP 1", "picked 1", "appended at 5",
                                              "ended PASTECLIP 1", "destroyed"));
    EXPECT_THAT(StartOf(paste.created[0]), IsAt(3, 5, 0));
    ASSERT_TRUE(edit::Undo());
    // The copy to the hidden drawing has left no step of its own, so the paste was the only one.
    EXPECT_FALSE(Drawing().canUndo());
    EXPECT_THAT(Drawing().modelSpaceIds(), ElementsAre(line_, other_));
    // Redo brings the pasted line back under the id that it had before.
    ASSERT_TRUE(edit::Redo());
    EXPECT_THAT(Drawing().modelSpaceIds(), ElementsAre(line_, other_, paste.created[0]));
}

TEST_F(EditsTest, BreakHandsTheIdToTheFirstPiece) {
    // The points come in descending order, yet the pieces run along the line: 10 to 12, 12 to 17
    // and 17 to 20. The first is line_ itself under its old id, so created holds an object that
    // was there before.
    const edit::Result pieces = edit::Break(line_, {{17, 0, 0}, {12, 0, 0}});
    ASSERT_EQ(pieces.created.length(), 3);
    EXPECT_EQ(pieces.created[0], line_);
    EXPECT_THAT(EndOf(line_), IsAt(12, 0, 0));
    EXPECT_THAT(StartOf(pieces.created[2]), IsAt(17, 0, 0));
    // The two added pieces go and the line gets its full length back, all in one undo.
    ASSERT_TRUE(edit::Undo());
    EXPECT_THAT(EndOf(line_), IsAt(20, 0, 0));
    EXPECT_THAT(Drawing().modelSpaceIds(), ElementsAre(line_, other_));
}

TEST_F(EditsTest, GripsGoThroughTheGripDataWhereThereIsAny) {
    /// Grip i carries the factor i + 1, by which it multiplies the drag.
    struct Geared : AcDbPoint {
        Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                           int) const override {
            // The grips hold the address of a factor and not its value, so the array has to
            // outlive the call.
            static double factors[] = {1, 2};
            for (double& factor : factors) grips[grips.append(new AcDbGripData)]->setAppData(&factor);
            return Acad::eOk;
        }
        Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& data, const AcGeVector3d& by, int) override {
            // Reads back the pointer that was attached to the dragged grip, so this works for data
            // from subGetGripPoints above and no other.
            setPosition(position() + by * *static_cast<double*>(data[0]));
            return Acad::eOk;
        }
    };
    const AcDbObjectId geared = AddTo<Geared>({});
    // Grip 1 has the factor 2, so a drag of 5 moves the point by 10.
    ASSERT_TRUE(edit::Grip({geared}, {1}, {5, 0, 0}));
    EXPECT_THAT(TAcDbObjectPtr<AcDbPoint>(geared)->position(), IsAt(10, 0, 0));
    // There are two grips, 0 and 1, so 2 is out of range, as is a negative index for a stretch.
    EXPECT_EQ(edit::Grip({geared}, {2}, {5, 0, 0}).status, Acad::eInvalidIndex);
    EXPECT_EQ(edit::Stretch({line_}, {-1}, {5, 0, 0}).status, Acad::eInvalidIndex);
}

TEST_F(EditsTest, MatchPropertiesPicksTheSourceAndThenTheTargets) {
    const AcDbObjectId third = AddLine({}, {1, 1, 1});
    TAcDbObjectPtr<AcDbEntity>(line_, AcDb::kForWrite)->setColorIndex(3);
    // Drops the entry for the third line, which the listener heard being appended.
    listener_.Take();
    // The source is among the targets too. It is left out of them, so the second pick holds two
    // entities and not three.
    ASSERT_TRUE(edit::MatchProperties(line_, {other_, line_, third}));
    EXPECT_THAT(listener_.Take(), ElementsAre("start MATCHPROP 2", "picked 1", "picked 2", "ended MATCHPROP 2"));
    EXPECT_EQ(TAcDbObjectPtr<AcDbEntity>(third)->colorIndex(), 3);
}

TEST_F(EditsTest, ExplodeReplacesAllOrNothing) {
    const AcDbObjectId block = Drawing().ensureBlock(L"B");
    AddTo<AcDbLine>(block, AcGePoint3d(), AcGePoint3d(1, 0, 0));
    const AcDbObjectId reference = AddTo<AcDbBlockReference>({}, AcGePoint3d(0, 50, 0), block);
    // The line cannot be exploded, so the reference beside it, which could be, has to stay whole
    // as well.
    EXPECT_FALSE(edit::Explode({reference, line_}));
    EXPECT_THAT(Drawing().modelSpaceIds(), ElementsAre(line_, other_, reference));

    const edit::Result pieces = edit::Explode({reference});
    // The line in the block ends at (1, 0), and the reference stands at (0, 50).
    EXPECT_THAT(EndOf(pieces.created[0]), IsAt(1, 50, 0));
    EXPECT_TRUE(reference.isErased());
}

/// A reference kept as it came, its DXF groups naming its own handle, its owner and another entity by theirs.
class KeptRecordTest : public EditsTest {
protected:
    // Group 5 holds the record's own handle, 330 its owner and 340 the other entity. The tests
    // rely on this order: withBrackets inserts before the first 330, and the check of the written
    // file starts at the first 100.
    static std::string Groups(const std::string& self, const std::string& owner, const std::string& named) {
        return "  5\n" + self + "\n330\n" + owner + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 10\n1\n" +
               "340\n" + named + "\n";
    }
    static std::string Hex(AcDbObjectId id) { return Hex(id.handle()); }
    // Writes handles in upper case and without leading zeros, which is also the form expected of a
    // handle that a clone has mapped.
    static std::string Hex(AcDbHandle handle) {
        std::ostringstream text;
        text << std::uppercase << std::hex << handle;
        return text.str();
    }
    // Returns a copy of the text, as the pointer that opens the entity lasts for this statement
    // only.
    static std::string DataOf(AcDbObjectId id) { return acdbProxyData(TAcDbObjectPtr<AcDbEntity>(id).get())->bytes; }
    /// Filed as the drawing's own: under the handle that it is given, in the block that holds it.
    AcDbObjectId AddKept(AcDbObjectId block) {
        // The record has to state its own handle before it has one. handseed() is the handle that
        // the next object gets, so nothing may be appended between reading it and the append
        // below.
        AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
        data.bytes =
            Groups(Hex(Drawing().handseed()), Hex(block.isNull() ? Drawing().modelSpaceId() : block), Hex(line_));
        return AddTo<AcDbProxyEntity>(block, data);
    }
    static std::wstring NotMoved(AcDbObjectId id) {
        return FromUtf8("\nINSERT #" + Hex(id) + " is kept as it came and was not moved");
    }
    static std::wstring NotCopied(AcDbObjectId id) {
        return FromUtf8("\nINSERT #" + Hex(id) + " is kept as it came and was not copied");
    }
    // An empty list of lines gives an empty transcript, which is how tests expect that nothing was
    // printed.
    static std::vector<TranscriptEntry> Printed(const std::vector<std::wstring>& lines) {
        std::vector<TranscriptEntry> entries;
        for (const std::wstring& line : lines) entries.push_back({TranscriptEntry::kPrinted, line});
        return entries;
    }

    /// A kept reference to the block "Mark", which holds a line, with one attribute tagged "TAG", its parts under
    /// handles that the drawing gives no other object, as in one read from a file.
    AcDbObjectId AddWithAttribute(AcDbObjectId block) {
        // A second call finds the block and must not add another line to it.
        if (Drawing().findBlock(L"Mark").isNull()) {
            AddTo<AcDbLine>(Drawing().ensureBlock(L"Mark"), AcGePoint3d(), AcGePoint3d(1, 0, 0));
        }
        std::string handles[2];
        // Each point uses up a handle and is erased at once, which leaves the handle taken and
        // free for a part of the record.
        for (std::string& handle : handles) {
            const AcDbObjectId taken = AddTo<AcDbPoint>({}, AcGePoint3d());
            TAcDbObjectPtr<AcDbPoint>(taken, AcDb::kForWrite)->erase();
            handle = Hex(taken);
        }
        // Read after the two points were appended, as they have moved the seed on.
        const std::string self = Hex(Drawing().handseed());
        AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
        // The first spare handle goes to the attribute and the second to the SEQEND that closes
        // the list. Both parts name the reference as their owner.
        data.bytes = "  5\n" + self + "\n330\n" + Hex(block.isNull() ? Drawing().modelSpaceId() : block) +
                     "\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n  2\nMark\n 10\n0\n 20\n0\n 30\n0\n" +
                     "  0\nATTRIB\n  5\n" + handles[0] + "\n330\n" + self +
                     "\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\nv\n" +
                     "100\nAcDbAttribute\n  2\nTAG\n 70\n0\n  0\nSEQEND\n  5\n" + handles[1] + "\n330\n" + self +
                     "\n100\nAcDbEntity\n  8\n0\n";
        return AddTo<AcDbProxyEntity>(block, data);
    }

    // Made after the members of EditsTest, since its data name line_ by handle.
    const AcDbObjectId kept_ = AddKept({});
    const std::string modelSpace_ = Hex(Drawing().modelSpaceId());
};

TEST_F(KeptRecordTest, ATransformPassesOverItByNameAndMovesTheRest) {
    const std::string asFiled = DataOf(kept_);
    TakeTranscript();
    // Succeeds although one of the two entities stayed where it was; the transcript tells which.
    ASSERT_TRUE(edit::Move({kept_, line_}, {5, 0, 0}));
    EXPECT_EQ(TakeTranscript(), Printed({NotMoved(kept_)}));
    EXPECT_THAT(StartOf(line_), IsAt(15, 0, 0));
    EXPECT_EQ(DataOf(kept_), asFiled);
    EXPECT_TRUE(edit::Rotate({kept_}, {}, kPi / 2));
    EXPECT_TRUE(edit::Mirror({kept_}, {}, {1, 0, 0}));
    EXPECT_TRUE(edit::Scale({kept_}, {}, 2));
    // One line for each of the three commands, even though none of them had anything else to
    // transform.
    EXPECT_EQ(TakeTranscript().size(), 3);
    EXPECT_EQ(DataOf(kept_), asFiled);
    // Its own refusal stands.
    EXPECT_EQ(edit::Explode({kept_}).status, Acad::eNotApplicable);
}

TEST_F(KeptRecordTest, ACopyArrayOrPasteLeavesItOutByNameAndPlacesTheRest) {
    TakeTranscript();
    // The record is first in the selection but has no place in created, so index 0 is the copy of
    // the line.
    const edit::Result copied = edit::Copy({kept_, line_}, {0, 5, 0});
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied.created.length(), 1);
    EXPECT_EQ(TakeTranscript(), Printed({NotCopied(kept_)}));
    EXPECT_THAT(StartOf(copied.created[0]), IsAt(10, 5, 0));

    // Named once, however many rounds.
    const edit::Result arrayed = edit::Array({kept_, line_}, {0, 5, 0}, 2);
    ASSERT_TRUE(arrayed);
    // Two rounds of the line alone, the second displaced by 2 * 5.
    ASSERT_EQ(arrayed.created.length(), 2);
    EXPECT_EQ(TakeTranscript(), Printed({NotCopied(kept_)}));
    EXPECT_THAT(StartOf(arrayed.created[1]), IsAt(10, 10, 0));

    // A paste goes through a hidden drawing, yet the message has to give the handle from this one.
    const edit::Result pasted = edit::Paste({kept_, line_}, {0, 5, 0});
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted.created.length(), 1);
    EXPECT_EQ(TakeTranscript(), Printed({NotCopied(kept_)}));
    EXPECT_THAT(StartOf(pasted.created[0]), IsAt(10, 5, 0));

    const std::size_t before = Drawing().modelSpaceIds().size();
    // With nothing left to copy the command still succeeds, and creates nothing.
    const edit::Result alone = edit::Copy({kept_}, {0, 5, 0});
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone.created.isEmpty());
    EXPECT_EQ(Drawing().modelSpaceIds().size(), before);
}

TEST_F(KeptRecordTest, ACloneTakesItsDataWithItsReferencesMapped) {
    AcDbIdMapping both;
    // Cloning through the database does take a kept record along, unlike the copy command.
    ASSERT_EQ(Drawing().deepCloneObjects({kept_, line_}, Drawing().modelSpaceId(), both), Acad::eOk);
    const AcDbObjectId copy = both.lookup(kept_);
    // Its own handle and the line's are the copies'; the owner, which was not copied, stays.
    EXPECT_EQ(DataOf(copy), Groups(Hex(copy), modelSpace_, Hex(both.lookup(line_))));

    AcDbIdMapping alone;
    ASSERT_EQ(Drawing().deepCloneObjects({kept_}, Drawing().modelSpaceId(), alone), Acad::eOk);
    // The line was not cloned this time, so the copy goes on naming the original line.
    EXPECT_EQ(DataOf(alone.lookup(kept_)), Groups(Hex(alone.lookup(kept_)), modelSpace_, Hex(line_)));
}

TEST_F(KeptRecordTest, ACloneKeepsAsTheyCameTheHandlesThatStayAndThoseTakenAsTheyAre) {
    // The same owner spelled differently, with leading zeros and in lower case. The owner is not
    // mapped, so the copy must keep this spelling and not have the handle written anew.
    std::string padded = "00" + modelSpace_;
    std::ranges::transform(padded, padded.begin(), [](char c) { return std::tolower(c); });
    AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
    // Group 320 takes a handle as it is. It names line_ just as group 340 does, but in the copy
    // 340 names the cloned line while 320 still names the original.
    const std::string asTheyAre = "320\n" + Hex(line_) + "\n";
    data.bytes = Groups(Hex(Drawing().handseed()), padded, Hex(line_)) + asTheyAre;
    const AcDbObjectId original = AddTo<AcDbProxyEntity>({}, data);

    AcDbIdMapping clones;
    ASSERT_EQ(Drawing().deepCloneObjects({original, line_}, Drawing().modelSpaceId(), clones), Acad::eOk);
    const AcDbObjectId copy = clones.lookup(original);
    EXPECT_EQ(DataOf(copy), Groups(Hex(copy), padded, Hex(clones.lookup(line_))) + asTheyAre);
}

TEST_F(KeptRecordTest, ACloneIntoAnotherDrawingDropsWhatStayedBehind) {
    // The other drawing's model space stands for this one's: the line only where it came along.
    for (const bool isLineAlong : {true, false}) {
        // A new drawing for each case, so that the line from the first cannot be found in the
        // second.
        AcDbDatabase other;
        AcDbIdMapping clones;
        const AcDbObjectIdArray ids = isLineAlong ? AcDbObjectIdArray{kept_, line_} : AcDbObjectIdArray{kept_};
        ASSERT_EQ(Drawing().wblockCloneObjects(ids, other.modelSpaceId(), clones), Acad::eOk);
        const AcDbObjectId copy = clones.lookup(kept_);
        // A handle of this drawing means nothing in the other, so a link to the line left behind
        // becomes 0. Within one drawing such a link stays as it was.
        EXPECT_EQ(DataOf(copy),
                  Groups(Hex(copy), Hex(other.modelSpaceId()), isLineAlong ? Hex(clones.lookup(line_)) : "0"));
    }
}

TEST_F(KeptRecordTest, ACloneLeavesBehindWhatTheOriginalOwnsAndWhatWatchesIt) {
    // The line stands for the original's extension dictionary and reactor; another application's bracket stays.
    const std::string owned = "102\n{ACAD_XDICTIONARY\n360\n" + Hex(line_) + "\n102\n}\n";
    // Names the same line as group 340 does. That group keeps its handle in the copy, so it is the
    // bracket that decides what goes, not the line's having stayed behind.
    const std::string watching = "102\n{ACAD_REACTORS\n330\n" + Hex(line_) + "\n102\n}\n";
    const std::string other = "102\n{APP\n  1\nkept\n102\n}\n";
    const auto withBrackets = [&](const std::string& groups, const std::string& brackets) {
        // Finds the line break before the first 330 and steps over it, so that the brackets go
        // between the record's handle and its owner.
        const std::size_t afterHandle = groups.find("\n330\n") + 1;
        return groups.substr(0, afterHandle) + brackets + groups.substr(afterHandle);
    };
    AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
    const std::string self = Hex(Drawing().handseed());
    data.bytes = withBrackets(Groups(self, modelSpace_, Hex(line_)), owned + watching + other);
    const AcDbObjectId original = AddTo<AcDbProxyEntity>({}, data);
    const std::string asFiled = DataOf(original);

    AcDbIdMapping clones;
    ASSERT_EQ(Drawing().deepCloneObjects({original}, Drawing().modelSpaceId(), clones), Acad::eOk);
    const AcDbObjectId copy = clones.lookup(original);
    // The two brackets go whole, with their opening and closing 102 groups, and the one of the
    // other application stays in its place.
    EXPECT_EQ(DataOf(copy), withBrackets(Groups(Hex(copy), modelSpace_, Hex(line_)), other));
    EXPECT_EQ(DataOf(original), asFiled);
}

TEST_F(KeptRecordTest, AnExplodeTakesItAsFiledAndTheWblockWritesItOut) {
    const AcDbObjectId block = Drawing().ensureBlock(L"B");
    // Comes into the block before the line, so it is the first of the pieces below.
    const AcDbObjectId inBlock = AddKept(block);
    AddTo<AcDbLine>(block, AcGePoint3d(), AcGePoint3d(1, 0, 0));
    const AcDbObjectId reference = AddTo<AcDbBlockReference>({}, AcGePoint3d(0, 50, 0), block);
    const std::string path = testing::TempDir() + "kept_record.dxf";
    ASSERT_TRUE(edit::Wblock({reference}, path));
    // The file holds it in its block with its data as filed, but for the line, which stayed behind. Its data call it
    // a block reference but name no block, so that opening the file would keep it as it came rather than read it as
    // one: the file is looked at as text.
    {
        std::ifstream in(path);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The record is looked for from the start of the blocks and has to come before the
        // entities. If it were not found, its position would be npos and fail the same comparison.
        const std::size_t blocks = file.find("\nBLOCKS\n");
        const std::size_t entities = file.find("\nENTITIES\n");
        const std::size_t at = file.find("\n  0\nINSERT\n", blocks);
        ASSERT_NE(blocks, std::string::npos);
        ASSERT_LT(at, entities);
        // Searches from one past the start so as not to find the record's own opening again. The
        // cut keeps the line break that ends the last group, as the expected tail ends with one.
        const std::size_t end = file.find("\n  0\n", at + 1);
        const std::string record = file.substr(at, end - at + 1);
        // Only the part from the first 100 on is compared, so the two handles before it can be
        // blank. The 0 is the link to the line that was not written.
        const std::string groups = Groups("", "", "0");
        const std::string tail = groups.substr(groups.find("100\n"));
        EXPECT_TRUE(record.ends_with("\n" + tail)) << record;
    }

    TakeTranscript();
    const edit::Result pieces = edit::Explode({reference});
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces.created.length(), 2);
    // The record cannot be displaced by the reference's (0, 50), so it is placed as it is and
    // named.
    EXPECT_EQ(TakeTranscript(), Printed({NotMoved(pieces.created[0])}));
    // The piece is an object of its own in model space, though its data repeat those of the record
    // in the block word for word, that record's handle and owner included.
    EXPECT_NE(pieces.created[0], inBlock);
    EXPECT_EQ(DataOf(pieces.created[0]), DataOf(inBlock));
    EXPECT_EQ(TAcDbObjectPtr<AcDbEntity>(pieces.created[0])->ownerId(), Drawing().modelSpaceId());
    EXPECT_THAT(EndOf(pieces.created[1]), IsAt(1, 50, 0));
}

TEST_F(KeptRecordTest, AWblockBringsTheBlockAndTextStyleNamedByNameAndNamesADimensionStyleThatItCannot) {
    const AcDbObjectId arrows = Drawing().ensureBlock(L"Arrows");
    AddTo<AcDbLine>(arrows, AcGePoint3d(), AcGePoint3d(1, 0, 0));
    Drawing().ensureTextStyle(L"Notes");
    // Writes the groups that the records share and appends those that the caller gives for the
    // type.
    const auto addKept = [&](AcDbObjectId block, const wchar_t* type, const std::string& own) {
        AcDbProxyData data{.dxfName = type, .format = AcDbProxyData::Format::kDxf};
        const std::string owner = Hex(block.isNull() ? Drawing().modelSpaceId() : block);
        data.bytes = "  5\n" + Hex(Drawing().handseed()) + "\n330\n" + owner + "\n100\nAcDbEntity\n  8\n0\n" + own;
        return AddTo<AcDbProxyEntity>(block, data);
    };
    // The text in the block names its style, and comes along with the block.
    addKept(arrows, L"MTEXT", "100\nAcDbMText\n  1\nnote\n  7\nNotes\n");
    // Group 2 names the block and group 3 the dimension style.
    const AcDbObjectId named = addKept({}, L"DIMENSION", "100\nAcDbDimension\n  2\nArrows\n  3\nISO\n");
    // The file has a dimension style Standard of its own.
    const AcDbObjectId standard = addKept({}, L"DIMENSION", "100\nAcDbDimension\n  2\nArrows\n  3\nSTANDARD\n");
    const std::string path = testing::TempDir() + "named_by_name.dxf";
    TakeTranscript();
    ASSERT_TRUE(edit::Wblock({named, standard}, path));
    // Just the first dimension is named: STANDARD matches the file's own Standard in spite of its
    // case.
    EXPECT_EQ(TakeTranscript(), Printed({FromUtf8("\nDIMENSION #" + Hex(named) +
                                                  " names the dimension style \"ISO\", which the written "
                                                  "file lacks")}));

    FileReport report;
    const std::unique_ptr<AcDbDatabase> written = OpenDrawing(path, report);
    ASSERT_NE(written, nullptr) << report.error;
    const TAcDbObjectPtr<AcDbBlockTableRecord> block(written->findBlock(L"Arrows"));
    ASSERT_TRUE(block);
    // The line and the text. The style of that text is reached in two steps, from the dimension to
    // the block and from the block's text to the style.
    EXPECT_EQ(block->entityIds().size(), 2);
    EXPECT_TRUE(TAcDbObjectPtr<AcDbTextStyleTable>(written->textStyleTableId())->has(L"Notes"));
}

// The written file numbers its anonymous blocks anew, in the order that they come, so that a source's name may be
// another block's there, or none's: a kept grid of references names its block by its name there, as a reference does.
TEST_F(KeptRecordTest, AWblockNamesAnAnonymousBlockThatAKeptRecordNamesByItsNameInTheWrittenFile) {
    const auto anonymous = [&](const wchar_t* name, double radius) {
        // The radius marks the block, so that a check can tell which one a reference draws
        // whatever its name has become.
        const AcDbObjectId block = Drawing().ensureBlock(name);
        AddTo<AcDbCircle>(block, AcGePoint3d(), AcGeVector3d::kZAxis, radius);
        return block;
    };
    const AcDbObjectId one = anonymous(L"*U1", 1);
    const AcDbObjectId three = anonymous(L"*U9", 3);
    const auto addGrid = [&](const std::string& name) {
        AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
        // A grid of two by two, which tells it from the plain reference with its single row.
        data.bytes = "  5\n" + Hex(Drawing().handseed()) + "\n330\n" + modelSpace_ +
                     "\n100\nAcDbEntity\n  8\n0\n100\nAcDbMInsertBlock\n  2\n" + name +
                     "\n 10\n0\n 20\n0\n 30\n0\n 70\n2\n 71\n2\n 44\n10\n 45\n10\n";
        return AddTo<AcDbProxyEntity>(AcDbObjectId(), data);
    };
    // The grid comes second, so that its block becomes *U2 and its own name *U1 is the other's; or first, so that
    // its block becomes *U1 and its own name *U9 is nothing's.
    const struct {
        AcDbObjectId gridBlock;
        AcDbObjectId referenceBlock;
        bool isGridFirst;
    } cases[] = {{one, three, false}, {three, one, true}};
    for (const auto& [gridBlock, referenceBlock, isGridFirst] : cases) {
        const double gridRadius = gridBlock == one ? 1 : 3;
        const double referenceRadius = gridBlock == one ? 3 : 1;
        SCOPED_TRACE(gridRadius);
        // Takes the name that the block has in this drawing, which is what the record then carries
        // into the file.
        const AcDbObjectId grid = addGrid(ToUtf8(TAcDbObjectPtr<AcDbBlockTableRecord>(gridBlock)->name()));
        const AcDbObjectId reference = AddTo<AcDbBlockReference>({}, AcGePoint3d(50, 0, 0), referenceBlock);
        const std::string path = testing::TempDir() + "anonymous_" + (isGridFirst ? "first" : "second") + ".dxf";
        TakeTranscript();
        // The order of the ids decides the order of the blocks in the file, and so their new
        // numbers.
        ASSERT_TRUE(
            edit::Wblock(isGridFirst ? AcDbObjectIdArray{grid, reference} : AcDbObjectIdArray{reference, grid}, path));
        EXPECT_EQ(TakeTranscript(), Printed({}));
        // Another program draws each with its own block's circle.
        const std::string drawn =
            "sorted((i.dxf.row_count, [c.dxf.radius for c in doc.blocks[i.dxf.name].query("
            "'CIRCLE')]) for i in model.query('INSERT')) == [(1, [" +
            std::to_string(referenceRadius) + "]), (2, [" + std::to_string(gridRadius) + "])]";
        // Sorting puts the reference with one row before the grid with two. The script has to exit
        // with 0, and its relative path needs the test to run from the folder that holds tests. A
        // radius printed as 1.000000 still equals the 1.0 that Python reads.
        EXPECT_EQ(
            std::system(
                ("/usr/bin/python3 tests/platform/files/audit_dxf.py \"" + path + "\" \"" + drawn + "\"").c_str()),
            0);
    }
}

// An attribute and the end of the attributes are parts of a kept reference with handles of their own. A copy's parts
// are other parts, which need handles of their own in the file: another program refuses a null or repeated one.
TEST_F(KeptRecordTest, AWblockOrExplodeGivesTheCopiesOfAKeptRecordsPartsHandlesOfTheirOwn) {
    // The check is passed to the shell in double quotes, so the strings inside it have to use
    // single ones.
    const auto audits = [](const std::string& path, const std::string& check) {
        return std::system(
                   ("/usr/bin/python3 tests/platform/files/audit_dxf.py \"" + path + "\" \"" + check + "\"").c_str()) ==
               0;
    };
    const AcDbObjectId kept = AddWithAttribute({});
    const std::string path = testing::TempDir() + "kept_parts.dxf";
    ASSERT_TRUE(edit::Wblock({kept}, path));
    EXPECT_TRUE(audits(path, "[a.dxf.text for a in first('INSERT').attribs] == ['v']"));

    // Exploded out of a block, the copy stands beside the block's own. The fixture's record, whose point lacks its Y,
    // is no reference to another program.
    ASSERT_EQ(TAcDbObjectPtr<AcDbProxyEntity>(kept_, AcDb::kForWrite)->erase(), Acad::eOk);
    const AcDbObjectId block = Drawing().ensureBlock(L"B");
    AddWithAttribute(block);
    ASSERT_TRUE(edit::Explode({AddTo<AcDbBlockReference>({}, AcGePoint3d(0, 50, 0), block)}));
    const std::string saved = testing::TempDir() + "kept_parts_exploded.dxf";
    // Model space now holds the reference added first and the one exploded out of the block, and
    // the block still holds its own. That makes two and one, each with one attribute.
    ASSERT_TRUE(SaveDrawing(Drawing(), saved).error.empty());
    EXPECT_TRUE(audits(saved,
                       "len(model.query('INSERT')) == 2 and len(doc.blocks.get('B').query('INSERT')) == 1 and "
                       "all(len(i.attribs) == 1 for i in doc.query('INSERT'))"));
}

// An attribute holds its tag in group 2, where the reference holds its block's name: the tag is no block's name.
// Written out alone, the reference brings its own block and no other, whether or not the drawing has a block of the
// tag's name, and nothing is named as lacking.
TEST_F(KeptRecordTest, AWblockTakesNoAttributesTagForTheNameOfABlock) {
    // The drawing without the block has to come first, as the block TAG stays once it is made.
    for (const bool isTagABlock : {false, true}) {
        SCOPED_TRACE(isTagABlock);
        if (isTagABlock) AddTo<AcDbLine>(Drawing().ensureBlock(L"TAG"), AcGePoint3d(), AcGePoint3d(0, 1, 0));
        const AcDbObjectId kept = AddWithAttribute({});
        const std::string path = testing::TempDir() + "kept_tag.dxf";
        TakeTranscript();
        ASSERT_TRUE(edit::Wblock({kept}, path));
        EXPECT_EQ(TakeTranscript(), Printed({}));
        FileReport report;
        const std::unique_ptr<AcDbDatabase> written = OpenDrawing(path, report);
        ASSERT_NE(written, nullptr) << report.error;
        // Only the block that the reference itself names has come along, also where the source has
        // a TAG.
        EXPECT_FALSE(written->findBlock(L"Mark").isNull());
        EXPECT_TRUE(written->findBlock(L"TAG").isNull());
    }
}

TEST_F(EditsTest, ARegisteredCommandUsesUpThePickFirstSet) {
    // Static, so that the lambdas can reach it without capturing anything.
    static CString names;
    const auto nest = [] {
        RunCommand(L"INNER", {}, [] {
            acedGetVar(L"CMDNAMES", names);
            return Acad::eOk;
        });
    };
    ASSERT_EQ(acedRegCmds()->addCommand(L"Test", L"Count", L"Count", ACRX_CMD_USEPICKSET, [] {}), Acad::eOk);
    ASSERT_EQ(acedRegCmds()->addCommand(L"Test", L"Nest", L"Nest", 0, nest), Acad::eOk);
    // Group and command names are compared without regard to case, so this is the command added
    // above.
    EXPECT_EQ(acedRegCmds()->addCommand(L"TEST", L"NEST", L"", 0, nest), Acad::eDuplicateKey);

    acedSSSetFirst({line_, other_});
    // Found by a name in lower case but announced as registered. The first run starts with the two
    // picked lines and uses them up, so the second starts with none.
    edit::Command(L"count");
    edit::Command(L"count");
    EXPECT_THAT(listener_.Take(), ElementsAre("start Count 2", "ended Count 2", "start Count 0", "ended Count 0"));

    // The listener expects CMDNAMES to hold a single name, which does not hold while INNER runs
    // inside Nest.
    acedEditor()->removeReactor(&listener_);
    edit::Command(L"nest");
    EXPECT_EQ(names, L"Nest'INNER");
    EXPECT_EQ(acedRegCmds()->removeGroup(L"test"), Acad::eOk);
    EXPECT_EQ(acedRegCmds()->lookupCmd(L"Nest"), nullptr);
}

TEST_F(EditsTest, OpeningReplacesTheDrawingOnlyWhenItSucceeds) {
    // The process id keeps test runs that share the temporary folder apart.
    const std::string path = testing::TempDir() + "wblock_" + std::to_string(getpid()) + ".drw";
    const edit::Result refused = edit::Wblock({other_}, "/no/such/folder/a.drw");
    EXPECT_EQ(refused.status, Acad::eFileAccessErr);
    EXPECT_THAT(refused.message, testing::HasSubstr("a.drw"));
    ASSERT_TRUE(edit::Wblock({other_}, path));
    listener_.Take();

    EXPECT_FALSE(host_.Open(path + ".missing").ok());
    // The failed open has left the drawing in place, so its ids still work.
    EXPECT_TRUE(line_.isLive());
    // From here on line_ and other_ are ids of a drawing that is gone, so the checks below ask the
    // new one for its ids.
    ASSERT_TRUE(host_.Open(path).ok());
    ASSERT_TRUE(host_.Save(path).ok());
    // The new drawing is built before the old one goes, and is the current one by the time the
    // opening is announced. The failed open is not heard at all.
    EXPECT_THAT(listener_.Take(), ElementsAre("constructed", "destroyed", "opened", "beginSave"));
    ASSERT_EQ(Drawing().modelSpaceIds().size(), 1u);
    EXPECT_THAT(EndOf(Drawing().modelSpaceIds()[0]), IsAt(0, 9, 0));
    std::remove(path.c_str());
}

}  // namespace
