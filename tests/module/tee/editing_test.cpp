// How a tee is checked, joined, followed, turned and edited.
#include "connection/message_writer.h"
#include "connection/messages.h"
#include "support/duct_flange.h"
#include "system/module_loader.h"
#include "tee_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(TeeTest, TheCommandModuleCorrectsThePorts) {
    AddJoinedTee();
    const StandInAnswer answer("correct");
    EXPECT_EQ(Validate("tee"), 1);
    // It moves each port 10 out and 5 along the normal, −Z. The start is taken as it comes back; the end and the
    // branch keep to their own lines.
    EXPECT_THAT(Point("tee", L"Pt0"), IsAt(-10, 0, -5));
    EXPECT_THAT(Point("tee", L"Pt2"), IsAt(1210, 0, 0));
    EXPECT_THAT(Point("tee", L"Pt3"), IsAt(600, 710, 0));
    // The connection record follows the ports.
    const JsonView record = Ask("", "record");
    bool endMoved = false;
    for (const JsonView& entry : record.Items()) {
        if (entry["owner"].Text() == "tee" && entry["at"].Point().isEqualTo({1210, 0, 0})) endMoved = true;
    }
    EXPECT_TRUE(endMoved);
}

TEST_F(TeeTest, WithoutAnAnswerThePortsStay) {
    AddTee("tee");
    const TDbXDataMap before = Map("tee");
    {
        const StandInAnswer answer("refuse");
        EXPECT_EQ(Validate("tee"), 0);
    }
    {
        const StandInAnswer answer("throw");
        const JsonView step = Do(R"({"do": "validate", "of": "tee"})");
        EXPECT_EQ(step["result"].Int(), 0);
        EXPECT_THAT(step["printed"].Text(), HasSubstr("风管三通数据有误"));
    }
    {
        const ScopedModuleFolder nowhere(TempPath("no-modules"));
        EXPECT_EQ(Validate("tee"), 0);
    }
    for (const wchar_t* key : {L"Pt0", L"Pt2", L"Pt3"}) {
        EXPECT_THAT(Map("tee").Get(key, AcGePoint3d()), IsAt(before.Get(key, AcGePoint3d())));
    }
}

TEST_F(TeeTest, ARoundSocketWhoseBranchReachesPastTheStartMovesItsStartOut) {
    // The branch leans back so far that its wall meets the main wall behind the start port.
    AddTee("tee", R"("I0": 1, "I4": 4, "R5": 300.0, "R7": 300.0, "R9": 300.0, "Pt3": [-600, 700, 0],
                    "Vt2": [-0.7071067811865476, 0.7071067811865476, 0])");
    EXPECT_EQ(Validate("tee"), 1);
    // Branch wall A runs from (−600, 700) − 150·(0.7071, 0.7071) along (−1, 1) and meets the main wall y = 150 at
    // x = −262.132, that far behind B0 = (0, 150): the start moves out by that and 50 more.
    EXPECT_THAT(Point("tee", L"Pt0"), IsAt(-312.132, 0, 0, 1e-3));

    // Upright, the branch wall meets the main wall inside the tee, and the start stays, though a reducing main wall
    // does not run quite along the axis.
    AddTee("upright", R"("I0": 1, "I4": 4, "R5": 300.0, "R7": 250.0, "R9": 300.0)");
    EXPECT_EQ(Validate("upright"), 1);
    EXPECT_THAT(Point("upright", L"Pt0"), IsAt(0, 0, 0));
}

TEST_F(TeeTest, DuctsJoinAtThePortsTheyMeet) {
    AddJoinedTee();
    EXPECT_THAT(Joined("tee"), ElementsAre("start", "end", "branch"));
    // The branch reports its own height only as a socket.
    EXPECT_EQ(Ports("tee")[2].height, 300);
    Do(R"({"do": "put", "of": "tee", "map": {"R10": 200.0, "I4": 4}})");
    EXPECT_EQ(Ports("tee")[2].height, 200);
}

