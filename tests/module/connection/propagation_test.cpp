// How a change travels, whatever the objects make of it.
#include <memory>

#include "cad/database/curves/line.h"
#include "cad/database/entities/point.h"
#include "cad/editor/editor.h"
#include "cad/editor/system_variables.h"
#include "connection/input_reactors.h"
#include "connection/message_writer.h"
#include "connection/tool_kit.h"
#include "connection/working_record.h"
#include "core/settings.h"
#include "module/connection/rod.h"
#include "system/utf8.h"

namespace {

using Ids = AcDbObjectIdArray;
using Propagation = RodTest;
using ToolKit = RodTest;
using Repair = RodTest;
using MatchProperties = RodTest;

// Pushes changes into chains of joined rods and checks which rods hear of them, in what order, and
// where they end up; later tests cover batched commands, tool kits, repairing joints, matching
// properties and copying. Rods in a run lie end to end along X, 1000 each, so rod i starts at x =
// 1000 * i, and this vector moves one 300 off that line. `Rod` holds static state that the tests
// share: `heard` collects the messages that reach rods, and `amend` is a hook run as a rod answers
// one, after the message has been recorded.
constexpr AcGeVector3d kAside(0, 300, 0);

// The branch at a rod's start is walked to its end before the branch at its other port begins, so
// pushing run[2] reaches 1 and 0 before 3 and 4.
TEST_F(Propagation, GoesDepthFirstInPortOrderAndNamesTheOldJoints) {
    const Ids run = AddRun(5);
    // A caller's coarse tolerance must not decide which ports meet: followers see 1e-6 while the
    // change travels, and the caller's 0.01 is back afterwards.
    const TTempGeTol coarse(0.01);
    Rod::amend = [](const Rod&, TInterfaceModifyMsgs&) { EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-6); };
    Push(run[2], kAside);

    ASSERT_EQ(Hearers(), Ids({run[1], run[0], run[3], run[4]}));
    // Where each hearer was joined before the push, in order of hearing: run[1] met run[2] at x =
    // 2000. The y of 0 shows that a message names the old place, not the one 300 aside.
    const double joints[] = {2000, 1000, 3000, 4000};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Rod::heard[i].GetMsgPoint(), AcGePoint3d(joints[i], 0, 0));
    EXPECT_EQ(StartOf(run[4]), AcGePoint3d(4000, 300, 0));
    EXPECT_EQ(AcGeContext::gTol.equalPoint(), 0.01);
}

TEST_F(Propagation, HoldsTheDocumentLockedForWriteWhileItRuns) {
    const Ids run = AddRun(2);
    Rod::amend = [](const Rod&, TInterfaceModifyMsgs&) { EXPECT_EQ(curDoc()->myLockMode(), AcAp::kWrite); };
    Push(run[0], kAside);
    EXPECT_EQ(Hearers(), Ids{run[1]});
    EXPECT_EQ(curDoc()->myLockMode(), AcAp::kNone);
    // A further unlock finds nothing to release, so the propagation has given back every lock it
    // took.
    EXPECT_EQ(acDocManager()->unlockDocument(curDoc()), Acad::eNotApplicable);
}

// The rod with a pending message is not told, and nothing passes through it either: run[3] behind
// it stays silent too.
TEST_F(Propagation, StopsAtAnObjectWithAMessageOfItsOwn) {
    const Ids run = AddRun(4);
    TAcDbObjectPtr<Rod>(run[2])->UpdateCoverDisplay();
    Push(run[0], kAside);
    EXPECT_EQ(Hearers(), Ids{run[1]});
}

// If a message written while following stayed pending, the second push would pass run[1] by, as in
// the test above, and leave it at 300 instead of 600.
TEST_F(Propagation, WhatAFollowerWritesDoesNotKeepItFromFollowingAgain) {
    const Ids run = AddRun(2);
    Rod::amend = [](const Rod& rod, TInterfaceModifyMsgs&) { rod.UpdateCoverDisplay(); };
    Push(run[0], kAside);
    Push(run[0], kAside);
    EXPECT_EQ(StartOf(run[1]), AcGePoint3d(1000, 600, 0));
}

