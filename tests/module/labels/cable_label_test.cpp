// Tray labels in a drawing: their rows come from the labelled trays and the content file, and they are edited by
// their grips and survive files.
#include <boost/crc.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "annotation/cable_label/cable_label.h"
#include "annotation/grid_label/grid_label.h"
#include "annotation/relation_label/equ_relative_dim.h"
#include "cad/database/match_properties.h"
#include "cad/database/memory_filer.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/command.h"
#include "cad/editor/view.h"
#include "support/console_test.h"

namespace {

class CableLabelTest : public ConsoleTest {
protected:
    /// A run 6000 long at 3000, and a label on it whose fields are separated by "/".
    void AddTrayAndLabel(std::string_view more = {}) {
        Do(R"({"do": "add", "as": "t", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0,
               "Style": 0, "Type": "GQ1", "No": "T1"}}
              {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t"],
               "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [3500, 1800, 3000], "VtDir": [1, 0, 0],
                              "TextHeight": 3.0, "LableFds": "/", "LableStyle": 1 $1 $2}})",
           more.empty() ? "" : ",", more);
    }

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const JsonView& text : AskPrimitives("c", "draw2d", "text")) rows.push_back(text["text"].Text());
        return rows;
    }

    /// The lines of the drawing saved as DXF, and the first of them from `from` that holds group `code` (with `value`
    /// where one is given), or their number.
    std::vector<std::string> SavedLines() {
        const std::string path = TempPath("label.dxf");
        Do(R"({"do": "save", "path": "$1"})", path);
        std::vector<std::string> lines;
        std::ifstream file(path, std::ios::binary);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    static std::size_t GroupAt(const std::vector<std::string>& lines, std::size_t from, std::string_view code,
                               std::string_view value = {}) {
        for (std::size_t at = from; at + 1 < lines.size(); at += 2) {
            if (lines[at].substr(lines[at].find_first_not_of(' ')) == code && (value.empty() || lines[at + 1] == value))
                return at;
        }
        return lines.size();
    }
    /// Opens `lines` as a DXF file.
    JsonView OpenLines(const std::vector<std::string>& lines) {
        WriteLines(lines);
        Do(R"({"do": "new"})");
        return Do(R"({"do": "open", "path": "$1"})", TempPath("cut.dxf"));
    }
    /// The warnings of opening the damaged lines, which leave the label out: only the tray is kept.
    std::vector<std::string> LeftOut(const std::vector<std::string>& lines) {
        const JsonView opened = OpenLines(lines);
        EXPECT_EQ(Ask("", "objects").Items().size(), 1u);
        std::vector<std::string> warnings;
        if (opened.Has("warnings")) {
            for (const JsonView& warning : opened["warnings"].Items()) warnings.push_back(warning.Text());
        }
        return warnings;
    }
    void WriteLines(const std::vector<std::string>& lines) {
        std::ofstream damaged(TempPath("cut.dxf"), std::ios::binary);
        for (const std::string& line : lines) damaged << line << "\n";
    }

    void WriteContentFile(const std::string& bytes) {
        const std::string folder = TempPath("content/");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "LableSet.dat", std::ios::binary) << bytes;
        Do(R"({"do": "set", "tempFolder": "$1"})", folder);
    }
};

TEST_F(CableLabelTest, RowsShowTheFieldsOfTheContentFile) {
    // Without the file: model, length and height.
    AddTrayAndLabel();
    EXPECT_THAT(Rows(), testing::ElementsAre("GQ1/L=6.0m/H=3.0m"));

    // Its first line names the run's fields, here after a byte-order mark and with CR LF line ends.
    const struct {
        std::string file;
        std::vector<std::string> rows;
    } kCases[] = {
        {"\xEF\xBB\xBF编号$1@型号$0@长度$1@敷设高度$1@规格$1\r\n弯通$1\r\n", {"T1/L=6.0m/H=3.0m/300*100"}},
        {"类型$1@系统分类$0\n", {"MR"}},
        // Too short, or too large to be a content file: the row has no fields.
        {"", {}},
        {std::string(100000, 'x'), {}},
        {"\xFF\xFE$$@@@1$", {}},
    };
    for (const auto& row : kCases) {
        Restart();
        WriteContentFile(row.file);
        AddTrayAndLabel();
        EXPECT_EQ(Rows(), row.rows) << row.file.substr(0, 40);
    }
}

TEST_F(CableLabelTest, TheSystemClassIsTheKeyOfTheTraysSystem) {
    // The system's name tells its class; each class shows its key, E, D, F or T unless the label sets its own.
    const struct {
        const char* system;
        const char* setter;
        const char* standard;
    } kCases[] = {{"强电桥架", "SysKeyForce", "E"},
                  {"弱电", "SysKeyWeak", "D"},
                  {"消防桥架", "SysKeyFire", "F"},
                  {"照明", "SysKeyOther", "T"}};
    for (const auto& [system, setter, standard] : kCases) {
        Restart();
        WriteContentFile("编号$1@系统分类$1\n");
        AddTrayAndLabel();
        Do(R"({"do": "put", "of": "t", "map": {"Cabletray_Layer": "$1"}})", system);
        EXPECT_THAT(Rows(), testing::ElementsAre(Fill("T1/$1", standard))) << system;
        Do(R"({"do": "put", "of": "c", "properties": {"$1": "K"}})", setter);
        EXPECT_THAT(Rows(), testing::ElementsAre("T1/K")) << system;
    }
}

TEST_F(CableLabelTest, AnObjectOfAnotherKindTakesTheDefaultFieldsWithoutAContentFile) {
    // Model (empty, so left out), size (empty, as the object is no tray) and height; with a file, no line is its.
    const auto labelOnALine = [&] {
        Do(R"({"do": "add", "as": "t", "primitive": {"type": "line", "points": [[0, 0, 0], [1000, 0, 0]]}}
              {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t"],
               "properties": {"StartPt": [500, 0, 0], "TurnPt": [800, 900, 0], "TextHeight": 3.0, "LableFds": "/"}})");
    };
    labelOnALine();
    EXPECT_THAT(Rows(), testing::ElementsAre("/H=0.0m"));
    Restart();
    WriteContentFile("编号$1@型号$1\n");
    labelOnALine();
    EXPECT_THAT(Rows(), testing::ElementsAre());
}

TEST_F(CableLabelTest, TheRowStepAndTheLineFollowTheText) {
    AddTrayAndLabel(R"("LableStyle": 0, "DataValidPrecision": 2)");
    // At print scale 100 the text is 300 high; the row sits half a height along the line and, in its framed cell,
    // 300 · (1.5 · 1.2 − 1) / 2 = 120 above the line.
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]["text"].Text(), "GQ1/L=6.00m/H=3.00m");
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3650, 1920, 3000));
}

TEST_F(CableLabelTest, ItsLinesAndTextsTakeTheirOwnColoursAndTheRowsTheirOwnStep) {
    // A row factor of 2: the text stands 300 · (1.5 · 2 − 1) / 2 = 300 above the line in its framed cell.
    AddTrayAndLabel(R"("LableStyle": 0, "TextRowDisFact": 2.0, "LableLineColor": 1, "LableTextColor": 2)");
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3650, 2100, 3000));
    EXPECT_EQ(texts[0]["color"].Int(), 2);
    for (const JsonView& line : AskPrimitives("c", "draw2d", "polyline")) EXPECT_EQ(line["color"].Int(), 1);
}

