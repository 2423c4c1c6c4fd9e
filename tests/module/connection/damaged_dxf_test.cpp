// A DXF file damaged on its way from someone else: three round ducts a, b and c joined end to end, saved by the host,
// then cut about as an editor or a bad copy would. Each damage is named in a warning that gives the object's class and
// handle and what was lost, or, where the object cannot be kept, that it is left out and why. The rest is kept.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "support/console_test.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

using Lines = std::vector<std::string>;

/// What the drawing's settings kept as they came leave the drawing with.
constexpr const char* kSettingsKept =
    ", so that the drawing has a new drawing's settings in place of those that it holds, and keeps no change to them";

class DamagedDxf : public ConsoleTest {
protected:
    DamagedDxf() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1}})");
        for (const auto& [name, start, end] : {std::tuple{"a", 0, 2000}, {"b", 2000, 4000}, {"c", 4000, 6000}}) {
            handles_.push_back(Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit",
                 "Runtime": 1, "Start": [$2, 0, 3000], "End": [$3, 0, 3000], "Normal": [0, 0, 1], "I0": 1,
                 "R2": 400.0, "R3": 400.0}})",
                                  name, start, end)["handle"]
                                   .Text());
        }
        Save();
    }

    /// Saves the drawing as the sound file.
    void Save() {
        Do(R"({"do": "save", "path": "$1"})", path_);
        sound_ = Contents(path_);
        std::istringstream stream(sound_);
        lines_.clear();
        for (std::string line; std::getline(stream, line);) lines_.push_back(line);
    }

    /// How many of the lines of `text` are `line`.
    static std::size_t LinesOf(const std::string& text, std::string_view line) {
        std::istringstream stream(text);
        std::size_t found = 0;
        for (std::string each; std::getline(stream, each);) found += each == line ? 1 : 0;
        return found;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    /// The index of the code line of the `nth` group, from 0, with this code and value.
    std::size_t Group(std::string_view code, std::string_view value, int nth = 0) const {
        for (std::size_t i = 0; i + 1 < lines_.size(); i += 2) {
            const std::string_view line = lines_[i];
            if (line.substr(line.find_first_not_of(' ')) == code && lines_[i + 1] == value && nth-- == 0) return i;
        }
        ADD_FAILURE() << "the file has no group " << code << " " << value;
        return 0;
    }

    /// The sound file with `count` lines from `at` replaced by `by`.
    std::string Damaged(std::size_t at, std::size_t count, const Lines& by = {}) const {
        Lines lines = lines_;
        lines.erase(lines.begin() + at, lines.begin() + at + count);
        lines.insert(lines.begin() + at, by.begin(), by.end());
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    /// The lines of the `nth` record of this type in the text, from its type line to the next.
    static Lines Record(const std::string& text, std::string_view type, int nth) {
        std::istringstream stream(text);
        Lines lines;
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        const auto isType = [&](std::size_t at) { return lines[at].substr(lines[at].find_first_not_of(' ')) == "0"; };
        std::size_t from = 0;
        while (from + 1 < lines.size() && !(isType(from) && lines[from + 1] == type && nth-- == 0)) from += 2;
        std::size_t end = from + 2;
        while (end + 1 < lines.size() && !isType(end)) end += 2;
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(end, lines.size()))};
    }

    std::string Write(const std::string& text) {
        const std::string path = TempPath("damaged.dxf");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// The warnings of opening the text as a file, after a `new`.
    Lines Open(const std::string& text) {
        Do(R"({"do": "new"})");
        const JsonView opened = Do(R"({"do": "open", "path": "$1"})", Write(text));
        Lines warnings;
        if (!opened.Has("warnings")) return warnings;
        for (const JsonView& line : opened["warnings"].Items()) warnings.push_back(line.Text());
        return warnings;
    }

    /// The error of opening the text as a file, which leaves the three ducts as they were.
    std::string OpenFailing(const std::string& text) {
        const std::string error = DoFailing(R"({"do": "open", "path": "$1"})", Write(text));
        EXPECT_EQ(Ask("", "objects").Items().size(), 3u);
        return error;
    }

    /// What opening the text as a file in which b cannot be read says of b, which is not kept, while a and c are.
    std::string LeftOutB(const std::string& text) {
        const Lines warnings = Open(text);
        EXPECT_EQ(Ask("", "objects").Items().size(), 2u);
        const auto said = std::ranges::find_if(
            warnings, [&](const std::string& warning) { return warning.starts_with(About(1) + "it is damaged: "); });
        if (said == warnings.end()) {
            ADD_FAILURE() << "nothing is said of b";
            return {};
        }
        EXPECT_THAT(*said, EndsWith("; it is not kept"));
        return *said;
    }

    /// The start of a warning about one of the ducts, a regular expression.
    std::string About(int duct) const { return "VYX_DBHVACDUCT #" + handles_[duct] + ": "; }
    /// A group with the line it is on, as a regular expression.
    static std::string GroupAt(std::string_view code, std::string_view value) {
        return Fill(R"($1 "$2" at line [0-9]+)", code, value);
    }

    const std::string path_ = TempPath("three.dxf");
    std::string sound_;
    Lines lines_;
    std::vector<std::string> handles_;  ///< Of a, b and c.
};

TEST_F(DamagedDxf, TheSoundFileOpensWithoutAWordAndSavesTheSame) {
    EXPECT_EQ(Open(sound_), Lines{});
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_TRUE(Contents(path_) == sound_);
}

// Without its type line, b's groups would run on in a's record: b is lost, and a and c lose their partner there.
TEST_F(DamagedDxf, AnObjectWithoutItsTypeLineIsNamedAndTheOneBeforeKeepsItsOwn) {
    const std::string& b = handles_[1];
    const std::string toNothing = " is to no object of the file; it is null now";
    EXPECT_THAT(Open(Damaged(Group("0", "VYX_DBHVACDUCT", 1), 2)),
                ElementsAre(MatchesRegex(About(2) + "the reference " + GroupAt("340", b) + toNothing),
                            MatchesRegex(About(0) + "the groups that follow, from group " + GroupAt("5", b) +
                                         ", are those of an object whose type is missing, and that object is not kept"),
                            MatchesRegex(About(0) + "the reference " + GroupAt("340", b) + toNothing)));
    EXPECT_EQ(Ask("", "objects").Dump(), R"([{"id":"a","class":"TDbHvacDuct"},{"id":"c","class":"TDbHvacDuct"}])");
    // a is read from its own groups only: still round, 400 across, from 0 to 2000, and free at its end.
    const JsonView map = Ask("a", "map");
    EXPECT_EQ(map["I0"].Int(), 1);
    EXPECT_EQ(map["R3"].Real(), 400);
    EXPECT_EQ(map["End"].Dump(), "[2000.0,0.0,3000.0]");
    EXPECT_TRUE(map["IdCNT2"]["id"].IsNull());
}

// The map's count, one short of the entries that follow it now, leaves its last entry unread.
TEST_F(DamagedDxf, ARepeatedMapEntryIsNamedWithTheEntriesPastTheCount) {
    const std::size_t entry = Group("300", "R2", 1);
    const Lines repeated(lines_.begin() + entry, lines_.begin() + entry + 6);
    EXPECT_THAT(Open(Damaged(entry, 0, repeated)),
                ElementsAre(MatchesRegex(About(1) + "3 groups that it does not read, from group " +
                                         GroupAt("300", "I16") + ", are not kept"),
                            About(1) + "the map has the key \"R2\" twice; the last is kept",
                            About(1) + "the map holds more entries than its count says; those past the count are not "
                                       "kept"));
    const JsonView map = Ask("b", "map");
    EXPECT_EQ(map["I0"].Int(), 1);
    EXPECT_EQ(map["R2"].Real(), 400);
    EXPECT_EQ(map["R3"].Real(), 400);
    EXPECT_EQ(Ask("b", "ports")[1]["joined"].Text(), "c");
}