// At this length a walk that recursed once per rod could exhaust the stack. The last of 30,000
// rods starts at 29,999 * 1000.
TEST_F(Propagation, ReachesTheEndOfAVeryLongRun) {
    const Ids run = AddRun(30'000);
    Push(run[0], kAside);
    EXPECT_EQ(StartOf(run.last()), AcGePoint3d(29'999'000, 300, 0));
}

TEST_F(Propagation, GoesRoundARingOnce) {
    const Ids ring = AddRun(3);
    // Only the last rod's end is tied to the first, which is enough to lead the walk back to where
    // it began; the pushed rod must not hear its own change.
    TAcDbObjectPtr<Rod>(ring[2], AcDb::kForWrite)->partners[1] = ring[0];
    Push(ring[0], kAside);
    EXPECT_EQ(Hearers(), Ids({ring[1], ring[2]}));
}

TEST_F(Propagation, FlowsBackToVisitedObjectsButNotForEver) {
    const Ids run = AddRun(3);
    Rod::amend = [](const Rod& rod, TInterfaceModifyMsgs& answers) {
        // True once only: for the rod at the far end, when its hearing is the second. The change
        // then returns to run[1], which passes it on to run[0] and again to run[2].
        answers.SetFlowBackFlag(rod.partners[1].isNull() && Rod::heard.size() == 2);
    };
    Push(run[0], kAside);
    EXPECT_EQ(Hearers(), Ids({run[1], run[2], run[1], run[0], run[2]}));

    // Now nearly every answer asks for flow back. The 1000 merely lets the test finish if nothing
    // else stops it; staying below 100 shows that the propagation has a limit of its own.
    Rod::amend = [](const Rod&, TInterfaceModifyMsgs& answers) { answers.SetFlowBackFlag(Rod::heard.size() < 1000); };
    Push(run[0], kAside);
    EXPECT_LT(Rod::heard.size(), 100U);
}

TEST_F(Propagation, ATransformIsFollowedOnlyOnRequest) {
    // Following needs `MoveAss` to be "1", and the word in `USERS5` overrides even that.
    const struct {
        const wchar_t *moveAss, *users5;
        bool follows;
    } cases[] = {{L"0", L"", false}, {L"1", L"", true}, {L"1", L"IgnoreVwhmCmd", false}};
    for (const auto& [moveAss, users5, follows] : cases) {
        host.New();
        MakeSureDbHasAssocReactor(&host.Drawing());
        const Ids run = AddRun(3);
        SetGlobalContext(L"MoveAss", moveAss);
        acedSetVar(L"USERS5", CString(users5));
        edit::Move({run[0]}, kAside);
        EXPECT_EQ(StartOf(run[2]), AcGePoint3d(2000, follows ? 300 : 0, 0));
        // The joint outlasts the move in each case, also where run[1] stayed behind and the two
        // ports lie 300 apart.
        EXPECT_EQ(PartnerOf(run[0], 1), run[1]);
    }
}

TEST_F(Propagation, ASizeChangeCanTurnIntoAMovedPort) {
    const Ids run = AddRun(4);
    TInterfaceModifyMsg resize;
    resize.SetSize(500, 250);
    // The second rod reports that it has moved the third, which is not told, and whose neighbours follow.
    Rod::amend = [](const Rod&, TInterfaceModifyMsgs& answers) { answers[1].SetInterfaceOper(TDb::kOperRelation); };
    Push(run[0], resize);

    // Guards the indexing below. The hook alters later answers as well, so the total number of
    // hearings is left open.
    ASSERT_GE(Rod::heard.size(), 2U);
    EXPECT_EQ(Rod::heard[0].GetInterfaceOper(), TDb::kOperSize);
    EXPECT_EQ(Rod::heard[1].GetInterfaceOper(), TDb::kOperRelation);
    EXPECT_EQ(Ids({Hearers()[0], Hearers()[1]}), Ids({run[1], run[3]}));
}

TEST_F(Propagation, WaitsWhileTheUndoFlagIsSet) {
    const Ids run = AddRun(2);
    SetGlobalContext(L"undo", 1);
    Push(run[0], kAside);
    EXPECT_TRUE(Rod::heard.empty());
    // The message was held back, not dropped: the handler for the end of a command delivers it.
    PipeBaseCommandEndedUser(L"OWN");
    EXPECT_EQ(Hearers(), Ids{run[1]});
}

TEST_F(Propagation, ABatchDropsAllButCoverMessagesAndEndsWithTheFirstQueued) {
    const Ids run = AddRun(2);
    // Writes a message by one of the writer's two ways and returns whether it was accepted.
    const auto write = [](TDb::InterfaceOper operation, bool update = false) {
        TInterfaceModifyMsg message;
        message.SetInterfaceOper(operation);
        TDbInterfaceMsgWrite writer;
        return update ? writer.WriteUpdateIntfMsg(message) : writer.WriteInterfaceMsg(message);
    };
    RunCommand(L"move", run, [&] {
        EXPECT_FALSE(write(TDb::kOperRelation));
        EXPECT_FALSE(write(TDb::kOperCover, true));
        // The first message to be queued ends the batch, which is why the relation message refused
        // above is accepted on the next line.
        EXPECT_TRUE(write(TDb::kOperCover));
        EXPECT_TRUE(write(TDb::kOperRelation));
        return Acad::eOk;
    });
    // With a single object selected there is no batch, so a relation message is accepted at once.
    RunCommand(L"move", {run[0]}, [&] {
        EXPECT_TRUE(write(TDb::kOperRelation));
        return Acad::eOk;
    });
}

TEST_F(Propagation, ABatchThatEndsEarlyStillJoinsWhatItAppended) {
    const Ids run = AddRun(2);
    AcDbObjectId added;
    RunCommand(L"copy", run, [&] {
        auto rod = std::make_unique<Rod>();
        // Only the far end is set. Port 0 stays at the origin, where run[0] starts, so the two
        // ought to be joined once the batch is over.
        rod->ends[1] = {-1000, 0, 0};
        added = host.Drawing().append(std::move(rod));
        EXPECT_TRUE(PartnerOf(added, 0).isNull());
        // This cover message ends the batch while the command is still running; the rod appended
        // before it must not be forgotten.
        TAcDbObjectPtr<Rod>(run[1])->UpdateCoverDisplay();
        return Acad::eOk;
    });
    EXPECT_EQ(PartnerOf(added, 0), run[0]);
}

TEST_F(Propagation, WmpeHoldsBatchesUntilItEndsHoweverItEnds) {
    const Ids run = AddRun(2);
    AcDbObjectId added;
    const auto appendInBatch = [&] {
        return RunCommand(L"copy", run, [&] {
            auto rod = std::make_unique<Rod>();
            rod->ends[1] = {-1000, 0, 0};
            added = host.Drawing().append(std::move(rod));
            return Acad::eOk;
        });
    };
    // The inner copy ends completely inside the outer command, yet its rod stays unjoined until
    // the outer one ends as well.
    RunCommand(L"wmpe", {}, [&] {
        appendInBatch();
        EXPECT_TRUE(PartnerOf(added, 0).isNull());
        return Acad::eOk;
    });
    EXPECT_EQ(PartnerOf(added, 0), run[0]);

    edit::Undo();
    // A cancelled command has to lift the hold too, or the copy after it would leave its rod
    // unjoined.
    edit::Command(L"wmpe", CommandEnd::kCancel);
    appendInBatch();
    EXPECT_EQ(PartnerOf(added, 0), run[0]);
}

// Records the free ports it is offered and counts the messages dispatched to it.
struct CountingKit : TToolKitBase {
    int TrytoAddTeeOnInterface(TDbInterfacesObj*, TInterface& port) override {
        freePorts.append(port.GetPosition());
        return 1;
    }
    int DispatchInterfaceMsgOut(const TInterfaceModifyMsg& message) override {
        // Writes the same message again from within its dispatch, so the counts expected below
        // also show that this does not bring it round a second time.
        TDbInterfaceMsgWrite().WriteInterfaceMsg(message);
        return ++dispatched;
    }

    AcGePoint3dArray freePorts;
    int dispatched = 0;
};

TEST_F(ToolKit, TheLastIsOfferedThePortsThatNothingFaces) {
    CountingKit first;
    auto last = std::make_unique<CountingKit>();
    // The closing null must not displace the kit registered before it.
    for (TToolKitBase* kit : std::initializer_list<TToolKitBase*>{&first, last.get(), nullptr}) {
        MakeSureDbHasAssocReactor(&host.Drawing(), kit);
    }
    const AcDbObjectId moved = Add({0, 0, 0}, {1000, 0, 0});
    const AcDbObjectId waiting = Add({1000, 300, 0}, {2000, 300, 0});
    // The push brings the rod's end to (1000, 300, 0), onto the waiting rod's start, and they
    // join. Its own start, at (0, 300, 0), faces nothing and is the one port offered.
    Push(moved, kAside);
    EXPECT_EQ(PartnerOf(moved, 1), waiting);
    EXPECT_EQ(PartnerOf(waiting, 0), moved);
    EXPECT_EQ(last->freePorts, AcGePoint3dArray({{0, 300, 0}}));

    // With the last kit destroyed, the push must still work, and the offer does not fall back to
    // the earlier kit.
    last.reset();
    Push(moved, kAside);
    EXPECT_TRUE(first.freePorts.isEmpty());
}

TEST_F(ToolKit, EachHearsItsMessagesOnceExceptInSomeCommands) {
    CountingKit kits[2];
    // The first kit is registered twice and must still count each message once.
    for (CountingKit* kit : {&kits[0], &kits[1], &kits[0]}) MakeSureDbHasAssocReactor(&host.Drawing(), kit);
    const AcDbObjectId rod = AddRun(1)[0];
    TInterfaceModifyMsg message;
    message.SetInterfaceOper(TDb::kOperToolKit);
    // Only the two PUSH commands reach the kits; the six between them are passed over, whether
    // written in upper or lower case.
    for (const wchar_t* command : {L"PUSH", L"undo", L"U", L"SXDQ", L"sxtz", L"SBLG", L"FGHZ", L"PUSH"}) {
        Push(rod, message, command);
    }
    EXPECT_EQ(kits[0].dispatched, 2);
    EXPECT_EQ(kits[1].dispatched, 2);
}

TEST_F(Repair, EveryWayOfAskingJoinsAnObjectAndEntersItOnce) {
    const std::function<void(AcDbObjectId)> ways[] = {
        [](AcDbObjectId id) { TDbInterfacesObj::UpdateRecInterface({id}); },
        [](AcDbObjectId id) { TToolKitBase().SetInterfaceRelation(id.database(), TAcDbObjectPtr<Rod>(id).get()); },
        [](AcDbObjectId id) {
            const TAcDbObjectPtr<Rod> rod(id, AcDb::kForWrite);
            // Only the last port counts for the answer, and that one stays free.
            EXPECT_EQ(TMakeObjAssocManager().RepairInterfaceRelation(id.database(), rod.get()), 0);
        },
        [](AcDbObjectId id) {
            // Only the last number names the loose rod. The entries before it must be skipped
            // without ending the reading, and the variable is emptied afterwards.
            acedSetVar(L"USERS5", Format(L" ur:-3,99999999,x,%d, ", id.asOldId()));
            TDbInterfaceMsgWrite().WriteInterfaceMsg({});
            PipeBaseCommandEndedUser(L"OWN");
            EXPECT_EQ(SystemVariable<CString>(L"USERS5"), L"");
        },
    };
    for (const auto& repair : ways) {
        host.New();
        MakeSureDbHasAssocReactor(&host.Drawing());
        const AcDbObjectId fixed = AddRun(1)[0];
        // Added 500 clear of the fixed rod's end, so that adding it joins nothing. Its start is
        // then written directly onto that end, which leaves the joint for the repair to find.
        const AcDbObjectId loose = Add({1500, 0, 0}, {2000, 0, 0});
        TAcDbObjectPtr<Rod>(loose, AcDb::kForWrite)->ends[0] = {1000, 0, 0};
        repair(loose);

        TInterface port;
        EXPECT_EQ(PartnerOf(fixed, 1), loose);
        EXPECT_EQ(PartnerOf(loose, 0), fixed);
        EXPECT_TRUE(GetInterfacePtr()->PairFind({1000, 0, 0}, {1, 0, 0}, fixed, port));
        // Two rods with two ports each; an object entered twice would raise the number.
        EXPECT_EQ(GetInterfacePtr()->End(), 4);
    }
}

TEST_F(Repair, AnObjectOnTopOfAnotherIsNoticedBeforeItIsAdded) {
    AddRun(2);
    Rod rod;
    rod.ends[1] = {1000, 0, 0};
    EXPECT_TRUE(GetInterfacePtr()->HasSuperposition(&rod));
    // Now the rod covers both rods of the run but shares its two ends with neither, which does not
    // count as lying on top.
    rod.ends[1] = {2000, 0, 0};
    EXPECT_FALSE(GetInterfacePtr()->HasSuperposition(&rod));
}

TEST_F(MatchProperties, ARodHandsOnTheCurvesPickedAfterItButNotItself) {
    const Ids rods = AddRun(2);
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 500, 0), AcGePoint3d(1000, 500, 0));
    const AcDbObjectId lineId = host.Drawing().append(std::move(line));
    ASSERT_TRUE(edit::MatchProperties(rods[0], {rods[1], lineId, rods[0]}));
    EXPECT_EQ(Rod::copiedTo, Ids({rods[1], lineId}));

    // A source that is no connectable object copies nothing through the module.
    Rod::copiedTo.removeAll();
    ASSERT_TRUE(edit::MatchProperties(lineId, {rods[0]}));
    EXPECT_TRUE(Rod::copiedTo.isEmpty());
}

