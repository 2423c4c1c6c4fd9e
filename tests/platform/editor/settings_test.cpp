#include "cad/database/resbuf.h"
#include "cad/editor/editor.h"
#include "cad/editor/result_codes.h"
#include "cad/editor/system_variables.h"
#include "cad/editor/text_box.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"
#include "editor_fixture.h"

namespace {

using SettingsTest = EditorTest;

TEST_F(SettingsTest, VariablesKeepTheirTypes) {
    EXPECT_EQ(acedSetVar(L"ViewSize", 500), RTNORM);
    EXPECT_EQ(SystemVariable(L"VIEWSIZE", 0.0), 500);
    EXPECT_EQ(SystemVariable(L"VIEWSIZE", -1), -1);
    EXPECT_EQ(acedSetVar(L"PICKBOX", 2.5), RTERROR);
    EXPECT_EQ(acedSetVar(L"NOSUCH", 1), RTERROR);
    EXPECT_EQ(acedSetVar(L"CMDNAMES", L"MOVE"), RTERROR);
    EXPECT_EQ(acedSetVar(L"VIEWDIR", AcGePoint3d()), RTERROR);
    EXPECT_EQ(acedSetVar(L"users5", L"ur:1"), RTNORM);
    EXPECT_EQ(SystemVariable<CString>(L"USERS5"), L"ur:1");
}

TEST_F(SettingsTest, TheViewStaysPutWhileTheUcsChanges) {
    AcDbViewTableRecord view = acedGetCurrentView();
    view.centerPoint = {30, 40};
    view.height = 100;
    view.width = 3200;
    ASSERT_EQ(acedSetCurrentView(view), Acad::eOk);
    EXPECT_EQ(SystemVariable(L"VIEWSIZE", 0.0), 2000);

    ASSERT_EQ(acedSetCurrentUCS({10, 0, 0}, {0, 2, 0}, {0, 1, 1}), Acad::eOk);
    EXPECT_THAT(SystemVariable<AcGePoint3d>(L"VIEWCTR"), IsAt(40, 0, 20));
    EXPECT_THAT(SystemVariable<AcGeVector3d>(L"VIEWDIR"), IsAt(0, 1, 0));
    EXPECT_THAT(acedTrans({1, 2, 3}, CoordinateSystem::User(), CoordinateSystem::World()), IsAt(13, 1, 2));
    EXPECT_THAT(acedTrans({1, 2, 3}, CoordinateSystem::User(), CoordinateSystem::Object({0, 0, -1}), true),
                IsAt(-3, 1, -2));

    ASSERT_EQ(acedCommandS({L"UCS", L"S", L"Kept"}), RTNORM);
    ASSERT_EQ(acedCommandS({L"UCS", L""}), RTNORM);
    EXPECT_THAT(SystemVariable<AcGePoint3d>(L"VIEWCTR"), IsAt(30, 40, 0));
    ASSERT_EQ(acedCommandS({L"UCS", L"R", L"Kept"}), RTNORM);
    EXPECT_THAT(Drawing().ucsydir(), IsAt(0, 0, 1));
    EXPECT_EQ(acedCommandS({L"UCS", L"D", L"Kept"}), RTNORM);
    EXPECT_EQ(acedCommandS({L"UCS", L"R", L"Kept"}), RTERROR);

    // An undo mark is counted; an undo of any other kind is not run this way.
    EXPECT_EQ(acedCommandS({L".UNDO", L"mark"}), RTNORM);
    EXPECT_EQ(acedCommandS({L"_UNDO", L"BACK"}), RTERROR);
    EXPECT_EQ(acedCommandS({L".", L"MARK"}), RTERROR);
    EXPECT_EQ(UndoMarkCount(), 1);
}

TEST(TextBox, MeasuresTheTextThatAListDescribes) {
    AcGePoint3d lowerLeft(9, 9, 9);
    AcGePoint3d upperRight;
    // A, B, the diameter sign and 1, each 0.6 of the height 2.5, stretched twice: 4 × 1.5 × 2.
    const ResbufPtr text = MakeResbufChain({{RTDXF0, L"TEXT"}, {1, L"AB%%C1"}, {7, L"Standard"}, {40, 2.5}, {41, 2.0}});
    ASSERT_EQ(acedTextBox(text.get(), lowerLeft, upperRight), RTNORM);
    EXPECT_THAT(lowerLeft, IsAt(0, 0, 0));
    EXPECT_THAT(upperRight, IsAt(12, 2.5, 0));
    // A Chinese character advances by the height.
    const ResbufPtr chinese = MakeResbufChain({{RTDXF0, L"TEXT"}, {1, L"中文"}, {40, 3.0}});
    ASSERT_EQ(acedTextBox(chinese.get(), lowerLeft, upperRight), RTNORM);
    EXPECT_THAT(upperRight, IsAt(6, 3, 0));

    const ResbufPtr line = MakeResbufChain({{RTDXF0, L"LINE"}, {1, L"AB"}, {40, 2.5}});
    const ResbufPtr flat = MakeResbufChain({{RTDXF0, L"TEXT"}, {1, L"AB"}});
    EXPECT_EQ(acedTextBox(line.get(), lowerLeft, upperRight), RTERROR);
    EXPECT_EQ(acedTextBox(flat.get(), lowerLeft, upperRight), RTERROR);
    EXPECT_THAT(upperRight, IsAt(6, 3, 0));
}

TEST_F(SettingsTest, TheTranscriptKeepsItsOrder) {
    acedSetStatusBarProgressMeter(L"处理中", 0, 2);
    acutPrintf(L"%d %s", 3, L"个");
    acDocManager()->sendStringToExecute(curDoc(), L"REGEN\n");
    acedRestoreStatusBar();
    acedRestoreStatusBar();
    acedAlert(L"!");
    using Entry = TranscriptEntry;
    const std::vector<Entry> expected = {{Entry::kMeterStarted, L"处理中"},
                                         {Entry::kPrinted, L"3 个"},
                                         {Entry::kPosted, L"REGEN\n"},
                                         {Entry::kMeterEnded, L"处理中"},
                                         {Entry::kAlert, L"!"}};
    EXPECT_EQ(TakeTranscript(), expected);
    EXPECT_TRUE(TakeTranscript().empty());
}

TEST(Host, EachStartsAfresh) {
    for (int run = 0; run < 2; ++run) {
        Host host;
        EXPECT_FALSE(host.LoadModule(L"missing.arx"));
        EXPECT_EQ(acdbActiveDatabaseArray().length(), 1);
        EXPECT_THAT(SystemVariable<AcGePoint3d>(L"SCREENSIZE"), IsAt(1600, 1000, 0));
        EXPECT_EQ(SystemVariable(L"VIEWSIZE", 0.0), 10000);
        EXPECT_THAT(SystemVariable<AcGeVector3d>(L"VIEWDIR"), IsAt(0, 0, 1));
        acedSetVar(L"ViewSize", 500);
        EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-6);
        EXPECT_TRUE(TakeTranscript().empty());
        acedSetVar(L"SCREENSIZE", AcGePoint3d(8, 6, 0));
        AcGeContext::gTol.setEqualPoint(1);
        acedPrompt(L"left over");
    }
    EXPECT_EQ(curDoc(), nullptr);
    EXPECT_EQ(edit::Undo().status, Acad::eNoDatabase);
}

}  // namespace