// A byte that is not UTF-8 in b's service and in c's key "R3" (a 0xFF, which begins no character): each text is named
// by its map's entry and its line, and kept with U+FFFD in the byte's place.
TEST_F(DamagedDxf, EachMapTextThatIsNotUtf8IsNamedByItsEntry) {
    const std::size_t service = Group("300", "HvacFit", 1);
    const std::size_t key = Group("300", "R3", 2);
    Lines lines = lines_;
    lines[service + 1] = std::string("Hvac") + '\xff' + "Fit";
    lines[key + 1] = std::string("R") + '\xff' + "3";
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const std::string kept = "\", with U+FFFD in place of what is not";
    const std::string notUtf8 = " a text that is not UTF-8, group 300 at line ";
    EXPECT_THAT(Open(text),
                UnorderedElementsAre(About(1) + "the map's entry \"FitSrv\" holds" + notUtf8 +
                                         std::to_string(service + 1) + ": it is kept as \"Hvac\uFFFDFit" + kept,
                                     About(2) + "the map's key after the entry \"R2\" is" + notUtf8 +
                                         std::to_string(key + 1) + ": it is kept as \"R\uFFFD3" + kept));
    EXPECT_EQ(Ask("b", "map")["FitSrv"].Text(), "Hvac\uFFFDFit");
    EXPECT_EQ(Ask("c", "map")["R\uFFFD3"].Real(), 400);
    EXPECT_FALSE(Ask("c", "map").Has("R3"));

    // b's own level of a newer version, after its map, keeps b as it came, bytes and all: its text is named where it
    // stands, by its record and line.
    const std::size_t version = Group("100", "TDbHvacDuct", 1) + 2;
    ASSERT_EQ(lines[version], " 70");
    lines[version + 1] = "9";
    text.clear();
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_THAT(Open(text),
                UnorderedElementsAre(
                    About(1) + "its level TDbHvacDuct is of version 9, and the newest read is " + lines_[version + 1] +
                        "; it is kept as it came and written back so",
                    About(1) + "group 300 at line " + std::to_string(service + 1) + " holds a text that is not UTF-8",
                    About(2) + "the map's key after the entry \"R2\" is" + notUtf8 + std::to_string(key + 1) +
                        ": it is kept as \"R\uFFFD3" + kept));
}

// An integer of b's map that is written as a real, or that 32 bits cannot hold, is named with its group, which stands
// four lines after its key: one that they hold is kept without its fraction, one that they cannot is not kept, and the
// map lacks it rather than hold it wrapped. b's "I0" is 1, after its "Normal".
TEST_F(DamagedDxf, AMapIntegerNotWrittenAsOneOrBeyond32BitsIsNamed) {
    struct Case {
        std::string value;
        std::string said;  ///< After the group; none where the file is sound.
        std::optional<int> kept;
    };
    const std::string range = ", which is not within -2147483648 to 2147483647; it is not kept";
    const Case cases[] = {
        {"2147483647", "", 2147483647},
        {"-2147483648", "", -2147483648},
        {"1.5", ", which is not an integer; it is kept as 1", 1},
        {"-2.5", ", which is not an integer; it is kept as -2", -2},
        {"4.0", ", which is not an integer; it is kept as 4", 4},
        {"99999999999", range, std::nullopt},
        {"2147483648", range, std::nullopt},
        {"-2147483649", range, std::nullopt},
    };
    const std::size_t key = Group("300", "I0", 1);
    ASSERT_EQ(lines_[key + 4], " 90");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.value);
        const Lines warnings = Open(Damaged(key + 5, 1, {each.value}));
        if (each.said.empty()) {
            EXPECT_THAT(warnings, IsEmpty());
        } else {
            EXPECT_THAT(warnings, ElementsAre(About(1) + "the map's entry \"I0\" holds group 90 \"" + each.value +
                                              "\" at line " + std::to_string(key + 5) + each.said));
        }
        const JsonView map = Ask("b", "map");
        ASSERT_EQ(map.Has("I0"), each.kept.has_value());
        if (each.kept) {
            EXPECT_EQ(map["I0"].Int(), *each.kept);
        }
        EXPECT_EQ(map["R2"].Real(), 400);
    }
}

// A key that lost its name, b's "R2" written as "", names nothing that the duct reads: the entry is named with its
// value and not kept, and the duct has no width. Its first key, "DXF", so lost is named as the map's first.
TEST_F(DamagedDxf, AnEmptyMapKeyIsNamedAndItsEntryNotKept) {
    const std::size_t width = Group("300", "R2", 1);
    EXPECT_THAT(Open(Damaged(width + 1, 1, {""})),
                ElementsAre(About(1) + "the map's key after the entry \"I0\" is empty, group 300 \"\" at line " +
                            std::to_string(width + 1) + ": its entry's value, group 40 \"400\" at line " +
                            std::to_string(width + 5) + ", is not kept"));
    const JsonView map = Ask("b", "map");
    EXPECT_FALSE(map.Has("R2"));
    EXPECT_FALSE(map.Has(""));
    EXPECT_EQ(map["R3"].Real(), 400);
    EXPECT_EQ(Ask("b", "ports")[0]["size"].Dump(), "[0.0,400.0]");

    const std::size_t first = Group("300", "DXF", 1);
    EXPECT_THAT(Open(Damaged(first + 1, 1, {""})),
                ElementsAre(About(1) + "the map's first key is empty, group 300 \"\" at line " +
                            std::to_string(first + 1) + ": its entry's value, group 300 \"VYX_DBHVACDUCT\" at line " +
                            std::to_string(first + 5) + ", is not kept"));
    EXPECT_EQ(Ask("b", "map")["R2"].Real(), 400);
}

TEST_F(DamagedDxf, AMapPointWithoutItsZIsNamed) {
    EXPECT_THAT(Open(Damaged(Group("300", "Start", 1) + 8, 2)),
                ElementsAre(About(1) + "the map's point \"Start\" has no z; it is 0 now"));
    EXPECT_EQ(Ask("b", "map")["Start"].Dump(), "[2000.0,0.0,0.0]");
    EXPECT_EQ(Ask("b", "map")["End"].Dump(), "[4000.0,0.0,3000.0]");
}

// b's start gives its y twice, 0 and then 5: the last is kept, with the z after it. Its x given twice, 2000 and then
// 7, and its z, keep the last too. Each is named by the entry's key, as a point without its z is, since every map point
// has the same code.
TEST_F(DamagedDxf, AMapPointsYGivenTwiceIsNamedAndTheLastKeptWithItsZ) {
    EXPECT_THAT(Open(Damaged(Group("300", "Start", 1) + 8, 0, {" 21", "5"})),
                ElementsAre(MatchesRegex(About(1) + R"(the y of the map's point "Start" is given twice, "0" at line )"
                                                    R"([0-9]+ and "5" at line [0-9]+; the last is kept)")));
    EXPECT_EQ(Ask("b", "map")["Start"].Dump(), "[2000.0,5.0,3000.0]");
    EXPECT_EQ(Ask("b", "map")["End"].Dump(), "[4000.0,0.0,3000.0]");

    EXPECT_THAT(Open(Damaged(Group("300", "Start", 1) + 6, 0, {" 11", "7"})),
                ElementsAre(MatchesRegex(About(1) + R"(the x of the map's point "Start" is given twice, "2000" at )"
                                                    R"(line [0-9]+ and "7" at line [0-9]+; the last is kept)")));
    EXPECT_EQ(Ask("b", "map")["Start"].Dump(), "[7.0,0.0,3000.0]");

    // Its z given twice, 3000 on the line after its key's nine and then 9 two lines below, keeps the last too.
    const std::size_t key = Group("300", "Start", 1);
    EXPECT_THAT(
        Open(Damaged(key + 10, 0, {" 31", "9"})),
        ElementsAre(About(1) + "the z of the map's point \"Start\" is given twice, \"3000\" at line " +
                    std::to_string(key + 9) + " and \"9\" at line " + std::to_string(key + 11) + "; the last is kept"));
    EXPECT_EQ(Ask("b", "map")["Start"].Dump(), "[2000.0,0.0,9.0]");
    EXPECT_EQ(Ask("b", "map")["End"].Dump(), "[4000.0,0.0,3000.0]");
}

// b's start that lost its y leaves b out, named by the entry's key, as every map point has the same code.
TEST_F(DamagedDxf, AMapPointWithoutItsYLeavesItsObjectOutNamedByItsEntry) {
    const std::size_t key = Group("300", "Start", 1);
    EXPECT_THAT(LeftOutB(Damaged(key + 6, 2)), HasSubstr("it is damaged: the map's point \"Start\" has no y"));
}

// b's entry "L" holds a list of a map and then a point, which has lost its z: the warning names the entry that holds
// the list, and not the key read last, within the map before the point.
TEST_F(DamagedDxf, AMapPointWithoutItsZAfterAMapInAListIsNamedByItsEntry) {
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7}, "point"]}}})");
    Save();
    // The list's second item, a text, becomes a point of x and y only.
    const std::size_t item = Group("300", "point") - 2;
    EXPECT_THAT(Open(Damaged(item, 4, {" 90", "16389", " 11", "1.0", " 21", "2.0"})),
                ElementsAre(About(1) + "the map's point \"L\" has no z; it is 0 now"));
    EXPECT_EQ(Ask("b", "map")["R2"].Real(), 400);
}

// a names its partner at its end by a handle that the file does not hold; the joint is made again from the ports.
TEST_F(DamagedDxf, AReferenceToNothingIsNamed) {
    EXPECT_THAT(Open(Damaged(Group("300", "IdCNT2") + 5, 1, {"7FFF"})),
                ElementsAre(MatchesRegex(About(0) + "the reference " + GroupAt("340", "7FFF") +
                                         " is to no object of the file; it is null now")));
    EXPECT_EQ(Ask("", "objects").Items().size(), 3u);
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
}