TEST_F(CableLabelTest, TheStartSymbolIsADotOrATickAcrossTheLeader) {
    // The dot: two half circles 0.2 × 100 either side of the start point, drawn 100 wide.
    AddTrayAndLabel();
    const std::vector<JsonView> dots = AskPrimitives("c", "draw2d", "polyline");
    ASSERT_FALSE(dots.empty());
    EXPECT_THAT(PointsIn(dots[0]["points"]), testing::ElementsAre(IsAt(3020, 0, 3000), IsAt(2980, 0, 3000)));
    EXPECT_DOUBLE_EQ(dots[0]["width"].Real(), 100);
    // The tick, 1 × 100 long, is the X axis turned by −45° when the turn point lies up and to the right of the start
    // point (or down and to the left), and by +45° otherwise: it crosses the leader.
    const double half = 50 / std::sqrt(2.0);
    const struct {
        const char* turn;
        double rise;
    } kCases[] = {{"[3500, 1800, 3000]", -half}, {"[2500, 1800, 3000]", half}, {"[2500, -1800, 3000]", -half}};
    for (const auto& [turn, rise] : kCases) {
        Restart();
        AddTrayAndLabel(Fill(R"("LableStartStyle": 1, "TurnPt": $1)", turn));
        const std::vector<JsonView> ticks = AskPrimitives("c", "draw2d", "line");
        ASSERT_EQ(ticks.size(), 1u) << turn;
        EXPECT_THAT(PointsIn(ticks[0]["points"]),
                    testing::ElementsAre(IsAt(3000 + half, rise, 3000), IsAt(3000 - half, -rise, 3000)))
            << turn;
    }
}

TEST_F(CableLabelTest, AFramedTableBelowALeftwardLineStartsInTheCellBelowIt) {
    Do(R"({"do": "add", "as": "t", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0, "Type": "GQ1"}}
          {"do": "add", "as": "t2", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 1000, 3000], "End": [6000, 1000, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0, "Type": "GQ2"}}
          {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t", "t2"],
           "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [2500, -1800, 3000], "VtDir": [-1, 0, 0],
                          "TextHeight": 3.0, "LableFds": "/", "LableStyle": 0}})");
    // Rows of 17 characters: the line is hypot(17 × 180, 300) + 300 long and runs left from the turn point to x0.
    // Below the start point the rows stack downwards 540 apart; the first sits in the cell below the line, half a
    // text height in from the line's far end and 120 above the cell's lower side; texts read left to right.
    const double x0 = 2500 - (std::hypot(17 * 180.0, 300.0) + 300);
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"].Text(), "GQ1/L=6.0m/H=3.0m");
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(x0 + 150, -1800 - 540 + 120, 3000));
    EXPECT_THAT(texts[1]["at"].Point(), IsAt(x0 + 150, -1800 - 2 * 540 + 120, 3000));
    EXPECT_NEAR(texts[0]["rotation"].Real(), 0, 1e-9);
    // The leader, then three lines along the table joined at the turn end, and the far side closed.
    const std::vector<JsonView> lines = AskPrimitives("c", "draw2d", "polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(PointsIn(lines[1]["points"]),
                testing::ElementsAre(IsAt(3000, 0, 3000), IsAt(2500, -1800, 3000), IsAt(x0, -1800, 3000),
                                     IsAt(2500, -1800, 3000), IsAt(2500, -2340, 3000), IsAt(x0, -2340, 3000),
                                     IsAt(2500, -2340, 3000), IsAt(2500, -2880, 3000), IsAt(x0, -2880, 3000),
                                     IsAt(x0, -1800, 3000)));
}

TEST_F(CableLabelTest, ATwoLineRowSplitsAtTheLastSeparator) {
    AddTrayAndLabel(R"("LableStyle": 2, "LableFds": "//")");
    // The head above the line, the tail a line step, 1.5 × 300, below it and shifted by half the difference of their
    // lengths. A length is the text box's diagonal and a text height: 12 characters of 180 by 300 for the head, 6 for
    // the tail.
    const auto length = [](int characters) { return std::hypot(characters * 180.0, 300.0) + 300; };
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"].Text(), "GQ1//L=6.0m/");
    EXPECT_EQ(texts[1]["text"].Text(), "H=3.0m");
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3650, 1875, 3000));
    EXPECT_THAT(texts[1]["at"].Point(), IsAt(3650 + (length(12) - length(6)) / 2, 1875 - 450, 3000));
    // The text line is as long as the head without the separator of two characters before the tail.
    EXPECT_THAT(AskPoints("c", "grips")[2], IsAt(3500 + length(11), 1800, 3000));
}

TEST_F(CableLabelTest, GripsMoveTheLeaderAndTheLine) {
    AddTrayAndLabel();
    // Dragging the turn point past the start point makes the line point left.
    Do(R"({"do": "grip", "of": "c", "index": 1, "by": [-1000, 0, 0]})");
    EXPECT_THAT(Open<TDbCableDim>("c")->GetVtDir(), IsAt(-1, 0, 0));
    // Dragging the line's end along it by 500 lengthens it by 5 on paper; across it, nothing changes.
    const double before = AskPoints("c", "grips")[2].distanceTo(AskPoints("c", "grips")[1]);
    Do(R"({"do": "grip", "of": "c", "index": 2, "by": [-500, 300, 0]})");
    EXPECT_NEAR(AskPoints("c", "grips")[2].distanceTo(AskPoints("c", "grips")[1]), before + 500, 1e-6);
    // Only x and y count, and only one grip at a time that the label has.
    Do(R"({"do": "grip", "of": "c", "index": 0, "by": [0, 0, 5]})");
    EXPECT_THAT(AskPoints("c", "grips")[0], IsAt(3000, 0, 3000));
    Do(R"({"do": "grip", "of": "c", "index": [0, 1], "by": [100, 0, 0]})");
    EXPECT_THAT(AskPoints("c", "grips")[0], IsAt(3000, 0, 3000));
    const std::vector<AcGePoint3d> grips = AskPoints("c", "grips");
    EXPECT_EQ(Open<TDbCableDim>("c", AcDb::kForWrite)->moveGripPointsAt(AcDbIntArray{-1}, {100, 0, 0}), Acad::eOk);
    EXPECT_EQ(AskPoints("c", "grips"), grips);
}

TEST_F(CableLabelTest, AScaledLabelKeepsItsProportions) {
    AddTrayAndLabel(R"("LableStyle": 0)");
    const AcGePoint3d end = AskPoints("c", "grips")[2];
    Do(R"({"do": "scale", "of": "c", "about": [3500, 1800, 3000], "factor": 2})");
    // The text 600 high, the row twice as far above and along the turn point, the line twice as long.
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]["height"].Real(), 600);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3500 + 300, 1800 + 240, 3000));
    EXPECT_THAT(AskPoints("c", "grips")[2], IsAt(3500 + 2 * (end.x - 3500), 1800, 3000));
    EXPECT_THAT(Open<TDbCableDim>("c")->GetVtDir(), IsAt(1, 0, 0));
}

TEST_F(CableLabelTest, AMirroredLabelStillReadsFromLeftToRight) {
    AddTrayAndLabel(R"("DownLeadXData": [[3200, 900, 3000]])");
    Do(R"({"do": "mirror", "of": "c", "about": [3000, 0, 0], "normal": [1, 0, 0]})");
    // The turn point, the leader's vertex and the line are mirrored: the line, hypot(17 × 180, 300) + 300 long,
    // now runs left, and the row starts half a text height in from its far end, unturned.
    EXPECT_THAT(Open<TDbCableDim>("c")->GetVtDir(), IsAt(-1, 0, 0));
    const double x0 = 2500 - (std::hypot(17 * 180.0, 300.0) + 300);
    const std::vector<JsonView> lines = AskPrimitives("c", "draw2d", "polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(PointsIn(lines[1]["points"]), testing::ElementsAre(IsAt(3000, 0, 3000), IsAt(2800, 900, 3000),
                                                                   IsAt(2500, 1800, 3000), IsAt(x0, 1800, 3000)));
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(x0 + 150, 1875, 3000));
    EXPECT_NEAR(texts[0]["rotation"].Real(), 0, 1e-9);
}