TEST_F(TeeTest, NeighboursFollowTheTeeAndTheTeeFollowsThem) {
    AddJoinedTee();
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
          {"do": "move", "of": "tee", "by": [0, 40, 0]})");
    EXPECT_THAT(Ports("branch")[0].at, IsAt(600, 740, 0));
    EXPECT_THAT(Joined("tee"), ElementsAre("start", "end", "branch"));

    // A message that has the tee follow, sent twice: the second finds it moved already.
    TInterfaceModifyMsg push;
    push.SetMoveGripOffset({10, 0, 0});
    push.SetGripPosition(TDb::kStartGrip);
    TInterfaceModifyMsgs answers;
    const auto message = push.AddressedTo(Id("tee"), {0, 40, 0});
    {
        auto tee = Open<TDbHvacFitting>("tee", AcDb::kForWrite);
        EXPECT_EQ(tee->NotifyInterfaceToModify(message, answers), 1);
        EXPECT_EQ(answers.length(), 3);
        EXPECT_EQ(tee->NotifyInterfaceToModify(message, answers), 0);
    }
    EXPECT_THAT(Point("tee", L"Pt3"), IsAt(610, 740, 0));
}

TEST_F(TeeTest, AResizedBranchDuctResizesTheBranch) {
    for (const auto& [style, heightKey] : {std::pair{1, L"R3"}, {4, L"R10"}}) {
        Restart();
        AddJoinedTee(Fill(R"("I4": $1)", style));
        TInterfaceModifyMsg resize;
        resize.SetSize(400, 250);
        resize.SetSizeDir({1, 0, 0}, {0, 0, 1});
        auto tee = Open<TDbHvacFitting>("tee", AcDb::kForWrite);
        TInterfaceModifyMsgs answers;
        tee->NotifyInterfaceToModify(resize.AddressedTo(Id("tee"), {600, 700, 0}), answers);
        tee.close();
        EXPECT_EQ(Real("tee", L"R9"), 400) << "style " << style;
        EXPECT_EQ(Real("tee", heightKey), 250) << "style " << style;
    }
}

TEST_F(TeeTest, AResizedPortThatMovesTakesItsRecordEntryAlong) {
    AddJoinedTee();
    // The end duct's end grew 50 longer as it was resized: the tee's end port follows to (1250, 0, 0).
    TInterfaceModifyMsg resize;
    resize.SetMoveGripOffset({50, 0, 0});
    resize.SetSize(500, 300);
    resize.SetSizeDir({0, 1, 0}, {0, 0, 1});
    auto tee = Open<TDbHvacFitting>("tee", AcDb::kForWrite);
    TInterfaceModifyMsgs answers;
    tee->NotifyInterfaceToModify(resize.AddressedTo(Id("tee"), {1200, 0, 0}), answers);
    tee.close();
    EXPECT_THAT(Point("tee", L"Pt2"), IsAt(1250, 0, 0));
    int atOld = 0, atNew = 0;
    for (const JsonView& entry : Ask("", "record").Items()) {
        if (entry["owner"].Text() != "tee") continue;
        atOld += entry["at"].Point().isEqualTo({1200, 0, 0});
        atNew += entry["at"].Point().isEqualTo({1250, 0, 0});
    }
    EXPECT_EQ(atOld, 0);
    EXPECT_EQ(atNew, 1);
}