// The drawing's settings and its connection record are objects that the module finds by their names in the
// dictionaries: an entry that lost its id is given the one object that its dictionary owns and no entry names, an
// object whose entry lost its name is not kept, for the module makes it again, and an entry given twice is kept once.
// Each is named, and a save writes each object and entry once.
TEST_F(DamagedDxf, ADamagedEntryOfADictionaryIsNamedAndSavedOnce) {
    Do(R"({"do": "set", "drawing": {"Qolm_HideDraw": 1}})");
    Save();
    // The lines that hold a name, in the classes, the entries and the types, of the file saved now and of the sound
    // one.
    const auto savedAsSound = [&](std::string_view line) {
        Do(R"({"do": "save", "path": "$1"})", path_);
        return LinesOf(Contents(path_), line) == LinesOf(sound_, line);
    };
    // The name of the settings' entry, and then the type of the settings object.
    const std::size_t settings = Group("3", "VYX_CONFIG");
    EXPECT_THAT(Open(Damaged(settings + 2, 2)),
                ElementsAre(MatchesRegex(Fill("DICTIONARY #5: the entry \"VYX_CONFIG\" at line $1 has lost its id; it "
                                              "is given VYX_CONFIG #[0-9A-F]+, the one object that the dictionary "
                                              "owns and no entry names",
                                              std::to_string(settings + 1)))));
    EXPECT_EQ(Ask("", "state")["drawing"]["Qolm_HideDraw"].Int(), 1);
    EXPECT_TRUE(savedAsSound("VYX_CONFIG"));

    // The root's entry of the record's dictionary, and the dictionary's entry of the record.
    const std::size_t record = Group("3", "IRecord", 1);
    EXPECT_THAT(
        Open(Damaged(record, 2)),
        ElementsAre(MatchesRegex("DICTIONARY #[0-9A-F]+: 1 group that it does not read, from group " +
                                 GroupAt("350", "[0-9A-F]+") + ", is not kept"),
                    MatchesRegex("TDBINTERFACERECORD #[0-9A-F]+: the id that names it in its owner DICTIONARY "
                                 "#[0-9A-F]+ has lost its name, and it is not kept; its module makes another")));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedAsSound("TDBINTERFACERECORD"));
    EXPECT_TRUE(savedAsSound("IRecord"));

    // The settings' entry that lost its name: the settings are not kept, and the module makes a new drawing's.
    EXPECT_THAT(Open(Damaged(settings, 2)),
                ElementsAre(MatchesRegex("DICTIONARY #5: 1 group that it does not read, from group " +
                                         GroupAt("350", "[0-9A-F]+") + ", is not kept"),
                            MatchesRegex("VYX_CONFIG #[0-9A-F]+: the id that names it in its owner DICTIONARY #5 has "
                                         "lost its name, and it is not kept; its module makes another, with a new "
                                         "one's values in place of those that it held")));
    EXPECT_FALSE(Ask("", "state")["drawing"].Has("Qolm_HideDraw"));
    EXPECT_TRUE(savedAsSound("VYX_CONFIG"));

    const std::size_t root = Group("3", "IRecord");
    const Lines entry(lines_.begin() + static_cast<std::ptrdiff_t>(root),
                      lines_.begin() + static_cast<std::ptrdiff_t>(root) + 4);
    EXPECT_THAT(Open(Damaged(root, 0, entry)),
                ElementsAre(MatchesRegex(Fill("DICTIONARY #5: the entry \"IRecord\" is given twice, \"$1\" at lines "
                                              "$2 and $3",
                                              lines_[root + 3], std::to_string(root + 3), std::to_string(root + 7)))));
    EXPECT_TRUE(savedAsSound("IRecord"));
    EXPECT_TRUE(savedAsSound("TDBINTERFACERECORD"));

    // The record's entry with its id to no object of the file: it is given the record, which its dictionary owns
    // and no entry names, rather than the module making another beside it.
    const std::string dictionary = lines_[root + 3];
    const std::string recordHandle = lines_[record + 3];
    EXPECT_THAT(
        Open(Damaged(record + 3, 1, {"7FFF"})),
        ElementsAre(Fill("DICTIONARY #$1: the entry \"IRecord\" at line $2 has an id to no object of the file, "
                         "group 350 \"7FFF\" at line $3; it is given TDBINTERFACERECORD #$4, the one object that "
                         "the dictionary owns and no entry names",
                         dictionary, std::to_string(record + 1), std::to_string(record + 3), recordHandle)));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedAsSound("TDBINTERFACERECORD"));
    EXPECT_TRUE(savedAsSound("IRecord"));

    // The entry given again with the id of a second record, which follows it: the first is kept, and the second,
    // which no entry names then, is not.
    Lines again = {"  3", "IRecord", "350", "7FFE"};
    const std::size_t recordAt = record + 4;
    ASSERT_EQ(lines_[recordAt + 1], "TDBINTERFACERECORD");
    ASSERT_EQ(lines_[recordAt + 3], recordHandle);
    for (std::size_t line = recordAt; line == recordAt || lines_[line] != "  0"; ++line) again.push_back(lines_[line]);
    again[4 + 3] = "7FFE";
    EXPECT_THAT(Open(Damaged(recordAt, 0, again)),
                ElementsAre(Fill("DICTIONARY #$1: the entry \"IRecord\" is given twice, \"$2\" at line $3 and \"7FFE\" "
                                 "at line $4; the first is kept",
                                 dictionary, recordHandle, std::to_string(record + 3), std::to_string(record + 7)),
                            Fill("TDBINTERFACERECORD #7FFE: it is named only by the entry \"IRecord\" given again at "
                                 "line $1, and is not kept: the name holds its first id",
                                 std::to_string(record + 7))));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedAsSound("TDBINTERFACERECORD"));
    EXPECT_TRUE(savedAsSound("IRecord"));

    // The root's entry of the record's dictionary given again after itself, without an id, and the settings' entry
    // without its id: the first loses nothing and is not kept, and the settings object is the second's.
    Lines lines = lines_;
    const std::size_t copy = root + 4;
    const std::size_t settingsId = settings + 2;
    for (const std::size_t at : {std::max(copy, settingsId), std::min(copy, settingsId)}) {
        const auto place = lines.begin() + static_cast<std::ptrdiff_t>(at);
        if (at == copy) {
            lines.insert(place, {"  3", "IRecord"});
        } else {
            lines.erase(place, place + 2);
        }
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    // The lines of the codes, moved by the edit before them.
    const std::size_t copyLine = copy + 1 - (settingsId < copy ? 2 : 0);
    const std::size_t rootLine = root + 1 - (settingsId <= root ? 2 : 0);
    const std::size_t settingsLine = settings + 1 + (copy <= settings ? 2 : 0);
    EXPECT_THAT(
        Open(text),
        ElementsAre(Fill("DICTIONARY #5: the entry \"IRecord\" at line $1 has lost its id, and is not kept: the "
                         "name holds the id of its entry at line $2",
                         std::to_string(copyLine), std::to_string(rootLine)),
                    MatchesRegex(Fill("DICTIONARY #5: the entry \"VYX_CONFIG\" at line $1 has lost its id; it "
                                      "is given VYX_CONFIG #[0-9A-F]+, the one object that the dictionary "
                                      "owns and no entry names",
                                      std::to_string(settingsLine)))));
    EXPECT_EQ(Ask("", "state")["drawing"]["Qolm_HideDraw"].Int(), 1);
    EXPECT_TRUE(savedAsSound("IRecord"));
    EXPECT_TRUE(savedAsSound("VYX_CONFIG"));
}