TEST_F(CableLabelTest, ALabelSurvivesFilesWithItsRows) {
    for (const char* format : {"dxf", "drw"}) {
        Restart();
        AddTrayAndLabel(R"("DownLeadXData": [[3200, 900, 3000]], "CabSign": "W")");
        SaveAndOpen(format);
        EXPECT_THAT(Rows(), testing::ElementsAre("GQ1/L=6.0m/H=3.0m")) << format;
        EXPECT_EQ(Open<TDbCableDim>("c")->GetVersion(), TDbCableDim::kNewestVersion) << format;
        const std::vector<JsonView> leader = AskPrimitives("c", "draw2d", "polyline");
        ASSERT_EQ(leader.size(), 2u) << format;
        EXPECT_THAT(PointsIn(leader[1]["points"])[1], IsAt(3200, 900, 3000)) << format;
    }
}

// A record cut short before its level's marker keeps the label with its defaults there, and says so: also where a
// group that nothing reads stands in the level before, which holds no version and so is none of the label's fields.
// One cut just after the marker, or where another marker follows it at once, has the level's marker and not its
// version, and is kept as it came as any level of ours is: the warning names the record's end, or the marker in its
// place, and a save writes the record back so.
TEST_F(CableLabelTest, ALabelCutShortBeforeItsLevelKeepsItsDefaultsAndOneCutAtItIsKeptAsItCame) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    const std::size_t end = GroupAt(lines, record + 2, "0");
    ASSERT_LT(end, lines.size());
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1];
    const std::string missing = label + ": the level TDbCableDim is missing; its fields keep their defaults";
    const auto withoutVersion = [&](const std::string& where) {
        return label + ": its level TDbCableDim lacks its version (group 70) after its subclass marker, where " +
               where + "; it is kept as it came and written back so";
    };
    const auto unread = [&](const std::string& group, std::size_t line) {
        return label + ": 1 group that it does not read, from group " + group + " at line " + std::to_string(line) +
               ", is not kept";
    };
    const struct {
        std::size_t cut;
        std::vector<std::string> added;  ///< In the place of the lines cut.
        std::vector<std::string> warnings;
        bool isKeptAsItCame;
    } cases[] = {
        {marker, {}, {missing}, false},
        // From line marker + 1, and from marker + 3 after the label's marker.
        {marker, {" 77", "5"}, {unread("77 \"5\"", marker + 1), missing}, false},
        {marker + 2, {}, {withoutVersion("the record ends")}, true},
        {marker + 2,
         {"100", "TDbOther"},
         {withoutVersion("group 100 \"TDbOther\" at line " + std::to_string(marker + 3) + " stands")},
         true},
    };
    for (const auto& [cut, added, warnings, isKeptAsItCame] : cases) {
        SCOPED_TRACE(std::to_string(cut - marker) + " lines after the marker, " + std::to_string(added.size()) +
                     " added");
        std::vector<std::string> damaged(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(cut));
        damaged.insert(damaged.end(), added.begin(), added.end());
        damaged.insert(damaged.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        std::vector<std::string> said;
        for (const JsonView& warning : opened["warnings"].Items()) said.push_back(warning.Text());
        EXPECT_EQ(said, warnings);
        if (isKeptAsItCame) {
            const std::vector<std::string> saved = SavedLines();
            const std::size_t from = GroupAt(saved, 0, "0", "VYX_CABLEDIM");
            const auto kept = [](const std::vector<std::string>& text, std::size_t at) {
                const std::size_t next = std::min(GroupAt(text, at + 2, "0"), text.size());
                return std::vector<std::string>(text.begin() + static_cast<std::ptrdiff_t>(std::min(at, next)),
                                                text.begin() + static_cast<std::ptrdiff_t>(next));
            };
            EXPECT_EQ(kept(saved, from), kept(damaged, record));
            continue;
        }
        const auto read = Open<TDbCableDim>("c");
        EXPECT_EQ(read->GetTextHeight(), 0);
        EXPECT_EQ(read->GetStartPt(), AcGePoint3d::kOrigin);
    }
}

// A field of the level given twice, the text height and then the style of its lines, keeps the last, as a map's key
// given twice does, and names both with their lines and the field as the label does: the one added stands just after
// the field, two lines on.
TEST_F(CableLabelTest, ALabelsFieldGivenTwiceKeepsTheLastAndSaysSo) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1] + ": ";
    for (const auto& [code, value, what] : {std::tuple{"40", "5", "text height"}, {"73", "9", "style"}}) {
        SCOPED_TRACE(code);
        const std::size_t field = GroupAt(lines, marker, code);
        ASSERT_LT(field, lines.size());
        ASSERT_NE(lines[field + 1], value);
        std::vector<std::string> damaged = lines;
        damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(field + 2), {std::string(" ") + code, value});
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        ASSERT_EQ(opened["warnings"].Items().size(), 1u);
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + "its " + what + " (group " + code + ") is given twice, \"" + lines[field + 1] +
                      "\" at line " + std::to_string(field + 1) + " and \"" + value + "\" at line " +
                      std::to_string(field + 3) + "; the last is kept");
    }
    // The text height kept is the last.
    std::vector<std::string> damaged = lines;
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(GroupAt(lines, marker, "40") + 2), {" 40", "5"});
    OpenLines(damaged);
    EXPECT_EQ(Open<TDbCableDim>("c")->GetTextHeight(), 5);
}

// A field that the level lacks, its label type (group 1), the height of its texts or its cable sign, is named as the
// label names it, before the group that stands in its place, the next field that the label writes, or at the level's
// end, where the cable sign, the last, is written: every label writes each of them, so the one lost has a new label's
// value.
TEST_F(CableLabelTest, ALabelsFieldMissingFromItsLevelIsNamed) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1] + ": ";
    for (const auto& [code, what, next] :
         {std::tuple{"1", "label type", "2"}, {"40", "text height", "50"}, {"4", "cable sign", ""}}) {
        SCOPED_TRACE(code);
        const std::size_t field = GroupAt(lines, marker, code);
        ASSERT_LT(field, lines.size());
        std::vector<std::string> damaged = lines;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(field),
                      damaged.begin() + static_cast<std::ptrdiff_t>(field + 2));
        // The next field's code takes the lost field's place, from line field + 1; the cable sign ends the record.
        std::string place = " at the end of the level TDbCableDim";
        if (*next != '\0') {
            ASSERT_EQ(lines[field + 2].substr(lines[field + 2].find_first_not_of(' ')), next);
            place = std::string(" before group ") + next + " \"" + lines[field + 3] + "\" at line " +
                    std::to_string(field + 1);
        } else {
            ASSERT_EQ(lines[field + 2], "  0");
        }
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        ASSERT_EQ(opened["warnings"].Items().size(), 1u);
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + "its " + what + " (group " + code + ") is missing" + place + "; it has a new label's value");
    }
}

// Every label writes its start point, turn point and direction with their z: one that its level lacks is named with
// the point's x, y and line, as any point's lost z is, and is 0; the label's start and turn stand at the tray's height.
TEST_F(CableLabelTest, ALabelsPointThatLostItsZIsNamed) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1] + ": ";
    const auto zOf = [&](const std::string& code) {
        const auto read = Open<TDbCableDim>("c");
        return code == "10" ? read->GetStartPt().z : code == "11" ? read->GetTurnPt().z : read->GetVtDir().z;
    };
    for (const std::string code : {"10", "11", "12"}) {
        SCOPED_TRACE(code);
        const std::string z = std::to_string(std::stoi(code) + 20);
        const std::size_t field = GroupAt(lines, marker, code);
        ASSERT_LT(field + 5, lines.size());
        ASSERT_EQ(lines[field + 4], " " + z);
        std::vector<std::string> damaged = lines;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(field + 4),
                      damaged.begin() + static_cast<std::ptrdiff_t>(field + 6));
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        ASSERT_EQ(opened["warnings"].Items().size(), 1u);
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + "point " + code + " \"" + lines[field + 1] + "," + lines[field + 3] + "\" at line " +
                      std::to_string(field + 1) + " has no z (group " + z + "); it is 0 now");
        EXPECT_EQ(zOf(code), 0);
    }
    // Sound, the start and turn points stand above the plan.
    EXPECT_FALSE(OpenLines(lines).Has("warnings"));
    EXPECT_NE(zOf("10"), 0);
    EXPECT_NE(zOf("11"), 0);
}