TEST_F(TeeTest, ATurnOrMirrorCarriesTheWholeShape) {
    AddTee("tee");
    Do(R"({"do": "mirror", "of": "tee", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Map("tee").Get(L"Vt0", AcGeVector3d()), IsAt(1, 0, 0));
    EXPECT_THAT(Point("tee", L"Pt3"), IsAt(-600, 700, 0));
    EXPECT_EQ(Real("tee", L"R9"), 300);

    Do(R"({"do": "scale", "of": "tee", "about": [0, 0, 0], "factor": 2})");
    EXPECT_EQ(Real("tee", L"R5"), 1000);
    EXPECT_EQ(Real("tee", L"R3"), 600);
    // Sizes that were absent stay absent.
    EXPECT_FALSE(Map("tee").Has(L"R8"));
    EXPECT_FALSE(Map("tee").Has(L"R10"));
}

TEST_F(TeeTest, GripsStandAtThePortsAndOutsideThem) {
    AddTee("tee");
    const JsonView grips = Ask("tee", "grips");
    ASSERT_EQ(grips.size(), 7u);
    EXPECT_THAT(grips[3]["at"].Point(), IsAt(-100, 0, 0));
    EXPECT_THAT(grips[6]["at"].Point(), IsAt(600, 0, 0));
    EXPECT_EQ(grips[6]["position"].Int(), 43);

    // Tilted, a tee has only its port grips, and each still stands for its own port.
    AddTee("tilted", R"("Vt2": [0, 0.7071067811865476, 0.7071067811865476], "Pt3": [600, 700, 700])");
    const JsonView tilted = Ask("tilted", "grips");
    ASSERT_EQ(tilted.size(), 3u);
    EXPECT_EQ(tilted[1]["position"].Int(), TDb::kEndGrip);
    EXPECT_EQ(tilted[2]["position"].Int(), TDb::kFittingPortGrip);

    // So the drag of its end grip hands over an edit of the end port: were the grip taken as the start's, the
    // message would name "Pt0" and the start port would move by the drag of the end.
    TInterfaceModifyMsgs written;
    {
        auto tee = Open<TDbHvacFitting>("tilted", AcDb::kForWrite);
        AcDbIntArray endGrip;
        endGrip.append(1);
        EXPECT_EQ(tee->subMoveGripPointsAt(endGrip, {50, 0, 0}), Acad::eOk);
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    }
    ASSERT_EQ(written.length(), 1);
    EXPECT_THAT(written[0].GetMsgPoint(), IsAt(1200, 0, 0));
    EXPECT_EQ(written[0].GetGripPosition(), TDb::kEndGrip);
    EXPECT_THAT(Point("tilted", L"Pt0"), IsAt(0, 0, 0));
}

TEST_F(TeeTest, ARoundVEndOnHasOneGripToDrawOnFromItsBranch) {
    // Upright, lying across the UCS Z axis on its start port.
    AddTee("v", R"("I0": 1, "I4": 6, "Pt3": [600, 0, 700], "Vt2": [0, 0, 1])");
    const JsonView grips = Ask("v", "grips");
    ASSERT_EQ(grips.size(), 4u);
    EXPECT_THAT(grips[3]["at"].Point(), IsAt(600, 0, 800));
    EXPECT_EQ(grips[3]["position"].Int(), 42);
}

TEST_F(TeeTest, DraggingAPortHandsTheEditOver) {
    AddTee("tee");
    EXPECT_THAT(Do(R"({"do": "grip", "of": "tee", "index": 1, "by": [50, 0, 0]})")["posted"],
                JsonNear(R"(["\u001b", "znyd\n"])"));
    EXPECT_THAT(Point("tee", L"Pt2"), IsAt(1200, 0, 0));
    // Two port grips together move the tee.
    Do(R"({"do": "grip", "of": "tee", "index": [0, 1], "by": [0, 30, 0]})");
    EXPECT_THAT(Point("tee", L"Pt3"), IsAt(600, 730, 0));
}

TEST_F(TeeTest, ThePaletteRefusesStylesThatNeedTheEditingDialog) {
    AddTee("tee");
    const JsonView refused = Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 6})");
    EXPECT_THAT(refused["printed"].Text(), HasSubstr("不允许直接修改为该样式"));
    EXPECT_EQ(Map("tee").Get(L"I4", 0), 1);

    Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 2})");
    EXPECT_EQ(Map("tee").Get(L"I4", 0), 2);
    EXPECT_EQ(Real("tee", L"R21"), 1.0);

    AddTee("round", R"("I0": 1)");
    Do(R"({"do": "palette", "of": "round", "key": "I4", "value": 4})");
    EXPECT_EQ(Map("round").Get(L"I4", 0), 1);
    Do(R"({"do": "palette", "of": "round", "key": "I4", "value": 5})");
    EXPECT_EQ(Map("round").Get(L"I4", 0), 5);
}