// The root's entry of the settings, or of the record's dictionary, deleted whole, its name and its id: the object,
// which the root owns and no entry names, has lost the name that the module looks it up by. It is not kept, and the
// module makes its settings, with a new drawing's values, which the word says, or its record, again, once. So is the
// record where the entry of the record's dictionary is deleted whole: the dictionary holds only the module's objects,
// and the record holds nothing in DXF that the drawing's joints do not give again.
TEST_F(DamagedDxf, AnObjectOfTheModuleWhoseEntryAtTheRootIsDeletedWholeIsNamedAndSavedOnce) {
    Do(R"({"do": "set", "drawing": {"Qolm_HideDraw": 1}})");
    Save();
    // The lines that hold the type, in the classes, the entries and the records, as many as in the sound file.
    const auto savedOnce = [&](std::string_view type) {
        Do(R"({"do": "save", "path": "$1"})", path_);
        return LinesOf(Contents(path_), type) == LinesOf(sound_, type);
    };
    const std::size_t settings = Group("3", "VYX_CONFIG");
    EXPECT_THAT(Open(Damaged(settings, 4)),
                ElementsAre(Fill("DICTIONARY #5: VYX_CONFIG #$1, which it owns and no entry names, is not kept: its "
                                 "module looks it up by a name that is lost, and makes another, with a new one's "
                                 "values in place of those that it held",
                                 lines_[settings + 3])));
    // The settings are a new drawing's, which has not the one set in the sound file.
    EXPECT_FALSE(Ask("", "state")["drawing"].Has("Qolm_HideDraw"));
    EXPECT_TRUE(savedOnce("VYX_CONFIG"));

    const std::size_t root = Group("3", "IRecord");
    EXPECT_THAT(Open(Damaged(root, 4)),
                ElementsAre(Fill("DICTIONARY #5: DICTIONARY #$1, which it owns and no entry names, is not kept: its "
                                 "module looks it up by a name that is lost, and makes another",
                                 lines_[root + 3])));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedOnce("TDBINTERFACERECORD"));

    const std::size_t inner = Group("3", "IRecord", 1);
    EXPECT_THAT(Open(Damaged(inner, 4)),
                ElementsAre(Fill("DICTIONARY #$1: TDBINTERFACERECORD #$2, which it owns and no entry names, is not "
                                 "kept: its module looks it up by a name that is lost, and makes another",
                                 lines_[root + 3], lines_[inner + 3])));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedOnce("TDBINTERFACERECORD"));

    // Both entries deleted, which follow one another: the record's dictionary is made again from the joints, and the
    // settings with a new drawing's values, which the word says of them.
    ASSERT_EQ(settings, root + 4);
    EXPECT_THAT(Open(Damaged(root, 8)),
                ElementsAre(Fill("DICTIONARY #5: 2 objects that it owns and no entry names, DICTIONARY #$1 and "
                                 "VYX_CONFIG #$2, are not kept: their module looks them up by names that are lost, and "
                                 "makes others, with a new one's values in place of those that VYX_CONFIG #$2 held",
                                 lines_[root + 3], lines_[settings + 3])));
    EXPECT_FALSE(Ask("", "state")["drawing"].Has("Qolm_HideDraw"));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    EXPECT_TRUE(savedOnce("VYX_CONFIG"));
    EXPECT_TRUE(savedOnce("TDBINTERFACERECORD"));

    // The settings whose level lost its version, which would be kept as they came, are the module's all the same:
    // with their entry deleted, they are left out as the others, and not written back beside the new ones.
    const std::size_t version = Group("100", "TDbConfig") + 2;
    ASSERT_LT(settings, version);
    Lines lines = lines_;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(version),
                lines.begin() + static_cast<std::ptrdiff_t>(version + 2));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(settings),
                lines.begin() + static_cast<std::ptrdiff_t>(settings + 4));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_THAT(Open(text),
                ElementsAre(Fill("DICTIONARY #5: VYX_CONFIG #$1, which it owns and no entry names, is not kept: its "
                                 "module looks it up by a name that is lost, and makes another, with a new one's "
                                 "values in place of those that it held",
                                 lines_[settings + 3])));
    EXPECT_FALSE(Ask("", "state")["drawing"].Has("Qolm_HideDraw"));
    EXPECT_TRUE(savedOnce("VYX_CONFIG"));
    EXPECT_THAT(Open(Contents(path_)), testing::IsEmpty());
}

// A sound file of another program: the root names an extension dictionary of its own in its head, which holds that
// program's record under "ROOTX" and a second settings object, a sibling's, under "SIB_CFG". The dictionary is the
// root's and no module's, and is kept with both, without a word; so is such a dictionary where the root does not name
// it, which the root owns and no entry names: it holds a record of no module, and is kept as it came. Nothing is made
// again, the module's own settings stay the root's entry, and a save writes the root's extension dictionary as its
// own again.
TEST_F(DamagedDxf, TheRootsOwnDictionaryThatHoldsAModulesObjectAmongOthersIsKeptWithAllItHolds) {
    Lines config = Record(sound_, "VYX_CONFIG", 0);
    ASSERT_EQ(config[4], "330");
    config[3] = "7F03";
    config[5] = "7F01";
    Lines extension = {"  0", "DICTIONARY",  "  5", "7F01",    "330", "5",    "100", "AcDbDictionary",
                       "281", "1",           "  3", "ROOTX",   "350", "7F02", "  3", "SIB_CFG",
                       "350", "7F03",        "  0", "XRECORD", "  5", "7F02", "330", "7F01",
                       "100", "AcDbXrecord", "280", "1",       "  1", "kept"};
    extension.insert(extension.end(), config.begin(), config.end());
    for (const bool isNamed : {true, false}) {
        SCOPED_TRACE(isNamed);
        Lines lines = lines_;
        // Before the type line of the last section's end, the objects'.
        const auto end = std::find(lines.rbegin(), lines.rend(), "ENDSEC").base() - 2;
        lines.insert(end, extension.begin(), extension.end());
        const std::size_t root = Group("0", "DICTIONARY");
        ASSERT_EQ(lines[root + 4], "330");
        if (isNamed) {
            const Lines bracket = {"102", "{ACAD_XDICTIONARY", "360", "7F01", "102", "}"};
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(root + 4), bracket.begin(), bracket.end());
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        EXPECT_THAT(Open(text), ElementsAre());
        Do(R"({"do": "save", "path": "$1"})", path_);
        const std::string saved = Contents(path_);
        EXPECT_EQ(LinesOf(saved, "ROOTX"), 1u);
        EXPECT_EQ(LinesOf(saved, "SIB_CFG"), 1u);
        EXPECT_EQ(LinesOf(saved, "kept"), 1u);
        // The class, the root's entry and the two objects.
        EXPECT_EQ(LinesOf(saved, "VYX_CONFIG"), 4u);
        // The root names its extension dictionary again, which ezdxf finds by that alone.
        if (isNamed) {
            const Lines head = Record(saved, "DICTIONARY", 0);
            const Lines link = {"{ACAD_XDICTIONARY", "360", "7F01", "102", "}"};
            EXPECT_NE(std::ranges::search(head, link).begin(), head.end());
        }
    }
}

// The root's entry of the record's dictionary with the id of the dictionary of groups, a record that the writer makes
// for the format alone and the reader leaves out: the entry has lost its object, and is given the record's dictionary,
// which the root owns and no entry names, rather than the module making another beside it. Under another name where
// the root owns nothing that no entry names, such an id loses nothing.
TEST_F(DamagedDxf, AnEntryWithTheIdOfARecordThatTheWriterMakesIsGivenItsObject) {
    const std::size_t root = Group("3", "IRecord");
    const std::string dictionary = lines_[root + 3];
    const std::string groups = lines_[Group("3", "ACAD_GROUP") + 3];
    EXPECT_THAT(Open(Damaged(root + 3, 1, {groups})),
                ElementsAre(Fill("DICTIONARY #5: the entry \"IRecord\" at line $1 has an id to a record that the "
                                 "host's writer makes for the format alone, group 350 \"$2\" at line $3; it is given "
                                 "DICTIONARY #$4, the one object that the dictionary owns and no entry names",
                                 std::to_string(root + 1), groups, std::to_string(root + 3), dictionary)));
    EXPECT_EQ(Ask("a", "ports")[1]["joined"].Text(), "b");
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_EQ(Contents(path_), sound_);

    EXPECT_THAT(Open(Damaged(root, 0, {"  3", "Groups", "350", groups})), ElementsAre());
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_EQ(Contents(path_), sound_);
}

TEST_F(DamagedDxf, AnUnexpectedGroupIsNamed) {
    EXPECT_THAT(Open(Damaged(Group("100", "TDbPipeBase", 1) + 4, 0, {" 42", "1.5"})),
                ElementsAre(MatchesRegex(About(1) + "1 group that it does not read, from group " +
                                         GroupAt("42", "1.5") + ", is not kept")));
}

// Every level of b names a group that it does not read as TDbPipeBase does above: also the kernel's after its map,
// where only a key would be an entry past the map's count, and a level that reads groups of its own after its
// version. One before the section that a duct writes for readers without the module leaves the section read.
TEST_F(DamagedDxf, AnUnexpectedGroupIsNamedAtEveryLevel) {
    const std::size_t interfaces = Group("100", "TDbInterfacesObj", 1);
    for (const std::size_t at : {interfaces, interfaces + 4, Group("100", "TDbHvacDuct", 1) + 4}) {
        SCOPED_TRACE(lines_[at]);
        EXPECT_THAT(Open(Damaged(at, 0, {" 77", "5"})),
                    ElementsAre(About(1) + "1 group that it does not read, from group 77 \"5\" at line " +
                                std::to_string(at + 1) + ", is not kept"));
        EXPECT_EQ(Ask("b", "ports")[1]["joined"].Text(), "c");
    }
}