// A label's level without its version, which tells what its fields are, cannot be read, as no level of ours can: a
// label of version 4 names its texts by their ids (group 331), which one read as the newest would drop. The label is
// kept as it came, and the warning names the group that stands in the version's place; a save writes the record back
// so, and the tray opens with it. With its version, a label of version 4 opens without a word.
TEST_F(CableLabelTest, ALabelsLevelWithoutItsVersionIsKeptAsItCame) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t version = GroupAt(lines, record, "100", "TDbCableDim") + 2;
    ASSERT_EQ(lines[version], " 70");
    ASSERT_EQ(lines[version + 2], " 40");
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1];
    // The label's reactor names its tray, which a label of version 4 names among its texts' ids too.
    std::vector<std::string> listed = lines;
    listed[version + 1] = "4";
    listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(GroupAt(lines, record + 2, "0")),
                  {"331", lines[GroupAt(lines, record, "330") + 1]});
    EXPECT_FALSE(OpenLines(listed).Has("warnings"));
    EXPECT_EQ(Open<TDbCableDim>("c")->GetVersion(), 4);
    for (const std::vector<std::string>& sound : {lines, listed}) {
        SCOPED_TRACE(sound[version + 1]);
        std::vector<std::string> damaged = sound;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(version),
                      damaged.begin() + static_cast<std::ptrdiff_t>(version + 2));
        // The text height's group takes the version's lines, from line version + 1.
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        ASSERT_EQ(opened["warnings"].Items().size(), 1u);
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label +
                      ": its level TDbCableDim lacks its version (group 70) after its subclass marker, where group "
                      "40 \"" +
                      lines[version + 3] + "\" at line " + std::to_string(version + 1) +
                      " stands; it is kept as it came and written back so");
        EXPECT_EQ(Ask("", "objects").Items().size(), 2u);  // The tray, and the label kept as it came.
        const std::vector<std::string> saved = SavedLines();
        const std::size_t from = GroupAt(saved, 0, "0", "VYX_CABLEDIM");
        const std::size_t end = GroupAt(damaged, record + 2, "0");
        ASSERT_LT(end, damaged.size());
        EXPECT_EQ(std::vector<std::string>(
                      saved.begin() + static_cast<std::ptrdiff_t>(std::min(from, saved.size())),
                      saved.begin() + static_cast<std::ptrdiff_t>(std::min(from + end - record, saved.size()))),
                  std::vector<std::string>(damaged.begin() + static_cast<std::ptrdiff_t>(record),
                                           damaged.begin() + static_cast<std::ptrdiff_t>(end)));
    }
}

// The label watches its tray, as its reactors' bracket in the head of its record says. That bracket holds only ids:
// one that lost its "}" ends at the last, its owner, which the head's first subclass marker follows. The label reads on
// as sound, named with the bracket and its line, and a save writes the bracket closed, as the sound file has it.
TEST_F(CableLabelTest, ALabelsReactorsBracketThatLostItsEndIsNamedAndReadAsClosed) {
    AddTrayAndLabel();
    const std::vector<std::string> rows = Rows();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t bracket = GroupAt(lines, record, "102", "{ACAD_REACTORS");
    const std::size_t closing = GroupAt(lines, bracket, "102", "}");
    ASSERT_LT(closing, GroupAt(lines, record, "100"));
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1];
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(closing),
                  damaged.begin() + static_cast<std::ptrdiff_t>(closing + 2));
    // The owner's group takes the closing bracket's lines.
    const JsonView opened = OpenLines(damaged);
    ASSERT_TRUE(opened.Has("warnings"));
    ASSERT_EQ(opened["warnings"].Items().size(), 1u);
    EXPECT_EQ(opened["warnings"].Items()[0].Text(),
              label + ": its bracket 102 \"{ACAD_REACTORS\" at line " + std::to_string(bracket + 1) +
                  " lacks its \"}\" before group 330 \"" + lines[closing + 3] + "\" at line " +
                  std::to_string(closing + 1) +
                  ", the record's owner, which follows its brackets; it is read as closed there");
    EXPECT_THAT(Ask("", "objects").Items(), testing::SizeIs(2));
    EXPECT_EQ(Ask("", "objects").Items()[1]["class"].Text(), "TDbCableDim");
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(SavedLines(), lines);
}

// A field of 16 bits whose value is beyond them, the colour of its lines or its precision, is named with its line and
// has a new label's value, 0 or 1, rather than what is left of it (99999999 would be 57599); a value that is no number
// leaves the label out, and the word names the group's line.
TEST_F(CableLabelTest, ALabelsValueThatItsFieldCannotHoldIsNamedWithItsLine) {
    AddTrayAndLabel(R"("LableLineColor": 2, "DataValidPrecision": 3)");
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1];
    // The colour and the precision read, one of them a new label's value.
    for (const auto& [code, value, what, lineColour, precision] : {std::tuple{"71", "99999999", "line colour", 0, 3},
                                                                   {"76", "-1", "precision", 2, 1},
                                                                   {"76", "65536", "precision", 2, 1}}) {
        SCOPED_TRACE(value);
        const std::size_t field = GroupAt(lines, marker, code);
        ASSERT_LT(field, lines.size());
        std::vector<std::string> damaged = lines;
        damaged[field + 1] = value;
        const JsonView opened = OpenLines(damaged);
        ASSERT_TRUE(opened.Has("warnings"));
        EXPECT_THAT(opened["warnings"].Items(), testing::SizeIs(1));
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + ": its " + what + " (group " + code + ") holds \"" + value + "\" at line " +
                      std::to_string(field + 1) + ", which is not within 0 to 65535; it has a new label's value");
        const auto read = Open<TDbCableDim>("c");
        EXPECT_EQ(read->GetLableLineColor(), lineColour);
        EXPECT_EQ(read->GetDataValidPrecision(), precision);
    }
    // Given again out of range, the colour has a new label's value, not the one given before, which is not kept.
    {
        const std::size_t field = GroupAt(lines, marker, "71");
        std::vector<std::string> twice = lines;
        twice[field + 1] = "5";
        twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(field + 2), {" 71", "70000"});
        const JsonView opened = OpenLines(twice);
        ASSERT_TRUE(opened.Has("warnings"));
        EXPECT_THAT(opened["warnings"].Items(), testing::SizeIs(1));
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + ": its line colour (group 71) holds \"70000\" at line " + std::to_string(field + 3) +
                      ", which is not within 0 to 65535; it has a new label's value, not the \"5\" at line " +
                      std::to_string(field + 1) + " given before it");
        EXPECT_EQ(Open<TDbCableDim>("c")->GetLableLineColor(), 0);
        const std::vector<std::string> saved = SavedLines();
        const std::size_t savedField = GroupAt(saved, GroupAt(saved, 0, "100", "TDbCableDim"), "71");
        ASSERT_LT(savedField, saved.size());
        EXPECT_EQ(saved[savedField + 1], "0");
    }
    // Given three times, the last out of range, the colour has a new label's value, not the one just before it, two
    // lines above.
    {
        const std::size_t field = GroupAt(lines, marker, "71");
        std::vector<std::string> thrice = lines;
        thrice[field + 1] = "5";
        thrice.insert(thrice.begin() + static_cast<std::ptrdiff_t>(field + 2), {" 71", "6", " 71", "70000"});
        const JsonView opened = OpenLines(thrice);
        ASSERT_TRUE(opened.Has("warnings"));
        EXPECT_THAT(opened["warnings"].Items(), testing::SizeIs(1));
        EXPECT_EQ(opened["warnings"].Items()[0].Text(),
                  label + ": its line colour (group 71) holds \"70000\" at line " + std::to_string(field + 5) +
                      ", which is not within 0 to 65535; it has a new label's value, not the \"6\" at line " +
                      std::to_string(field + 3) + " given before it");
        EXPECT_EQ(Open<TDbCableDim>("c")->GetLableLineColor(), 0);
    }
    // Out of range before a value within it, the colour keeps the later, 5, and the one out of range is lost.
    {
        const std::size_t field = GroupAt(lines, marker, "71");
        std::vector<std::string> twice = lines;
        twice[field + 1] = "70000";
        twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(field + 2), {" 71", "5"});
        const JsonView opened = OpenLines(twice);
        ASSERT_TRUE(opened.Has("warnings"));
        EXPECT_THAT(
            opened["warnings"].Items(),
            testing::ElementsAre(
                testing::Property(&JsonView::Text, label + ": its line colour (group 71) holds \"70000\" at line " +
                                                       std::to_string(field + 1) +
                                                       ", which is not within 0 to 65535; it is not kept"),
                testing::Property(&JsonView::Text, label +
                                                       ": its line colour (group 71) is given twice, \"70000\" at "
                                                       "line " +
                                                       std::to_string(field + 1) + " and \"5\" at line " +
                                                       std::to_string(field + 3) + "; the last is kept")));
        EXPECT_EQ(Open<TDbCableDim>("c")->GetLableLineColor(), 5);
    }
    std::vector<std::string> damaged = lines;
    const std::size_t height = GroupAt(lines, marker, "40");
    damaged[height + 1] = "abc";
    EXPECT_THAT(LeftOut(damaged),
                testing::Contains(label + ": it is damaged: group 40 holds \"abc\" at line " +
                                  std::to_string(height + 1) + ", which is not a number; it is not kept"));
}