TEST_F(TeeTest, ThePaletteShowsTheHeightsThatTheStyleHas) {
    AddTee("tee");
    // The branch height is a socket's; the end height only an inserted style's.
    EXPECT_THAT(Ask("tee", "palette", R"("key": "R10")")["flags"], JsonNear("[0, 0]"));
    EXPECT_EQ(AskResult("tee", "palette", R"("key": "R8")"), 0);
    AddTee("socket", R"("I4": 8)");
    EXPECT_THAT(Ask("socket", "palette", R"("key": "R10")")["flags"], JsonNear("[1, 1]"));
    // Without an end height of its own, it shows the main run's.
    EXPECT_EQ(Ask("socket", "palette", R"("key": "R8")")["value"].Real(), 300);
}

TEST_F(TeeTest, AStyleChangeTakesTheNeighboursAlong) {
    AddJoinedTee();
    const StandInAnswer answer("correct");
    Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 7})");
    // The command module moved the end port 10 out: the duct there went along.
    EXPECT_THAT(Ports("end")[0].at, IsAt(1210, 0, 0));
    EXPECT_THAT(Joined("tee"), ElementsAre("start", "end", "branch"));
}

TEST_F(TeeTest, TheDescriptionsNameTheTee) {
    AddTee("tee", R"("R5": 299.6, "R0": 50.0)");
    const std::string xml = Ask("tee", "xml", R"("matrix": [1, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<Start_point name="起点位置">100.000000,0.000000,0.000000</Start_point>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Start_direction name="起点方向">-1.000000,0.000000,0.000000</Start_direction>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Width_Start name="起始端宽度">300</Width_Start>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<PlusEdge name="咬口法兰翻边余量">50.0</PlusEdge>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<HasValve name="调节阀" comment="是否有调节阀: 1/是, 0/不是">0</HasValve>)"));

    const std::string list = Ask("tee", "list").Text();
    EXPECT_THAT(list, HasSubstr("暖通：三通"));
    EXPECT_THAT(list, HasSubstr("支 管，X=600.0000"));
    EXPECT_THAT(list, testing::Not(HasSubstr("末端厚度")));
}

}  // namespace

namespace {

using FlangedTeeTest = TeeTest;

TEST_F(FlangedTeeTest, AStyleChangeFitsTheBranchFlangeToTheMainPorts) {
    AddTee("tee");
    AddDuct("start", {-1000, 0, 0}, {0, 0, 0});
    AddDuct("end", {1200, 0, 0}, {2200, 0, 0});
    AddDuctFlange(*this, "flange", {600, 700, 0}, {0, 1, 0}, 300);
    AddDuct("branch", {600, 750, 0}, {600, 1700, 0}, 300);
    Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 2})");
    // A copy of the branch's flange at each main port, and the ducts drawn back by its thickness.
    EXPECT_EQ(CountOf("TDbHvacFitting"), 4);
    EXPECT_THAT(Ports("start")[1].at, IsAt(-50, 0, 0));
    EXPECT_THAT(Ports("end")[0].at, IsAt(1250, 0, 0));

    // The inserted styles have none on the main run: the ducts close the gaps again.
    Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 8})");
    EXPECT_EQ(CountOf("TDbHvacFitting"), 2);
    EXPECT_THAT(Ports("start")[1].at, IsAt(0, 0, 0));
    EXPECT_THAT(Ports("end")[0].at, IsAt(1200, 0, 0));
}

}  // namespace