// The drawing's settings have one level, whose marker is lost: no object of their kind is written without markers, and
// the record is named, and read all the same, so that a save gives the sound file again.
TEST_F(DamagedDxf, TheSettingsWithoutTheirMarkerAreNamedAndKept) {
    const std::size_t marker = Group("100", "TDbConfig");
    EXPECT_THAT(Open(Damaged(marker, 2)),
                ElementsAre(MatchesRegex("VYX_CONFIG #[0-9A-F]+: it has no subclass markers: its first, \"TDbConfig\", "
                                         "is missing before group " +
                                         GroupAt("70", "1") + "; its data are read without them")));
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_TRUE(Contents(path_) == sound_);
}

// A layer that b's level TDbInterfacesObj gives twice is named by the group kept: the last, as a map keeps the last of
// a key given twice. The other layer, which goes with it, follows.
TEST_F(DamagedDxf, ALayerThatALevelGivesTwiceIsNamedAndTheLastKept) {
    Do(R"({"do": "layer", "name": "Hidden"})");
    Save();
    // A layer's handle is on the line seven before its name's.
    const std::size_t firstLayer = Group("0", "LAYER");
    ASSERT_EQ(lines_[firstLayer + 11], "0");
    const std::string zero = lines_[firstLayer + 3];
    const std::string hidden = lines_[Group("2", "Hidden") - 7];
    const std::size_t at = Group("100", "TDbInterfacesObj", 1) + 4;
    // The same layer twice loses nothing, and is named more briefly.
    const std::string firstLine = std::to_string(at + 1);
    const std::string secondLine = std::to_string(at + 3);
    const struct {
        const char* code;
        const char* what;
        std::string first;
        const char* other;
        std::string given;
    } cases[] = {
        {"340", "dash layer", zero, "341",
         "\"" + zero + "\" at line " + firstLine + " and \"" + hidden + "\" at line " + secondLine +
             "; the last is kept"},
        {"341", "centre layer", hidden, "340", "\"" + hidden + "\" at lines " + firstLine + " and " + secondLine},
    };
    for (const auto& [code, what, first, other, given] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THAT(Open(Damaged(at, 0, {code, first, code, hidden, other, hidden})),
                    ElementsAre(About(1) + "the " + what + " (group " + code +
                                ") of the level TDbInterfacesObj is given twice, " + given));
        const std::string saved = TempPath("saved.dxf");
        Do(R"({"do": "save", "path": "$1"})", saved);
        EXPECT_THAT(Contents(saved), HasSubstr("TDbInterfacesObj\n 70\n1\n340\n" + hidden + "\n341\n" + hidden +
                                               "\n100\nTDbPipeBase\n"));
    }
}

// An object's two layers go together, one that is not set as the null handle. b's level TDbInterfacesObj that gives one
// without the other has lost it, and its elements draw on the object's own layer in its place. Saved, the level gives
// both, and opens again without a word.
TEST_F(DamagedDxf, ALayerThatALevelGivesWithoutTheOtherIsNamed) {
    Do(R"({"do": "layer", "name": "Hidden"})");
    Save();
    const std::string hidden = lines_[Group("2", "Hidden") - 7];
    const std::size_t at = Group("100", "TDbInterfacesObj", 1) + 4;
    const std::string dashLost =
        "gives its centre layer without its dash layer (group 340); its covered pieces are "
        "drawn on the object's own layer";
    const std::string centreLost =
        "gives its dash layer without its centre layer (group 341); its centre lines are "
        "drawn on the object's own layer";
    // The writer gives both where either is set, one that is not as handle 0, so a lone null layer is what is left of
    // a pair whose set layer went. Earlier files gave each only where it was set: a lone set layer is such a file's,
    // and loses nothing; it gains its null partner when it is saved.
    const struct {
        const char* code;
        std::string value;
        std::string warning;
        std::string saved;
    } cases[] = {
        {"340", "0", centreLost, ""},
        {"341", "0", dashLost, ""},
        {"340", hidden, "", "340\n" + hidden + "\n341\n0\n"},
        {"341", hidden, "", "340\n0\n341\n" + hidden + "\n"},
    };
    for (const auto& [code, value, warning, saved] : cases) {
        SCOPED_TRACE(std::string(code) + " " + value);
        const Lines warnings = Open(Damaged(at, 0, {code, value}));
        if (warning.empty()) {
            EXPECT_EQ(warnings, Lines{});
        } else {
            EXPECT_THAT(warnings, ElementsAre(About(1) + "the level TDbInterfacesObj " + warning));
        }
        Do(R"({"do": "save", "path": "$1"})", path_);
        const std::string resaved = Contents(path_);
        EXPECT_THAT(resaved, HasSubstr("TDbInterfacesObj\n 70\n1\n" + saved + "100\nTDbPipeBase\n"));
        EXPECT_EQ(Open(resaved), Lines{});
    }
    // A lone layer whose handle is to no object is named as such, and says nothing of the other, which an earlier file
    // did not give; it is null now.
    for (const char* code : {"340", "341"}) {
        SCOPED_TRACE(code);
        EXPECT_THAT(Open(Damaged(at, 0, {code, "FFFF"})),
                    ElementsAre(About(1) + "the reference " + code + " \"FFFF\" at line " + std::to_string(at + 1) +
                                " is to no object of the file; it is null now"));
    }
    // An object given only one of them by its maker saves the other with it.
    Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "dashLayer": "Hidden", "map": {"FitSrv": "HvacFit",
         "Runtime": 1, "Start": [0, 1000, 3000], "End": [2000, 1000, 3000], "Normal": [0, 0, 1], "I0": 1,
         "R2": 400.0, "R3": 400.0}})");
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_THAT(Contents(path_), HasSubstr("TDbInterfacesObj\n 70\n1\n340\n" + hidden + "\n341\n0\n"));
    EXPECT_EQ(Open(Contents(path_)), Lines{});
}

// A group of a code that no part of a map has, neither a count's, a key's, a type's nor a value's, is passed over
// wherever it stands in b's map, also in a map inside a list, and named; the map is kept whole. A binary chunk there is
// named so too, and not as proxy graphics, which an entity has in its common data.
TEST_F(DamagedDxf, AGroupThatNoPartOfAMapHasIsNamedAndTheMapKept) {
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7, "more": 8}, "point"]}}})");
    Save();
    const struct {
        std::size_t at;
        std::string where;
    } cases[] = {
        {Group("300", "R2", 1), "after the key \"I0\""},    {Group("300", "I0", 1) + 2, "after the key \"I0\""},
        {Group("290", "1", 1) + 2, "before its first key"}, {Group("300", "more"), "after the key \"inner\""},
        {Group("300", "point") - 2, "after the key \"L\""},
    };
    const std::pair<std::string, std::string> groups[] = {{" 77", "5"}, {"310", "0102"}};
    for (const auto& [code, value] : groups) {
        for (const auto& [at, where] : cases) {
            SCOPED_TRACE(code + " " + where + " at " + std::to_string(at));
            EXPECT_THAT(
                Open(Damaged(at, 0, {code, value})),
                ElementsAre(About(1) + "group " + code.substr(code.find_first_not_of(' ')) + " \"" + value +
                            "\" at line " + std::to_string(at + 1) + " inside the map, " + where + ", is not kept"));
            const JsonView map = Ask("b", "map");
            EXPECT_EQ(map["I0"].Int(), 1);
            EXPECT_EQ(map["R2"].Real(), 400);
            EXPECT_EQ(map["L"].Dump(), R"({"list":[{"inner":7,"more":8},"point"]})");
        }
    }
}

// b's list "L" holds a map of two entries, whose first is given again: as for a whole map, the key is named, and the
// entry past the count is not kept. The list's next item is read where it stands.
TEST_F(DamagedDxf, ARepeatedEntryOfAMapInAListIsNamedWithTheEntriesPastTheCount) {
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7, "more": 8}, "point"]}}})");
    Save();
    const std::size_t more = Group("300", "more");
    EXPECT_THAT(Open(Damaged(more, 0, {"300", "inner", " 90", "3", " 90", "9"})),
                ElementsAre(About(1) +
                                "the list \"L\" has a map, its item 1, that holds more entries than its count "
                                "says; those past the count, from group 300 \"more\" at line " +
                                std::to_string(more + 7) + ", are not kept",
                            About(1) + "the map has the key \"inner\" twice; the last is kept"));
    EXPECT_EQ(Ask("b", "map")["L"].Dump(), R"({"list":[{"inner":9},"point"]})");
    EXPECT_EQ(Ask("b", "map")["R2"].Real(), 400);
}