// A label whose level is of a version newer than any read is kept as it came, named with both versions, in DXF and in
// the host's own format, whose reader knows the level and the versions too.
TEST_F(CableLabelTest, ALabelOfANewerVersionIsKeptAndNamedWithBothVersions) {
    AddTrayAndLabel();
    const std::string sound = TempPath("label.drw");
    Do(R"({"do": "save", "path": "$1"})", sound);
    std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t version = GroupAt(lines, GroupAt(lines, record, "100", "TDbCableDim"), "70");
    ASSERT_LT(version, lines.size());
    const std::string newer = std::to_string(TDbCableDim::kNewestVersion + 4);
    const std::string warning = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1] +
                                ": its level TDbCableDim is of version " + newer + ", and the newest read is " +
                                std::to_string(TDbCableDim::kNewestVersion) +
                                "; it is kept as it came and written back so";
    lines[version + 1] = newer;
    const JsonView opened = OpenLines(lines);
    ASSERT_TRUE(opened.Has("warnings"));
    ASSERT_EQ(opened["warnings"].Items().size(), 1u);
    EXPECT_EQ(opened["warnings"].Items()[0].Text(), warning);

    // In the host's own format the version is a 16-bit value (tag 4) just before the text height, a real (tag 8) of 3.
    std::string bytes;
    {
        std::ifstream file(sound, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const double height = 3;
    std::string levelStart = {'\x04', static_cast<char>(TDbCableDim::kNewestVersion), '\0', '\x08'};
    levelStart.append(reinterpret_cast<const char*>(&height), sizeof height);
    const std::size_t at = bytes.find(levelStart);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(levelStart, at + 1), std::string::npos);
    bytes[at + 1] = static_cast<char>(TDbCableDim::kNewestVersion + 4);
    // The contents' checksum at byte 12 and then the header's own, of its first 24 bytes, at byte 24.
    const auto putChecksum = [&](std::size_t place, std::size_t from, std::size_t size) {
        boost::crc_32_type crc;
        crc.process_bytes(bytes.data() + from, size);
        const std::uint32_t checksum = crc.checksum();
        bytes.replace(place, sizeof checksum, reinterpret_cast<const char*>(&checksum), sizeof checksum);
    };
    putChecksum(12, 28, bytes.size() - 28);
    putChecksum(24, 0, 24);
    const std::string damaged = TempPath("newer.drw");
    std::ofstream(damaged, std::ios::binary) << bytes;
    // Written back so, it is kept again.
    for (const std::string& path : {damaged, TempPath("again.drw")}) {
        SCOPED_TRACE(path);
        Do(R"({"do": "new"})");
        const JsonView read = Do(R"({"do": "open", "path": "$1"})", path);
        Do(R"({"do": "save", "path": "$1"})", TempPath("again.drw"));
        ASSERT_TRUE(read.Has("warnings"));
        EXPECT_THAT(read["warnings"].Items(), testing::SizeIs(1));
        EXPECT_EQ(read["warnings"].Items()[0].Text(), warning);
    }
}

// Fields without their level's marker are no label with its defaults: the label is left out, named with the marker and
// the first of them, the version, and the tray keeps nothing of it. A group that the level does not know, just after
// its marker, is named, and the fields after it are read.
TEST_F(CableLabelTest, ALabelsFieldsWithoutTheirMarkerLeaveItOutAndAStrayGroupAmongThemIsNamed) {
    AddTrayAndLabel();
    const std::vector<std::string> lines = SavedLines();
    const std::size_t record = GroupAt(lines, 0, "0", "VYX_CABLEDIM");
    const std::size_t marker = GroupAt(lines, record, "100", "TDbCableDim");
    ASSERT_EQ(GroupAt(lines, marker, "70"), marker + 2);
    const std::string label = "VYX_CABLEDIM #" + lines[GroupAt(lines, record, "5") + 1];

    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(marker),
                  damaged.begin() + static_cast<std::ptrdiff_t>(marker + 2));
    // The version's group takes the marker's lines, from line marker + 1.
    EXPECT_THAT(LeftOut(damaged),
                testing::Contains(label +
                                  ": it is damaged: its subclass marker \"TDbCableDim\" is missing before group "
                                  "70 \"" +
                                  lines[marker + 3] + "\" at line " + std::to_string(marker + 1) +
                                  "; its data cannot be read without it; it is not kept"));

    damaged = lines;
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(marker + 2), {" 79", "5"});
    const JsonView opened = OpenLines(damaged);
    ASSERT_TRUE(opened.Has("warnings"));
    ASSERT_EQ(opened["warnings"].Items().size(), 1u);
    EXPECT_EQ(opened["warnings"].Items()[0].Text(),
              label + ": 1 group that it does not read, from group 79 \"5\" at line " + std::to_string(marker + 3) +
                  ", is not kept");
    const auto read = Open<TDbCableDim>("c");
    EXPECT_EQ(read->GetTextHeight(), 3.0);
    EXPECT_EQ(read->GetStartPt(), AcGePoint3d(3000, 0, 3000));
    EXPECT_EQ(read->GetTurnPt(), AcGePoint3d(3500, 1800, 3000));
}

TEST_F(CableLabelTest, ItsSettingsSurviveFiles) {
    AddTrayAndLabel(R"("TextRowDisFact": 1.5, "LableLineColor": 1, "LableTextColor": 2, "PrintScale": 50.0,
                       "TextStyleId": "HZTXT", "TextRotation": 0.3, "TextLayerId": "label-text",
                       "LayoutRotationAngle": 0.25)");
    Do(R"({"do": "add", "as": "mark", "primitive": {"type": "point", "points": [[0, 0, 0]], "layer": "label-text"}})");
    for (const char* format : {"drw", "dxf"}) {
        SaveAndOpen(format);
        const auto label = Open<TDbCableDim>("c");
        EXPECT_DOUBLE_EQ(label->GetTextRotation(), 0.3) << format;
        EXPECT_TRUE(label->IsTextRotated()) << format;
        EXPECT_EQ(label->GetTextLayerId(), Open<AcDbEntity>("mark")->layerId()) << format;
        EXPECT_DOUBLE_EQ(label->GetTextRowDisFact(), 1.5) << format;
        EXPECT_EQ(label->GetLableLineColor(), 1) << format;
        EXPECT_EQ(label->GetLableTextColor(), 2) << format;
        EXPECT_DOUBLE_EQ(label->GetPrintScale(), 50) << format;
        EXPECT_DOUBLE_EQ(label->GetLayoutRotationAngle(), 0.25) << format;
        const TAcDbObjectPtr<AcDbTextStyleTableRecord> style(label->GetTextStyleId());
        ASSERT_TRUE(style) << format;
        EXPECT_EQ(style->name(), L"HZTXT") << format;
    }
    // A turn within the angle snap is no turn.
    RunCommand(L"DDEDIT", {}, [&] {
        Open<TDbCableDim>("c", AcDb::kForWrite)->SetTextRotation(-0.0005);
        return Acad::eOk;
    });
    EXPECT_FALSE(Open<TDbCableDim>("c")->IsTextRotated());
}