TEST_F(MatchProperties, OneObjectAtATimeTheFirstConnectableOneIsTheSource) {
    const Ids rods = AddRun(2);
    const AcDbObjectId lineId = host.Drawing().append(std::make_unique<AcDbLine>(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId point = host.Drawing().append(std::make_unique<AcDbPoint>(AcGePoint3d()));
    // One reactor serves all the calls because it remembers the source between them.
    TDbPipeMatchPropertiesReactor reactor;
    // A line cannot be the source; the rod after it can. Then curves take its properties, and a point does not.
    for (const AcDbObjectId id : {lineId, rods[0], rods[1], point, lineId}) reactor.ApplyMatchProperties(RTERROR, id);
    EXPECT_EQ(Rod::copiedTo, Ids({rods[1], lineId}));
}

using Copying = RodTest;

TEST_F(Copying, AnEntityWithoutAnImplementationOrASourceCopiesSafely) {
    const auto make = [](const wchar_t* name) {
        // The caller owns the created object; one of another kind would come back as null from the
        // cast.
        return std::unique_ptr<TDbInterfacesObj>(TDbInterfacesObj::cast(acrxFindAcRxClass(name)->create()));
    };
    for (const wchar_t* name :
         {L"TDbPipeBase", L"TDbFittingBase", L"TDbPartBase", L"TDbEquipmentBase", L"TDbHvacDuct", L"TDbHvacFitting",
          L"TDbHvacEquipment", L"TDbECabletry", L"TDbEFitting", L"TDbEEquipment"}) {
        SCOPED_TRACE(ToUtf8(name));
        const auto bare = make(name);
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->copyFrom(nullptr), Acad::eOk);
        const auto copy = make(name);
        EXPECT_EQ(copy->copyFrom(bare.get()), Acad::eOk);
        // The copy must agree on the port count even though neither object has an implementation
        // to ask.
        EXPECT_EQ(copy->GetInterfaceCount(), bare->GetInterfaceCount());
    }
    // A pipe that has no implementation yet takes the ends of the duct that it copies.
    const auto duct = make(L"TDbHvacDuct");
    duct->GetSpecialtyData()->SetAt(L"Start", AcGePoint3d(1, 2, 3));
    const auto pipe = make(L"TDbPipeBase");
    EXPECT_EQ(pipe->copyFrom(duct.get()), Acad::eOk);
    EXPECT_EQ(pipe->GetSpecialtyData()->Get(L"Start", AcGePoint3d()), AcGePoint3d(1, 2, 3));
}

}  // namespace