// b's list "L" holds a map whose last entry is the list "S", then a map; b's entry "M" follows "L". A count one short
// leaves an item past it, which its type begins. Past the count of "L", where the key "M" belongs, or the next level
// where "L" ends the map, the item is plainly one too many: as for a map's entries past its count, it is named with
// its line and not kept. "S" ends with the first item of "L": an item past its count could be the next of "L" as well,
// and is read so, until "L" has one past its own count. Which count fell short, that of "S" or that of "L", is told by
// the kinds of the items: the second map of "S", of one entry as its first, is no item of "L", whose first has two, and
// it is kept in "S". Where the kinds cannot tell, both lists are named, and the reading is a guess: the item past the
// count is taken for that of "S", and the item read as the next of "L" is not kept, and "L" keeps its own in their
// place. Where more than one inner list ends so, none is taken, and the items past the count of "L" are not kept.
// Lists that end together lose the same items: the outer is named.
TEST_F(DamagedDxf, AListsItemsPastItsCountAreNamedAndNotKept) {
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7, "S": {"list": [{"k": 1}, {"k": 2}]}},
         {"tag": "B"}]}, "M": 5}})");
    Save();
    EXPECT_EQ(Open(sound_), Lines{});
    const std::size_t list = Group("300", "L");
    const std::size_t sub = Group("300", "S");
    ASSERT_EQ(Lines(lines_.begin() + list, lines_.begin() + list + 6), (Lines{"300", "L", " 90", "16395", " 90", "2"}));
    ASSERT_EQ(Lines(lines_.begin() + sub, lines_.begin() + sub + 6), (Lines{"300", "S", " 90", "16395", " 90", "2"}));
    // The types of the second items of "S" and of "L", each a map's.
    const std::size_t secondOfSub = Group("300", "k", 1) - 4;
    const std::size_t secondOfList = Group("300", "tag") - 4;
    for (const std::size_t type : {secondOfSub, secondOfList}) {
        ASSERT_EQ(Lines(lines_.begin() + type, lines_.begin() + type + 4), (Lines{" 90", "16394", " 90", "1"}));
    }
    const auto past = [&](const std::string& name, std::size_t type) {
        return About(1) + "the list \"" + name + "\" holds more items than its count says; those past the count, " +
               "from group 90 \"16394\" at line " + std::to_string(type + 1) + ", are not kept";
    };
    // Either list, from the inner one, which the item read as item `item` of "L" at the type's line may be past.
    const auto either = [&](const std::string& lists, std::size_t item, std::size_t type) {
        return About(1) + lists + " holds more items than its count says, and which items are whose cannot be told; " +
               "the item read as item " + std::to_string(item) +
               " of the list \"L\", from group 90 \"16394\" at line " + std::to_string(type + 1) + ", is not kept";
    };
    const std::string sOrL = "the list \"S\", or the list \"L\" that holds it,";
    const std::string whole = R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}}]})";
    const struct {
        std::size_t count;
        std::string warning;
        std::string kept;
    } cases[] = {
        {list + 5, past("L", secondOfList), whole},
        {sub + 5,
         About(1) + "the list \"S\" holds more items than its count says; the one past the count, from group 90 " +
             "\"16394\" at line " + std::to_string(secondOfSub + 1) +
             ", is kept in it, since its kind tells it from the items of the list \"L\" that holds it",
         R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}},{"tag":"B"}]})"},
    };
    for (const auto& [count, warning, kept] : cases) {
        SCOPED_TRACE(warning);
        EXPECT_THAT(Open(Damaged(count, 1, {"1"})), ElementsAre(warning));
        const JsonView map = Ask("b", "map");
        EXPECT_EQ(map["L"].Dump(), kept);
        EXPECT_EQ(map["M"].Int(), 5);
        EXPECT_EQ(map["R2"].Real(), 400);
    }
    // The drawing open is the last damaged file's: "L" is given again whole, without "M".
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7, "S": {"list": [{"k": 1}, {"k": 2}]}},
         {"tag": "B"}]}, "M": null}})");
    Save();
    EXPECT_EQ(Open(sound_), Lines{});
    EXPECT_THAT(Open(Damaged(list + 5, 1, {"1"})), ElementsAre(past("L", Group("300", "tag") - 4)));
    EXPECT_EQ(Ask("b", "map")["L"].Dump(), whole);
    EXPECT_EQ(Ask("", "objects").Items().size(), 3u);
    // "L" holds a third map, and its count of three one short, or "S" ends with the second: the same groups follow
    // each, the maps of "S" and of "L" have two entries each, and the guess takes the second map of "L", from the type
    // of "B", for an item past the count of "S". Or
    // "L" holds the maps after "S" each with its own last list, "T" and "U" (which ends with "L" and leaves it its
    // items past the count), and the count of "S" is one short: the second item of "S", read as the second of "L",
    // is kept there, and the last of "L", the map "D", read as its fifth, is not kept.
    const struct {
        std::string held;
        std::string count;  ///< The list whose count is one short.
        std::string lists;
        std::size_t item;
        std::string kept;
    } guessed[] = {
        {R"({"list":[{"inner":7,"S":{"list":[{"k":1,"j":1},{"k":2,"j":2}]}},{"tag":"B","n":1},{"tag":"C","n":2}]})",
         "L", sOrL, 2, R"({"list":[{"inner":7,"S":{"list":[{"k":1,"j":1},{"k":2,"j":2}]}},{"tag":"C","n":2}]})"},
        {R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}},{"y":2,"T":{"list":["a","b"]}},)"
         R"({"z":3,"U":{"list":["c"]}},{"tag":"D"}]})",
         "S", "the list \"S\", a later list that the list \"L\" holds, or the list \"L\" itself,", 5,
         R"({"list":[{"inner":7,"S":{"list":[{"k":1}]}},{"k":2},{"y":2,"T":{"list":["a","b"]}},)"
         R"({"z":3,"U":{"list":["c"]}}]})"},
    };
    for (const auto& [held, count, lists, item, kept] : guessed) {
        SCOPED_TRACE(held);
        Do(R"({"do": "put", "of": "b", "map": {"L": $1, "M": 5}})", held);
        Save();
        EXPECT_EQ(Open(sound_), Lines{});
        EXPECT_EQ(Ask("b", "map")["L"].Dump(), held);
        // The item not kept is the map "B" or "D", the first with the key "tag".
        const std::size_t notKept = Group("300", "tag") - 4;
        const std::size_t told = Group("300", count) + 4;
        ASSERT_EQ(lines_[told], " 90");
        EXPECT_THAT(Open(Damaged(told + 1, 1, {std::to_string(std::stoi(lines_[told + 1]) - 1)})),
                    ElementsAre(either(lists, item, notKept)));
        EXPECT_EQ(Ask("b", "map")["L"].Dump(), kept);
        EXPECT_EQ(Ask("b", "map")["M"].Int(), 5);
    }
    // Or the key "M" after "L" is lost, the last of the map, and its type and value are read as an item past the count
    // of "L": the map then lacks its last key, where the next level's marker stands, and the word says that the key
    // may be lost where the item past the count began.
    const std::size_t m = Group("300", "M");
    ASSERT_EQ(Lines(lines_.begin() + m, lines_.begin() + m + 8),
              (Lines{"300", "M", " 90", "3", " 90", "5", "100", "TDbInterfacesObj"}));
    EXPECT_THAT(LeftOutB(Damaged(m, 2)),
                HasSubstr(About(1) +
                          "it is damaged: expected group code 300 inside the map, after the key \"L\", where group 100 "
                          "\"TDbInterfacesObj\" at line " +
                          std::to_string(m + 5) + " stands; a key may be lost before group 90 \"3\" at line " +
                          std::to_string(m + 1) + ", which was read as an item past the count of the list \"L\""));
}