/// A record of data version 3, which names its labelled objects by their handles.
AcDbMemoryFiler VersionThreeRecord(const std::vector<AcDbHandle>& handles) {
    AcDbMemoryFiler filer;
    const TDbCableDim base;
    base.TDbEntity::dwgOutFields(&filer);
    filer.writeUInt16(3);
    for (const double value : {3.0, 0.0}) filer.writeDouble(value);
    filer.writeHardPointerId({});
    filer.writeHardPointerId({});
    filer.writePoint3d({3000, 0, 3000});
    filer.writePoint3d({3500, 1800, 3000});
    filer.writeVector3d({1, 0, 0});
    filer.writeDouble(2000);
    filer.writeDouble(1.2);
    for (const int value : {1, 2, 1, 0, 0}) filer.writeUInt16(static_cast<std::uint16_t>(value));
    filer.writeString(L"Lable_CabNo");
    filer.writeUInt16(static_cast<std::uint16_t>(handles.size()));
    for (const AcDbHandle handle : handles) filer.writeDbHandle(handle);
    filer.writeString(L"型号*");
    filer.writeUInt16(2);
    filer.writeUInt16(0);
    filer.writeDouble(0);
    filer.writeString(L",");
    return filer;
}

TEST_F(CableLabelTest, AVersionThreeRecordFindsItsObjectsByHandle) {
    AddTrayAndLabel();
    const AcDbObjectId tray = Id("t");
    const std::vector<AcDbHandle> handles = {tray.handle(), tray.handle()};
    const auto listed = [](const TDbCableDim& label) {
        AcArray<AcDbObjectId> ids;
        label.GetLableEntsIds(ids);
        return std::vector<AcDbObjectId>(ids.begin(), ids.end());
    };

    // Outside a batch save the handles mean the working drawing, whether or not the label is in one yet.
    TDbCableDim loose;
    AcDbMemoryFiler record = VersionThreeRecord(handles);
    ASSERT_EQ(loose.dwgInFields(&record), Acad::eOk);
    EXPECT_EQ(loose.GetVersion(), 3);
    EXPECT_EQ(loose.GetDataValidPrecision(), 2);
    EXPECT_THAT(listed(loose), testing::ElementsAre(tray, tray));

    // In a batch save they mean the label's own drawing; a label in none repeats the entry before, at first null.
    RunCommand(L"w61_wbatsave", {}, [&] {
        TDbCableDim orphan;
        AcDbMemoryFiler again = VersionThreeRecord(handles);
        EXPECT_EQ(orphan.dwgInFields(&again), Acad::eOk);
        EXPECT_THAT(listed(orphan), testing::ElementsAre(AcDbObjectId(), AcDbObjectId()));
        AcDbMemoryFiler third = VersionThreeRecord(handles);
        EXPECT_EQ(Open<TDbCableDim>("c", AcDb::kForWrite)->dwgInFields(&third), Acad::eOk);
        return Acad::eOk;
    });
    EXPECT_THAT(listed(*Open<TDbCableDim>("c")), testing::ElementsAre(tray, tray));
    // The run twice over, each row with the one field of the record's content.
    EXPECT_THAT(Rows(), testing::ElementsAre("GQ1", "GQ1"));

    // One that lists no objects still draws its leader and text line, 2000 long: start, turn and line end.
    RunCommand(L"DDEDIT", {}, [&] {
        AcDbMemoryFiler empty = VersionThreeRecord({});
        EXPECT_EQ(Open<TDbCableDim>("c", AcDb::kForWrite)->dwgInFields(&empty), Acad::eOk);
        return Acad::eOk;
    });
    const std::vector<JsonView> lines = AskPrimitives("c", "draw2d", "polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(PointsIn(lines[1]["points"]),
                testing::ElementsAre(IsAt(3000, 0, 3000), IsAt(3500, 1800, 3000), IsAt(5500, 1800, 3000)));
    EXPECT_TRUE(Rows().empty());
    AcDbMemoryFiler again = VersionThreeRecord(handles);
    RunCommand(L"DDEDIT", {}, [&] { return Open<TDbCableDim>("c", AcDb::kForWrite)->dwgInFields(&again); });

    // Written back, it stays a record that lists its objects, in either file.
    for (const char* format : {"drw", "dxf"}) {
        SaveAndOpen(format);
        EXPECT_EQ(Open<TDbCableDim>("c")->GetVersion(), TDbCableDim::kLastListedVersion) << format;
        EXPECT_THAT(Rows(), testing::ElementsAre("GQ1", "GQ1")) << format;
    }
}

TEST(LabelClasses, TakeTheMatchPropertiesProtocolOnAndOff) {
    const auto has = [](AcRxClass* entityClass) { return entityClass->queryX(AcDbMatchProperties::desc()) != nullptr; };
    const struct {
        void (*initialise)(int);
        AcRxClass* entityClass;
    } kClasses[] = {{TDbCableDim::InitMatchProtocol, TDbCableDim::desc()},
                    {TDbHvacDimensionEx::InitMatchProtocol, TDbHvacDimensionEx::desc()},
                    {TDbEquRelativeDim::InitMatchProtocol, TDbEquRelativeDim::desc()}};
    for (const auto& row : kClasses) {
        row.initialise(1);
        EXPECT_TRUE(has(row.entityClass)) << row.entityClass->name();
        row.initialise(0);
        EXPECT_FALSE(has(row.entityClass)) << row.entityClass->name();
    }
}

TEST_F(CableLabelTest, EditingARowChangesTheTray) {
    AddTrayAndLabel();
    const auto edit = [&](const char* text) {
        return Do(R"({"do": "edittext", "of": "c", "index": 0, "text": "$1"})", text);
    };
    EXPECT_THAT(edit("GQ2/L=6.0m/H=3.0m")["printed"].Text(), testing::HasSubstr("固有属性"));
    EXPECT_EQ(Map("t").Get(L"Type", L""), L"GQ2");
    EXPECT_THAT(Ports("t")[1].at, IsAt(6000, 0, 3000));

    // A longer run keeps its direction; a new height lifts both ends.
    edit("GQ2/L=8.0m/H=3.0m");
    EXPECT_THAT(Ports("t")[1].at, IsAt(8000, 0, 3000));
    edit("GQ2/L=8.0m/H=3.5m");
    EXPECT_THAT(Ports("t")[0].at, IsAt(0, 0, 3500));
    EXPECT_THAT(Ports("t")[1].at, IsAt(8000, 0, 3500));

    // A field fewer is refused; the same text in other letters is no edit.
    EXPECT_THAT(edit("GQ2/L=8.0m")["printed"].Text(), testing::HasSubstr("请勿更改分隔符'/'的数量"));
    edit("gq2/l=8.0M/h=3.5m");
    EXPECT_EQ(Map("t").Get(L"Type", L""), L"GQ2");
    EXPECT_THAT(Rows(), testing::ElementsAre("GQ2/L=8.0m/H=3.5m"));
}