// b's list "L" holds a map that ends with the list "S", whose first item ends with the list "T". A count of "T" one
// short leaves its last item to be read as the next of "S", the next of "S" as that of "L", and the next of "L" past
// its count. Any of the three may be the one that fell short, and the kinds of the items tell which where they differ:
// a text is no item of "S", whose first is a map, and a map of one entry none of "L", whose first has two. Each item is
// then kept in its own list. Where the items of "T" and of "S" are alike, either may have fallen short, and both are
// named, or all three where those of "L" are alike too; the guess of two lists then stands. Where the items that "S"
// and "L" read after it are of the kinds of their own, "L" fell short, and its items past the count are not kept.
TEST_F(DamagedDxf, AnInnerListsItemsPastItsCountAreKeptInItWhereTheirKindsTell) {
    const struct {
        std::string held;
        std::string shortOne;  ///< The list whose count is made one short.
        std::string words;     ///< What is said, before the group that it names.
        std::string from;      ///< The key or text after the type of that group.
        std::size_t before;    ///< The lines from the type to it.
        std::string after;     ///< What is said after the group.
        std::string kept;
    } cases[] = {
        {R"({"list":[{"inner":7,"S":{"list":[{"T":{"list":["a","b"]}},{"z":1}]}},"x"]})", "T",
         "the list \"T\" holds more items than its count says; the one past the count, from group 90 \"8\"", "b", 2,
         ", is kept in it, since its kind tells it from the items of the list \"S\" that holds it",
         R"({"list":[{"inner":7,"S":{"list":[{"T":{"list":["a","b"]}},{"z":1}]}},"x"]})"},
        {R"({"list":[{"inner":7,"S":{"list":[{"T":{"list":[{"a":1},{"b":2}]}},{"z":1}]}},{"y":1}]})", "T",
         "the list \"T\", or the list \"S\" that holds it, holds more items than its count says, and which items "
         "are whose cannot be told; the item read as item 2 of the list \"L\", from group 90 \"16394\"",
         "z", 4, ", is not kept", R"({"list":[{"inner":7,"S":{"list":[{"T":{"list":[{"a":1}]}},{"b":2}]}},{"y":1}]})"},
        {R"({"list":[{"S":{"list":[{"T":{"list":[{"a":1},{"b":2}]}},{"z":1}]}},{"y":1}]})", "T",
         "the list \"T\", the list \"S\" that holds it, or the list \"L\" that holds them, holds more items than "
         "its count says, and which items are whose cannot be told; the item read as item 2 of the list \"L\", from "
         "group 90 \"16394\"",
         "z", 4, ", is not kept", R"({"list":[{"S":{"list":[{"T":{"list":[{"a":1}]}},{"b":2}]}},{"y":1}]})"},
        {R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}},{"tag":"B","n":1},{"tag":"C","n":2}]})", "L",
         "the list \"L\" holds more items than its count says; those past the count, from group 90 \"16394\"", "C", 8,
         ", are not kept", R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}},{"tag":"B","n":1}]})"},
    };
    for (const auto& [held, shortOne, words, from, before, after, kept] : cases) {
        SCOPED_TRACE(held);
        Do(R"({"do": "put", "of": "b", "map": {"L": $1, "M": 5}})", held);
        Save();
        EXPECT_EQ(Open(sound_), Lines{});
        ASSERT_EQ(Ask("b", "map")["L"].Dump(), held);
        const std::size_t type = Group("300", from) - before;
        ASSERT_EQ(lines_[type], " 90");
        const std::size_t count = Group("300", shortOne) + 4;
        ASSERT_EQ(lines_[count], " 90");
        EXPECT_THAT(Open(Damaged(count + 1, 1, {std::to_string(std::stoi(lines_[count + 1]) - 1)})),
                    ElementsAre(About(1) + words + " at line " + std::to_string(type + 1) + after));
        EXPECT_EQ(Ask("b", "map")["L"].Dump(), kept);
        EXPECT_EQ(Ask("b", "map")["M"].Int(), 5);
    }
}

// A count too high inside b's list "L" reads what follows as its own, and the map comes up short at the record's end,
// where b is left out. The word names the place where the count's items likely end: in "S", whose items are
// texts, a map, the next item of "L", that it took for its third; or, for the map that is the first item of "L",
// given a third entry, the next item of "L", which its list "S" read as an item past its count.
TEST_F(DamagedDxf, ACountTooHighInsideAListNamesWhereItsItemsEnd) {
    const struct {
        std::string held;
        std::string count;  ///< The key after which the count stands, four lines on, that is made one more.
        std::string said;   ///< With $1 for the line of the type of "B".
    } cases[] = {
        {R"({"list":[{"inner":7,"S":{"list":["a","b"]}},{"tag":"B"}]})", "S",
         "the list \"S\" may count more items than it holds: its items end before group 90 \"16394\" at line $1, its "
         "item 3 of the 3 that it counts, which is of another kind than its first"},
        {R"({"list":[{"inner":7,"S":{"list":[{"k":1},{"k":2}]}},{"tag":"B"}]})", "L",
         "the map that holds the list \"S\" may count more entries than it holds, or have lost a key, before group 90 "
         "\"16394\" at line $1, which was read as an item past the count of the list \"S\""},
    };
    for (const auto& [held, count, said] : cases) {
        SCOPED_TRACE(held);
        // b again, which the damaged file before left out.
        EXPECT_EQ(Open(sound_), Lines{});
        Do(R"({"do": "put", "of": "b", "map": {"L": $1, "M": 5}})", held);
        Save();
        EXPECT_EQ(Open(sound_), Lines{});
        // The count of the list "S", or that of the first item of "L", the map after the list's own count.
        const std::size_t at = Group("300", count) + (count == "L" ? 8 : 4);
        ASSERT_EQ(lines_[at], " 90");
        const std::size_t type = Group("300", "tag") - 4;
        ASSERT_EQ(Lines(lines_.begin() + type, lines_.begin() + type + 2), (Lines{" 90", "16394"}));
        const std::size_t end = Group("100", "TDbInterfacesObj", 1);
        EXPECT_THAT(LeftOutB(Damaged(at + 1, 1, {std::to_string(std::stoi(lines_[at + 1]) + 1)})),
                    HasSubstr(About(1) +
                              "it is damaged: expected group code 90 inside the map, after the key \"L\", where group "
                              "100 \"TDbInterfacesObj\" at line " +
                              std::to_string(end + 1) + " stands; " + Fill(said, std::to_string(type + 1))));
    }
}

// b ends after its kernel data: its own levels are gone, and with them nothing that its map does not hold.
TEST_F(DamagedDxf, AnEntityThatEndsBetweenItsLevelsNamesEachMissingOne) {
    const std::size_t from = Group("100", "TDbInterfacesObj", 1);
    EXPECT_THAT(Open(Damaged(from, Group("0", "VYX_DBHVACDUCT", 2) - from)),
                ElementsAre(About(1) + "the level TDbHvacDuct is missing; its fields keep their defaults",
                            About(1) + "the level TDbInterfacesObj is missing; its fields keep their defaults",
                            About(1) + "the level TDbPipeBase is missing; its fields keep their defaults"));
    EXPECT_EQ(Ask("b", "map")["R2"].Real(), 400);
}

// b cannot be kept: it is left out, named with what it lacks, and the rest of the file is kept. a and c, which refer to
// it as their partner, have each reference named, and are joined to nothing.
TEST_F(DamagedDxf, AnEntityCutShortOrWithoutAGroupItNeedsCannotBeKept) {
    const std::size_t from = Group("300", "R3", 1);
    // The two lines of b's group 141 are cut, which moves c's lines up.
    const std::size_t cut = Group("141", "0", 1);
    const std::size_t ofB = Group("0", "VYX_DBHVACDUCT", 1);
    const std::size_t afterB = Group("0", "VYX_DBHVACDUCT", 2);
    Lines references;
    for (std::size_t at = 0; at + 1 < lines_.size(); at += 2) {
        if ((at >= ofB && at < afterB) || lines_[at + 1] != handles_[1] || lines_[at] != "340") continue;
        references.push_back(About(at < ofB ? 0 : 2) + "the reference 340 \"" + handles_[1] + "\" at line " +
                             std::to_string(at + 1 - (at > cut ? 2 : 0)) + " is to VYX_DBHVACDUCT #" + handles_[1] +
                             ", which is not kept; it is null now");
    }
    ASSERT_EQ(references.size(), 2u);
    references.push_back(About(1) + "it is damaged: expected group code 141; it is not kept");
    EXPECT_THAT(Open(Damaged(cut, 2)), UnorderedElementsAreArray(references));
    EXPECT_EQ(Ask("", "objects").Items().size(), 2u);
    for (const char* duct : {"a", "c"}) {
        for (const JsonView& port : Ask(duct, "ports").Items()) EXPECT_TRUE(port["joined"].IsNull()) << duct;
    }
    Do(R"({"do": "save", "path": "$1"})", path_);
    EXPECT_EQ(Open(Contents(path_)), Lines{});
    EXPECT_THAT(LeftOutB(Damaged(from, Group("0", "VYX_DBHVACDUCT", 2) - from)),
                HasSubstr(About(1) + "it is damaged: expected group code 300"));
    EXPECT_THAT(LeftOutB(Damaged(Group("141", "0", 1), 2)),
                HasSubstr(About(1) + "it is damaged: expected group code 141"));
    // A group of one of a map's codes where another belongs: what follows cannot be told apart.
    const std::size_t at = Group("300", "R2", 1);
    EXPECT_THAT(LeftOutB(Damaged(at, 0, {" 40", "1.5"})),
                HasSubstr(About(1) +
                          "it is damaged: expected group code 300 inside the map, after the key \"I0\", where group 40 "
                          "\"1.5\" at line " +
                          std::to_string(at + 1) + " stands"));
}

// A level's version follows its marker, and tells what its data are: without it, they cannot be read, but the object
// is kept as it came, b's own level, the kernel's first level of b or the drawing settings', and the rest of the file
// opens. The warning names the object, the level and the group that stands in the version's place, or the record's end
// where the level ends at its marker, and a save writes the record back so.
TEST_F(DamagedDxf, ALevelWithoutItsVersionKeepsItsObjectAsItCame) {
    const struct {
        std::string_view level;
        int nth;  ///< Of the level's markers and its records' type lines in the file: b's are the second.
        std::string_view type;
        bool toTheEnd;  ///< Whether all that follows the marker is gone, not only the version's two lines.
    } kCases[] = {{"TDbHvacDuct", 1, "VYX_DBHVACDUCT", false},
                  {"TEntityBase", 1, "VYX_DBHVACDUCT", false},
                  {"TDbConfig", 0, "VYX_CONFIG", false},
                  {"TDbHvacDuct", 1, "VYX_DBHVACDUCT", true}};
    for (const auto& [level, nth, type, toTheEnd] : kCases) {
        SCOPED_TRACE(std::string(level) + (toTheEnd ? " to the end" : ""));
        const std::size_t record = Group("0", type, nth);
        const std::size_t marker = Group("100", level, nth);
        ASSERT_EQ(lines_[marker + 2], " 70");
        std::size_t next = marker + 2;  // The next record's type line.
        while (lines_[next].substr(lines_[next].find_first_not_of(' ')) != "0") next += 2;
        // The version's two lines gone, the group after them is on the line after the marker's value.
        const std::string where =
            toTheEnd ? "the record ends"
                     : "group " + lines_[marker + 4].substr(lines_[marker + 4].find_first_not_of(' ')) + " \"" +
                           lines_[marker + 5] + "\" at line " + std::to_string(marker + 3) + " stands";
        const std::string damaged = Damaged(marker + 2, toTheEnd ? next - marker - 2 : 2);
        EXPECT_THAT(Open(damaged),
                    ElementsAre(std::string(type) + " #" + lines_[record + 3] + ": its level " + std::string(level) +
                                " lacks its version (group 70) after its subclass marker, where " + where +
                                std::string(level == "TDbConfig" ? kSettingsKept : "") +
                                "; it is kept as it came and written back so"));
        Do(R"({"do": "save", "path": "$1"})", path_);
        EXPECT_EQ(Record(Contents(path_), type, nth), Record(damaged, type, nth));
    }
}

// A level of a version newer than any read, the kernel's first level of b, b's own, which every level of ours reads as
// it does, or the drawing's settings', keeps its object as it came, named with the level and both versions: the one
// given, and the newest, which the sound file gives there since a save writes it. A save writes the record back so (a
// and c lose their joint to b, which is kept whole but joins nothing). The settings kept so are none that the drawing
// reads: it has a new drawing's, and they cannot be set.
TEST_F(DamagedDxf, ALevelOfANewerVersionKeepsItsObjectAsItCameAndNamesBothVersions) {
    const struct {
        std::string_view level;
        int nth;  ///< Of the level's markers and its records' type lines in the file: b's are the second.
        std::string_view type;
    } kCases[] = {
        {"TEntityBase", 1, "VYX_DBHVACDUCT"}, {"TDbHvacDuct", 1, "VYX_DBHVACDUCT"}, {"TDbConfig", 0, "VYX_CONFIG"}};
    for (const auto& [level, nth, type] : kCases) {
        SCOPED_TRACE(level);
        const std::size_t record = Group("0", type, nth);
        const std::size_t version = Group("100", level, nth) + 2;
        ASSERT_EQ(lines_[version], " 70");
        const std::string damaged = Damaged(version + 1, 1, {"9"});
        const bool isSettings = level == "TDbConfig";
        EXPECT_THAT(Open(damaged),
                    ElementsAre(std::string(type) + " #" + lines_[record + 3] + ": its level " + std::string(level) +
                                " is of version 9, and the newest read is " + lines_[version + 1] +
                                (isSettings ? kSettingsKept : "") + "; it is kept as it came and written back so"));
        if (isSettings) {
            EXPECT_EQ(Ask("", "state")["drawing"].Dump(), "{}");
            EXPECT_THAT(DoFailing(R"({"do": "set", "drawing": {"Qolm_HideDraw": 0}})"),
                        HasSubstr("\"drawing\" cannot be set: the drawing's settings are kept as they came"));
        }
        Do(R"({"do": "save", "path": "$1"})", path_);
        EXPECT_EQ(Record(Contents(path_), type, nth), Record(damaged, type, nth));
    }
}

// A number of a map's own code that cannot be what stands there, a count below zero or no value's type, leaves the
// rest of the map unreadable, and b is left out. The word names the group and where in the map it stands: after the key
// read last, or at an item of a list, with the list's count, which a list that lost its count takes from the group
// after it.
TEST_F(DamagedDxf, AMapNumberThatCannotStandThereIsNamedWithItsPlace) {
    Do(R"({"do": "put", "of": "b", "map": {"L": {"list": [{"inner": 7, "more": 8}, "point"]}}})");
    Save();
    const std::size_t list = Group("300", "L");
    ASSERT_EQ(Lines(lines_.begin() + list, lines_.begin() + list + 10),
              (Lines{"300", "L", " 90", "16395", " 90", "2", " 90", "16394", " 90", "2"}));
    const std::size_t count = Group("290", "1", 1) + 2;
    const std::size_t type = Group("300", "I0", 1) + 2;
    const std::string b = About(1) + "it is damaged: expected ";
    // The item "point" a list of one item in its place, of a type that no value has.
    const std::size_t item = Group("300", "point") - 2;
    ASSERT_EQ(Lines(lines_.begin() + item, lines_.begin() + item + 4), (Lines{" 90", "8", "300", "point"}));
    // I0's value 65 maps, one in another, the innermost holding an int: a value 65 deep.
    Lines nested = {" 90", "16394", " 90", "1"};
    for (int depth = 1; depth <= 64; ++depth) {
        nested.insert(nested.end(), {"300", "k" + std::to_string(depth), " 90", "16394", " 90", "1"});
    }
    nested.insert(nested.end(), {"300", "k65", " 90", "1", " 90", "7"});
    const struct {
        std::string damaged;
        std::string error;
    } cases[] = {
        {Damaged(item, 4, {" 90", "16395", " 90", "1", " 90", "77"}),
         b +
             "the type of a value inside the map, at item 1 of the 1 that the list that is item 2 of the list \"L\" "
             "counts, where group 90 \"77\" at line " +
             std::to_string(item + 5) + " stands"},
        {Damaged(type, 4, nested), b +
                                       "a value nested at most 64 deep in maps and lists inside the map, after the key "
                                       "\"k65\", where group 90 \"1\" at line " +
                                       std::to_string(type + nested.size() - 3) + " stands"},
        // Without the list's count, the map's type is read as the count, and the map's count as the item's type.
        {Damaged(list + 4, 2), b +
                                   "the type of a value inside the map, at item 1 of the 16394 that the list \"L\" "
                                   "counts, where group 90 \"2\" at line " +
                                   std::to_string(list + 7) + " stands"},
        {Damaged(type + 1, 1, {"77"}), b +
                                           "the type of a value inside the map, after the key \"I0\", where group 90 "
                                           "\"77\" at line " +
                                           std::to_string(type + 1) + " stands"},
        {Damaged(count + 1, 1, {"-1"}), b +
                                            "a count of zero or more inside the map, before its first key, where "
                                            "group 90 \"-1\" at line " +
                                            std::to_string(count + 1) + " stands"},
    };
    for (const auto& [damaged, error] : cases) {
        SCOPED_TRACE(error);
        EXPECT_THAT(LeftOutB(damaged), HasSubstr(error));
    }
}

// b's level TDbPipeBase without its marker, or cut out, keeps its defaults, and the read goes on: a number spoilt in
// the next level is the fault named, not the marker.
TEST_F(DamagedDxf, AFaultAfterALevelWithoutItsMarkerIsNamedForItself) {
    const std::size_t at = Group("100", "TDbPipeBase", 1);
    ASSERT_EQ(Lines(lines_.begin() + at + 4, lines_.begin() + at + 9),
              (Lines{"100", "TDbHvacDuct", " 70", "1", "270"}));
    const Lines spoilt = {"100", "TDbHvacDuct", " 70", "1", "270", "zz"};
    Lines withoutMarker = {lines_[at + 2], lines_[at + 3]};
    withoutMarker.insert(withoutMarker.end(), spoilt.begin(), spoilt.end());
    for (const Lines& by : {withoutMarker, spoilt}) {
        SCOPED_TRACE(by.front());
        // The spoilt group's code is the last but one of the lines put in the place of those from `at`.
        EXPECT_THAT(LeftOutB(Damaged(at, 10, by)),
                    HasSubstr(About(1) + "it is damaged: group 270 holds \"zz\" at line " +
                              std::to_string(at + by.size() - 1) + ", which is not a number"));
    }
}

TEST_F(DamagedDxf, AFileCutShortCannotBeOpened) {
    // Cut before b's key R3: its last line, the value before the key, is line `from`, inside b's map.
    const std::size_t from = Group("300", "R3", 1);
    EXPECT_THAT(OpenFailing(Damaged(from, lines_.size() - from)),
                HasSubstr("it is truncated: it ends at line " + std::to_string(from) + ", inside VYX_DBHVACDUCT #" +
                          handles_[1]));
}

}  // namespace