TEST_F(CableLabelTest, FindAndReplaceGoRowByRowAndWriteBack) {
    Do(R"({"do": "add", "as": "u", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 3000, 3000], "End": [0, 7000, 3000], "Normal": [0, 0, 1], "B": 200.0, "H": 100.0,
           "Style": 0, "Type": "GQ7"}})");
    Do(R"({"do": "add", "as": "t", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0,
           "Style": 0, "Type": "GQ1"}}
          {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t", "u"],
           "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [3500, 1800, 3000], "VtDir": [1, 0, 0],
                          "TextHeight": 3.0, "LableFds": "/", "LableStyle": 1}})");
    ASSERT_THAT(Rows(), testing::ElementsAre("GQ1/L=6.0m/H=3.0m", "GQ7/L=4.0m/H=3.0m"));
    const int marks = UndoMarkCount();
    // As the in-place editor does, within a command.
    RunCommand(L"DDEDIT", {}, [&] {
        const auto label = Open<TDbCableDim>("c", AcDb::kForWrite);
        TTextPosition from;
        TTextRange range;
        EXPECT_EQ(label->FindSubText(L"GQ", from, &range), (TTextPosition{0, 0}));
        EXPECT_EQ(from, (TTextPosition{0, 2}));
        // The first row holds no more; the second row is searched from its start.
        const TTextPosition second = label->FindSubText(L"GQ", from, &range);
        EXPECT_EQ(second, (TTextPosition{1, 0}));
        EXPECT_EQ(range.length, 2);
        EXPECT_EQ(label->ReplaceSubText(second, L"XQ", &range), (TTextPosition{1, 2}));
        EXPECT_TRUE(!label->FindSubText(L"GQ", from, &range));

        // The length of the first run, "6.0" after "GQ1/L=", becomes 8.0 m; the row's end follows it.
        TTextPosition start;
        const TTextPosition length = label->FindSubText(L"6.0", start, &range);
        EXPECT_EQ(length, (TTextPosition{0, 6}));
        EXPECT_EQ(label->ReplaceSubText(length, L"8.0", &range), (TTextPosition{0, 9}));
        EXPECT_TRUE(!label->ReplaceSubText({5, 0}, L"x", &range));
        return Acad::eOk;
    });
    EXPECT_EQ(Map("u").Get(L"Type", L""), L"XQ7");
    EXPECT_THAT(Ports("t")[1].at, IsAt(8000, 0, 3000));
    // Each taken edit set an undo mark first.
    EXPECT_EQ(UndoMarkCount(), marks + 2);
}

TEST_F(CableLabelTest, ASlopedRunTakesBothElevations) {
    AddTrayAndLabel();
    Do(R"({"do": "put", "of": "t", "map": {"End": [6000, 0, 3600]}})");
    ASSERT_THAT(Rows(), testing::ElementsAre("GQ1/L=6.0m/H=3.0m--3.6m"));
    Do(R"({"do": "edittext", "of": "c", "index": 0, "text": "GQ1/L=6.0m/H=3.2m--3.85m"})");
    // Each elevation is read to the label's one decimal; the run keeps its plan.
    EXPECT_THAT(Ports("t")[0].at, IsAt(0, 0, 3200));
    EXPECT_THAT(Ports("t")[1].at, IsAt(6000, 0, 3900));
}

TEST_F(CableLabelTest, TheEditedFieldIsFoundByItsPlaceInTheRow) {
    WriteContentFile("编号$1@型号$1@规格$1@类型$1\n");
    AddTrayAndLabel();
    Do(R"({"do": "put", "of": "t", "map": {"Type": "T1"}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("T1/T1/300*100/MR"));
    // The number and the model read alike; the second field is the model.
    Do(R"({"do": "edittext", "of": "c", "index": 0, "text": "T1/T2/400*150/ct"})");
    EXPECT_EQ(Map("t").Get(L"No", L""), L"T1");
    EXPECT_EQ(Map("t").Get(L"Type", L""), L"T2");
    EXPECT_EQ(Map("t").Get(L"B", 0.0), 400);
    EXPECT_EQ(Map("t").Get(L"H", 0.0), 150);
    EXPECT_EQ(Map("t").Get(L"Style", -1), 1);
    // The run is built anew at its new size: 400 wide about its axis and 150 high above it.
    EXPECT_THAT(Ask("t", "bodyBox"), JsonNear("[[0, -200, 3000], [6000, 200, 3150]]"));

    // Only the three types are taken.
    EXPECT_THAT(Do(R"({"do": "edittext", "of": "c", "index": 0, "text": "T1/T2/400*150/XX"})")["printed"].Text(),
                testing::HasSubstr("只允许修改为"));
    EXPECT_EQ(Map("t").Get(L"Style", -1), 1);
}

class CableLayingTest : public CableLabelTest {
protected:
    /// A run that carries cables W1 to W`count`, each of size YJV 4x25, and a label of them.
    void AddCables(int count, std::string_view more = {}) {
        std::string names;
        std::string sizes;
        for (int i = 1; i <= count; ++i) {
            names += Fill(R"($1"W$2")", i > 1 ? ", " : "", i);
            sizes += Fill(R"($1"W$2*YJV*4x25")", i > 1 ? ", " : "", i);
        }
        Do(R"({"do": "add", "as": "t", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0},
               "xdata": {"CableLay_XData_Name": [$1], "CableLay_XData_Spe": [$2]}}
              {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t"],
               "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [3500, 1800, 3000], "VtDir": [1, 0, 0],
                              "TextHeight": 3.0, "LableEntsType": 1, "CableLabelType": "Lable_Cab_Spe" $3 $4}})",
           names, sizes, more.empty() ? "" : ",", more);
    }
};

TEST_F(CableLayingTest, CablesFillColumnsOfTenAtMost) {
    AddCables(25);
    // Three columns of nine rows; the rows are 1.5 × 300 × 1.2 = 540 apart.
    const std::vector<AcGePoint3d> grips = AskPoints("c", "grips");
    ASSERT_EQ(grips.size(), 6u);
    const double column = grips[2].x - 3500;
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts[0]["text"].Text(), "W1-YJV-4x25");
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3650, 1875, 3000));
    EXPECT_THAT(texts[8]["at"].Point(), IsAt(3650, 1875 + 8 * 540, 3000));
    EXPECT_THAT(texts[9]["at"].Point(), IsAt(3650 + column, 1875, 3000));
    EXPECT_THAT(texts[24]["at"].Point(), IsAt(3650 + 2 * column, 1875 + 6 * 540, 3000));
    // The start dot and the table's lines lie at the texts' height: the outline, eight row lines and two column lines.
    const std::vector<JsonView> lines = AskPrimitives("c", "draw3d", "polyline");
    ASSERT_EQ(lines.size(), 1u + 1 + 8 + 2);
    for (const JsonView& line : lines) {
        for (const AcGePoint3d& point : PointsIn(line["points"])) EXPECT_NEAR(point.z, 3000, 1e-9);
    }
    // The size point, the table's far corner, dragged down to hold four rows, gives seven columns.
    EXPECT_THAT(grips[5], IsAt(3500 + 3 * column, 1800 + 9 * 540, 3000));
    Do(R"({"do": "grip", "of": "c", "index": 5, "by": [0, $1, 0]})", 4 * 540 + 100 - 9 * 540.0);
    EXPECT_EQ(AskPoints("c", "grips").size(), 2u + 7 + 1);

    // A column boundary dragged towards the turn point stops at the width of the text line.
    Do(R"({"do": "grip", "of": "c", "index": 2, "by": [-5000, 0, 0]})");
    EXPECT_NEAR(AskPoints("c", "grips")[2].x - 3500, column, 1e-6);
}

TEST_F(CableLayingTest, ACableRowIsFoundButNotWrittenBack) {
    AddCables(2);
    RunCommand(L"FIND", {}, [&] {
        const auto label = Open<TDbCableDim>("c", AcDb::kForWrite);
        TTextPosition from;
        TTextRange range;
        const TTextPosition found = label->FindSubText(L"YJV", from, &range);
        EXPECT_EQ(found, (TTextPosition{0, 3}));
        EXPECT_EQ(label->ReplaceSubText(found, L"VV", &range), (TTextPosition{0, 5}));
        EXPECT_EQ(label->GetSubTextNum(), 2);
        return Acad::eOk;
    });
    EXPECT_EQ(AskPrimitives("c", "draw2d", "text")[0]["text"].Text(), "W1-YJV-4x25");
}

TEST_F(CableLayingTest, ASignTakesTheTopCell) {
    AddCables(3, R"("CabSign": "WP", "TurnPt": [3500, -1800, 3000])");
    // Below the start point the rows stack downwards: the sign in the first cell, the cables from the second.
    const std::vector<JsonView> texts = AskPrimitives("c", "draw2d", "text");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3]["text"].Text(), "WP");
    EXPECT_THAT(texts[3]["at"].Point(), IsAt(3650, -1800 - 540 + 75, 3000));
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3650, -1800 - 2 * 540 + 75, 3000));
}

TEST_F(CableLayingTest, AMultiLabelReadsItsOwnListsWithTheFlowInTheSize) {
    // The label's own extended data, read with it, marks it a multi-label that shows flows: the multi lists hold the
    // cables; a size of four parts gives two of them to the size and two to the flow, one of fewer parts gives
    // neither, and a flow that starts with "-" is not shown.
    Do(R"({"do": "add", "as": "t", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0},
           "xdata": {"CableLay_XData_Name": ["W1"], "CableLay_XData_Spe": ["W1*YJV*4x25"],
                     "MultiLay": ["M1", "M2", "M3", "M4"],
                     "MultiLaydata": ["YJV*4x25*P*1", "BV*3x2.5", "KVV*7x1.5*-*X", "RVS*2x1.5**"]}}
          {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t"],
           "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [3500, 1800, 3000], "VtDir": [1, 0, 0],
                          "TextHeight": 3.0, "LableEntsType": 1, "CableLabelType": "Lable_Cab_Spe"},
           "xdata": {"IsMultiCableLayDim": ["0", "1"], "IsDimPipeFlow": ["1"]}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("W1-YJV-4x25"));
    SaveAndOpen("drw");
    EXPECT_THAT(Rows(), testing::ElementsAre("M1-YJV-4x25-P1", "M2", "M3-KVV-7x1.5", "M4-RVS-2x1.5"));
    EXPECT_EQ(Open<TDbCableDim>("c")->GetSubTextNum(), 4);
    // The size alone: a cable whose size has too few parts shows nothing, and only the flow is left to show.
    Do(R"({"do": "put", "of": "c", "properties": {"CableLabelType": "Lable_Spe"}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("YJV-4x25-P1", "KVV-7x1.5", "RVS-2x1.5"));
    // A sibling module sets the two flags itself, and the label then reads the same lists before any file.
    Do(R"({"do": "put", "of": "c", "xdata": {"IsMultiCableLayDim": ["0"], "IsDimPipeFlow": ["0"]},
           "properties": {"CableLabelType": "Lable_Cab_Spe"}})");
    SaveAndOpen("drw");
    EXPECT_THAT(Rows(), testing::ElementsAre("W1-YJV-4x25"));
    Do(R"({"do": "put", "of": "c", "properties": {"IsMulitCableLayDim": 1, "IsDimPipeFlow": 1}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("M1-YJV-4x25-P1", "M2", "M3-KVV-7x1.5", "M4-RVS-2x1.5"));
    Do(R"({"do": "put", "of": "c", "properties": {"IsDimPipeFlow": 0}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("M1-YJV-4x25", "M2", "M3-KVV-7x1.5", "M4-RVS-2x1.5"));
}

TEST_F(CableLabelTest, TheSubTextsAreTheRowsThatShow) {
    // Two runs and a line whose row the content file leaves empty: one sub-text for each run, two for each run in
    // two-line rows, and none in a mode that draws no rows.
    WriteContentFile("编号$1@型号$1\n");
    Do(R"({"do": "add", "as": "t1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [6000, 0, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0,
           "Type": "GQ1", "No": "T1"}}
          {"do": "add", "as": "t2", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 1000, 3000], "End": [6000, 1000, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0,
           "Type": "GQ2", "No": "T2"}}
          {"do": "add", "as": "l", "primitive": {"type": "line", "points": [[0, 2000, 0], [1000, 2000, 0]]}}
          {"do": "add", "as": "c", "class": "TDbCableDim", "labels": ["t1", "t2", "l"],
           "properties": {"StartPt": [3000, 0, 3000], "TurnPt": [3500, 3000, 3000], "VtDir": [1, 0, 0],
                          "TextHeight": 3.0, "LableFds": "/", "LableStyle": 1}})");
    EXPECT_THAT(Rows(), testing::ElementsAre("T1/GQ1", "T2/GQ2"));
    const struct {
        const char* properties;
        long count;
    } kCases[] = {{R"({"LableStyle": 2})", 4}, {R"({"LableEntsType": 2})", 0}, {R"({"LableEntsType": 0})", 4}};
    EXPECT_EQ(Open<TDbCableDim>("c")->GetSubTextNum(), 2);
    for (const auto& [properties, count] : kCases) {
        Do(R"({"do": "put", "of": "c", "properties": $1})", properties);
        EXPECT_EQ(Open<TDbCableDim>("c")->GetSubTextNum(), count) << properties;
    }
}

TEST_F(CableLabelTest, ItsStretchPointIsTheTurnPointAndStretchingMovesTheWholeLeader) {
    AddTrayAndLabel();
    EXPECT_THAT(AskPoints("c", "stretchPoints"), testing::ElementsAre(IsAt(3500, 1800, 3000)));
    // Stretch index 0 acts as grip 0: the start and the turn point go together.
    Do(R"({"do": "stretch", "of": "c", "index": 0, "by": [100, 200, 0]})");
    const std::vector<AcGePoint3d> grips = AskPoints("c", "grips");
    EXPECT_THAT(grips[0], IsAt(3100, 200, 3000));
    EXPECT_THAT(grips[1], IsAt(3600, 2000, 3000));
}

TEST_F(CableLabelTest, OnlyAnOldLabelTakesAListOfObjects) {
    AddTrayAndLabel();
    const auto listed = [&] {
        AcArray<AcDbObjectId> ids;
        Open<TDbCableDim>("c")->GetLableEntsIds(ids);
        return std::vector<AcDbObjectId>(ids.begin(), ids.end());
    };
    const AcDbObjectId tray = Id("t");
    const auto give = [&] { Do(R"({"do": "put", "of": "c", "properties": {"LableEntsIds": ["t"]}})"); };
    // A new label keeps its objects in its links alone.
    give();
    EXPECT_TRUE(listed().empty());
    // One read from version 3 appends, and rebuilds its content from the first object's kind: a run's model and
    // length field ("型号*" in the record), now the run's own fields.
    AcDbMemoryFiler record = VersionThreeRecord({tray.handle()});
    RunCommand(L"DDEDIT", {}, [&] { return Open<TDbCableDim>("c", AcDb::kForWrite)->dwgInFields(&record); });
    EXPECT_THAT(Rows(), testing::ElementsAre("GQ1"));
    give();
    give();
    EXPECT_THAT(listed(), testing::ElementsAre(tray, tray, tray));
    EXPECT_THAT(Rows(), testing::SizeIs(3));
    // A sibling module's list replaces it whole.
    RunCommand(L"DDEDIT", {}, [&] {
        Open<TDbCableDim>("c", AcDb::kForWrite)->RenewCableEnts(AcArray<AcDbObjectId>{tray});
        return Acad::eOk;
    });
    EXPECT_THAT(listed(), testing::ElementsAre(tray));
    give();
    EXPECT_THAT(Rows(), testing::ElementsAre("GQ1,L=6.00m,H=3.00m", "GQ1,L=6.00m,H=3.00m"));
}

}  // namespace
