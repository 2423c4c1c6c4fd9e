// A DXF file holds no connection record, so opening one must find every joint again from the objects themselves. It
// must find them as exactly as the host's own format keeps them: the same pairs at the same ports, known to both
// objects, and the same record. The networks here are those where ports alone would mislead: copies that lie on their
// originals, a fitting turned alone while its runs stay, and objects moved apart that stay joined.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "connection/interfaces_obj.h"
#include "connection/working_record.h"
#include "core/keys.h"
#include "script/session.h"
#include "support/console_test.h"
#include "system/file_io.h"

namespace {

using testing::ElementsAre;

class ReopenedJointsTest : public ConsoleTest {
protected:
    /// Every object's partners, port by port, then those of its partner keys, and the record's entries, which form a
    /// set and so are sorted.
    std::string Joints() {
        std::string text;
        for (const JsonView& object : Ask("", "objects").Items()) {
            text += object["id"].Text() + ":";
            for (const Port& port : Ports(object["id"].Text())) text += " " + (port.joined.empty() ? "-" : port.joined);
            // And whom its own partner keys name, which the next edits go by. A file keeps no erased object.
            for (const auto& entry : Map(object["id"].Text())) {
                const auto partner = entry.value().As<AcDbObjectId>();
                if (entry.key().starts_with(L"IdCNT") && partner && partner->isLive()) {
                    text += " " + Session().NameOf(*partner);
                }
            }
            text += "\n";
        }
        std::vector<std::string> entries;
        for (const JsonView& entry : Ask("", "record").Items()) entries.push_back(entry.Dump());
        std::ranges::sort(entries);
        for (const std::string& entry : entries) text += entry + "\n";
        return text;
    }

    /// A joint that the record holds: its owner's entry at a place, joined to a partner.
    struct Joint {
        const char* owner;
        AcGePoint3d at;
        const char* partner;
    };

    /// Expects the record to hold exactly `joints`, each object to answer the partners of `ports` port by port, and
    /// each port's partner key to name the same partner, or none where the port is free.
    void ExpectKeysAndRecordAgree(const std::vector<Joint>& joints,
                                  const std::vector<std::pair<const char*, std::vector<std::string>>>& ports) {
        std::vector<std::string> expected;
        for (const Joint& joint : joints) expected.push_back(Fill("$1 $2 $3", joint.owner, joint.at, joint.partner));
        std::vector<std::string> joined;
        for (const JsonView& entry : Ask("", "record").Items()) {
            if (!entry["joined"].IsNull()) {
                joined.push_back(Fill("$1 $2 $3", entry["owner"].Text(), entry["at"].Point(), entry["joined"].Text()));
            }
        }
        EXPECT_THAT(joined, testing::UnorderedElementsAreArray(expected));
        for (const auto& [name, partners] : ports) {
            EXPECT_EQ(Joined(name), partners) << name;
            for (std::size_t port = 0; port < partners.size(); ++port) {
                const AcDbObjectId named = Map(name).Get(keys::kPartner[port], AcDbObjectId());
                EXPECT_EQ(named, partners[port].empty() ? AcDbObjectId() : Id(partners[port])) << name << port;
            }
        }
    }

    /// Expects keys and record to agree as `ExpectKeysAndRecordAgree` does, then again after an undo back to `before`
    /// and a redo, and again after the drawing is saved and opened in both formats.
    void ExpectAgreeingThroughUndoAndBothFormats(
        const std::string& before, const std::vector<Joint>& joints,
        const std::vector<std::pair<const char*, std::vector<std::string>>>& ports) {
        ExpectKeysAndRecordAgree(joints, ports);
        ExpectUndoGivesBackAndRedoTakesOver(before);
        ExpectKeysAndRecordAgree(joints, ports);
        ExpectJointsKeptThroughBothFormats();
        ExpectKeysAndRecordAgree(joints, ports);
    }

    /// Saves and opens the drawing in both formats, and expects each to give back the joints that it had.
    void ExpectJointsKeptThroughBothFormats() {
        const std::string saved = Joints();
        SaveAndOpen("drw");
        EXPECT_EQ(Joints(), saved) << "through the host's own format";
        SaveAndOpen("dxf");
        EXPECT_EQ(Joints(), saved) << "through DXF";
    }

    /// Undoes the last step, expecting the joints as they were `before` it, and redoes it, expecting them as they are.
    void ExpectUndoGivesBackAndRedoTakesOver(const std::string& before) {
        const std::string after = Joints();
        Do(R"({"do": "undo"})");
        EXPECT_EQ(Joints(), before) << "after undo";
        Do(R"({"do": "redo"})");
        EXPECT_EQ(Joints(), after) << "after redo";
    }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 320.0}})",
           name, start, end, width);
    }

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }

    /// A tee "t" with its main ports at (0, 0, 3000) facing -X and (1200, 0, 3000) facing +X, and its branch at
    /// (600, 700, 3000) facing +Y.
    void AddTee() {
        Do(R"({"do": "add", "as": "t", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5,
               "Pt0": [0, 0, 3000], "Vt0": [-1, 0, 0], "Pt2": [1200, 0, 3000], "Vt1": [1, 0, 0],
               "Pt3": [600, 700, 3000], "Vt2": [0, 1, 0], "I4": 1, "I0": 0, "R5": 500.0, "R7": 500.0, "R9": 320.0, "R3": 320.0}})");
    }

    /// The tee with a duct reaching 1500 out from each port: "w" from (-1500, 0, 3000), "e" to (2700, 0, 3000) and "n"
    /// to (600, 2200, 3000).
    void AddTeeWithDucts() {
        AddTee();
        AddDuct("w", {-1500, 0, 3000}, {0, 0, 3000}, 500);
        AddDuct("e", {1200, 0, 3000}, {2700, 0, 3000}, 500);
        AddDuct("n", {600, 700, 3000}, {600, 2200, 3000}, 320);
    }

    /// A fan "f" from (2000, 0, 0), its port 0 facing -X, to (2800, 0, 0), its port 1 facing +X.
    void AddFan() {
        Do(R"({"do": "add", "as": "f", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 12,
               "Pt0": [2400, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 800.0, "R2": 500.0, "R3": 400.0}})");
    }

    /// An air handling unit "u" whose supply port 0 lies at (2400, 0, 750) facing +X and return port 1 at (0, 0, 750)
    /// facing -X, with neighbours that do not follow its moves.
    void AddAirHandlingUnit() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
        Do(R"({"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 13,
               "Pt0": [0, 0, 0], "Normal": [0, 0, 1], "Vt0": [1, 0, 0], "Vt1": [1, 0, 0], "Vt2": [1, 0, 0],
               "I17": 1, "I8": 1, "I16": 1, "I19": -1, "I5": 0, "I13": 2, "XData1": {"list": [
               {"HEQUIF_ptPoint": [2400, 0, 750], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 1,
                "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "送风口"},
               {"HEQUIF_ptPoint": [0, 0, 750], "HEQUIF_ptVector": [-1, 0, 0], "HEQUIF_nType": 1,
                "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "回风口"}]}}})");
    }

    /// A level tray cross with its middle at the origin and arms of 500: ports at (-500, 0, 0), (500, 0, 0),
    /// (0, 500, 0) and (0, -500, 0), in that order, each with a run "w", "e", "n" and "s" that reaches 2000 out.
    void AddCrossWithRuns() {
        Do(R"({"do": "add", "as": "x", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7,
               "Mid": [0, 0, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0}})");
        AddRun("w", {-500, 0, 0}, {-2500, 0, 0});
        AddRun("e", {500, 0, 0}, {2500, 0, 0});
        AddRun("n", {0, 500, 0}, {0, 2500, 0});
        AddRun("s", {0, -500, 0}, {0, -2500, 0});
        ASSERT_THAT(Joined("x"), ElementsAre("w", "e", "n", "s"));
    }

    /// The outlet "o" and duct "d" of the older-outlet tests below, saved in the format given and opened as an older
    /// program left them: the outlet's map without "HVAC_ENTVER", which its first draw writes. An outlet moved `east`
    /// off the duct's start stays joined to it, apart, and lies too far off for the duct's cover pass to draw it.
    void OpenOlderOutletOnDuct(std::string_view format, double east = 0) {
        Do(R"({"do": "block", "name": "grille", "entities": [
                {"type": "polyline", "points": [[0, -0.5, 0], [1, -0.5, 0], [1, 0.5, 0], [0, 0.5, 0]], "closed": true}]}
              {"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
               "Pt0": [6000, -6300, 3000], "Vt5": [0, 0, 1], "Normal": [0, 1, 0], "Vt7": [1, 1, 1], "R28": 200.0,
               "R2": 400.0, "R3": 50.0, "I0": 0, "I11": 0, "HVAC_ENTVER": "8.5", "Id3": {"block": "grille"},
               "Id4": {"block": "grille"}}})");
        AddDuct("d", {6000, -6250, 3000}, {6000, -4250, 3000}, 400);
        ASSERT_THAT(Joined("o"), ElementsAre("d"));
        outletX_ = 6000 + east;
        if (east != 0) {
            Do(R"({"do": "move", "of": "o", "by": [$1, 0, 0]})", east);
            ASSERT_THAT(Joined("d"), ElementsAre("o", ""));
        }
        if (format == "drw") {
            // Drawing writes the map of an object open for read, and so may this.
            Open<TDbInterfacesObj>("o")->GetSpecialtyData()->Remove(L"HVAC_ENTVER");
            SaveAndOpen("drw");
            return;
        }
        const std::string path = TempPath("older.dxf");
        Do(R"({"do": "save", "path": "$1"})", path);
        std::string text;
        ASSERT_FALSE(ReadWholeFile(path, text));
        // An entity's map follows group 290 (1: there is one) as its count of entries, group 90, and then the entries,
        // each its key (300), its type (90, where 8 is a text) and its value (300). The version goes, and the count
        // says one fewer.
        const std::string version = "300\nHVAC_ENTVER\n 90\n8\n300\n8.5\n";
        const std::size_t at = text.find(version);
        ASSERT_NE(at, std::string::npos);
        const std::string count = "290\n1\n 90\n";
        const std::size_t mapStart = text.rfind(count, at);
        ASSERT_NE(mapStart, std::string::npos);
        const std::size_t counted = mapStart + count.size();
        const std::size_t countEnd = text.find('\n', counted);
        const int entries = std::stoi(text.substr(counted, countEnd - counted));
        text.erase(at, version.size());
        text.replace(counted, countEnd - counted, std::to_string(entries - 1));
        ASSERT_FALSE(WriteFileSafely(path, text));
        Do(R"({"do": "new"})");
        const JsonView opened = Do(R"({"do": "open", "path": "$1"})", path);
        EXPECT_FALSE(opened.Has("warnings")) << opened["warnings"].Dump();
    }

    /// The older outlet undrawn: its thickness 50 as stored, its port level with the duct's start, joined to it.
    void ExpectOlderOutletAsStored() {
        EXPECT_FALSE(Map("o").Has(L"HVAC_ENTVER"));
        EXPECT_DOUBLE_EQ(Real("o", L"R3"), 50);
        EXPECT_THAT(Ports("o")[0].at, IsAt(outletX_, -6250, 3000));
        EXPECT_THAT(Joined("o"), ElementsAre("d"));
        EXPECT_THAT(Joined("d"), ElementsAre("o", ""));
        EXPECT_THAT(OutletEntries(), ElementsAre(OutletEntry(-6250, R"("d")")));
    }

    /// The older outlet drawn: its port 150 further along the duct than the duct's start, the two joined apart.
    void ExpectOutletJoinedApart() {
        EXPECT_THAT(Ports("o")[0].at, IsAt(outletX_, -6100, 3000));
        EXPECT_THAT(Joined("o"), ElementsAre("d"));
        EXPECT_THAT(Ports("d")[0].at, IsAt(6000, -6250, 3000));
        EXPECT_THAT(Joined("d"), ElementsAre("o", ""));
        EXPECT_THAT(OutletEntries(), ElementsAre(OutletEntry(-6100, R"("d")")));
    }

    /// The older outlet's entry in the record, its port at (outletX_, y, 3000), as the record answers it.
    std::string OutletEntry(int y, std::string_view joined) const {
        return R"({"owner":"o","at":[)" + std::to_string(static_cast<int>(outletX_)) + ".0," + std::to_string(y) +
               R"(.0,3000.0],"out":[0.0,1.0,0.0],"joined":)" + std::string(joined) + "}";
    }

    std::vector<std::string> OutletEntries() {
        std::vector<std::string> entries;
        for (const JsonView& entry : Ask("", "record").Items()) {
            if (entry["owner"].Text() == "o") entries.push_back(entry.Dump());
        }
        return entries;
    }

    /// Where the older outlet's port lies across the duct: 6000, or as far east as it was moved.
    double outletX_ = 6000;
};

// Rebuilding the joints offers each port, alone, every partner that its object names, and asks whether it takes it;
// a port whose object says that it cannot answer that partner is not offered it. Where copies lie on one another, a
// cross is turned away from its runs or has a free port, or a run is stretched to nothing, each such word must hold:
// with the record as the drawing has it, and with the partner offered at the port's own entry and the object's other
// entries free.
TEST_F(ReopenedJointsTest, ATrayPortThatCannotAnswerAPartnerNeverAnswersIt) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> objects;
    };
    const std::vector<std::string> network = {"x", "w", "e", "n", "s"};
    const std::vector<std::string> stacked = {"x", "w", "e", "n", "s", "x2", "w2", "e2", "n2", "s2"};
    const Case cases[] = {
        {"a cross with four runs", {}, network},
        {"the network copied onto itself",
         {R"({"do": "copy", "of": ["x", "w", "e", "n", "s"], "as": ["x2", "w2", "e2", "n2", "s2"], "by": [0, 0, 0]})"},
         stacked},
        {"the cross turned away from its runs",
         {R"({"do": "rotate", "of": "x", "about": [0, 0, 0], "degrees": 90})"},
         network},
        {"the cross mirrored with a free port",
         {R"({"do": "erase", "of": "w"})", R"({"do": "mirror", "of": "x", "about": [0, 0, 0], "normal": [1, 0, 0]})"},
         {"x", "e", "n", "s"}},
        // The run "w" from the cross's port at (-500, 0, 0) to (-2500, 0, 0), its far end stretched back onto the near
        // one, so that both of its entries lie at (-500, 0, 0).
        {"a run stretched to nothing at the cross",
         {R"({"do": "stretch", "of": "w", "index": 2, "by": [2000, 0, 0]})"},
         network},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        Restart();
        AddCrossWithRuns();
        for (const std::string& step : row.steps) Do(step);
        int ruledOut = 0;
        for (const std::string& name : row.objects) {
            SCOPED_TRACE(name);
            const auto object = Open<TDbInterfacesObj>(name);
            const AcDbObjectId id = object->objectId();
            std::vector<AcDbObjectId> partners;
            for (const auto& entry : Map(name)) {
                const auto partner = entry.value().As<AcDbObjectId>();
                if (entry.key().starts_with(L"IdCNT") && partner && partner->isLive()) partners.push_back(*partner);
            }
            TDbInterfaceRecord* const record = GetInterfacePtr();
            ASSERT_NE(record, nullptr);
            TInterfaces entries;
            record->Find(id, entries);
            ASSERT_EQ(entries.length(), object->GetInterfaceCount());
            const auto answers = [&](int index, AcDbObjectId partner) {
                TInterface answer;
                return object->GetInterface(index, answer) && answer.GetConnectObject() == partner;
            };
            for (int index = 0; index < object->GetInterfaceCount(); ++index) {
                for (const AcDbObjectId partner : partners) {
                    if (object->MayAnswerPartner(index, partner)) continue;
                    ++ruledOut;
                    EXPECT_FALSE(answers(index, partner)) << "port " << index << ", as the drawing has it";
                    // Entry by entry, since the two ends of a run stretched to nothing lie in one place.
                    TInterfaces offered = entries;
                    for (TInterface& entry : offered) entry.SetConnectObject(AcDbObjectId());
                    offered[index].SetConnectObject(partner);
                    record->Replace(id, offered);
                    EXPECT_FALSE(answers(index, partner)) << "port " << index << ", offered alone";
                    record->Replace(id, entries);
                }
            }
        }
        // A cross names four partners, each under the keys of two of its ports, so that each port rules out the two
        // that its keys do not hold; a run names the cross at one end only, which its other end rules out.
        EXPECT_GT(ruledOut, 0);
    }
}

// A duct from (-1050, 0) to the elbow's start port at (950, 0), and one from its end port at (1500, 550) to
// (1500, 2550), all at height 3000; then all three copied in place.
TEST_F(ReopenedJointsTest, ADuctNetworkCopiedOntoItselfComesBackAsTwoNetworks) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1}})");
    Do(R"({"do": "add", "as": "e", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
           "I0": 0, "Pt0": [950, 0, 3000], "Pt1": [1500, 0, 3000], "Pt2": [1500, 550, 3000], "R5": 500.0, "R7": 500.0,
           "R3": 320.0, "R8": 320.0, "R21": 1.0}})");
    AddDuct("a", {-1050, 0, 3000}, {950, 0, 3000}, 500);
    AddDuct("b", {1500, 550, 3000}, {1500, 2550, 3000}, 500);
    Do(R"({"do": "copy", "of": ["a", "e", "b"], "as": ["a2", "e2", "b2"], "by": [0, 0, 0]})");
    const auto expectTwoNetworks = [&] {
        EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
        EXPECT_THAT(Joined("a"), ElementsAre("", "e"));
        EXPECT_THAT(Joined("b"), ElementsAre("e", ""));
        EXPECT_THAT(Joined("e2"), ElementsAre("a2", "b2"));
        EXPECT_THAT(Joined("a2"), ElementsAre("", "e2"));
        EXPECT_THAT(Joined("b2"), ElementsAre("e2", ""));
    };
    expectTwoNetworks();
    ExpectJointsKeptThroughBothFormats();
    expectTwoNetworks();

    // A block written of both networks holds no record either, and its objects have handles of their own, so the copies
    // carry a key that tells them apart: every joint stays within its network.
    Do(R"({"do": "put", "of": ["a2", "e2", "b2"], "map": {"Network": 2}})");
    Do(R"({"do": "wblock", "of": "*", "path": "$1"} {"do": "open", "path": "$1"})", TempPath("networks.drw"));
    int joints = 0;
    for (const JsonView& object : Ask("", "objects").Items()) {
        const std::string name = object["id"].Text();
        for (const std::string& partner : Joined(name)) {
            if (partner.empty()) continue;
            ++joints;
            EXPECT_EQ(Map(partner).Get(L"Network", 1), Map(name).Get(L"Network", 1))
                << name << " is joined to " << partner;
        }
    }
    EXPECT_EQ(joints, 8);
}

// The elbow that the duct drags along is its own: stretched 400 along its axis, the duct's end carries the elbow's
// start port from (950, 0) to (1350, 0), and the copy stays where it was.
TEST_F(ReopenedJointsTest, ADuctOfANetworkCopiedOntoItselfDragsItsOwnElbowAfterADxfOpen) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1}})");
    Do(R"({"do": "add", "as": "e", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
           "I0": 0, "Pt0": [950, 0, 3000], "Pt1": [1500, 0, 3000], "Pt2": [1500, 550, 3000], "R5": 500.0, "R7": 500.0,
           "R3": 320.0, "R8": 320.0, "R21": 1.0}})");
    AddDuct("a", {-1050, 0, 3000}, {950, 0, 3000}, 500);
    Do(R"({"do": "copy", "of": ["a", "e"], "as": ["a2", "e2"], "by": [0, 0, 0]})");
    SaveAndOpen("dxf");
    Drag("a", 1, {400, 0, 0});
    EXPECT_THAT(Ports("e")[0].at, IsAt(1350, 0, 3000));
    EXPECT_THAT(Ports("e2")[0].at, IsAt(950, 0, 3000));
}

// Each network copied in place keeps its own joints, and the copy its own.
TEST_F(ReopenedJointsTest, TrayNetworksCopiedOntoThemselvesComeBackAsTwoNetworks) {
    struct Case {
        const char* what;
        const char* fitting;
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> runs;
    };
    const Case cases[] = {
        {"a cross with four runs",
         R"({"FitSrv": "CabFit", "Runtime": 7, "Mid": [0, 0, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1],
             "L": 1000.0, "B": 300.0, "H": 100.0})",
         {{{-500, 0, 0}, {-2500, 0, 0}},
          {{500, 0, 0}, {2500, 0, 0}},
          {{0, 500, 0}, {0, 2500, 0}},
          {{0, -500, 0}, {0, -2500, 0}}}},
        // Its legs reach L − B/2 = 850 from its middle.
        {"an elbow with two runs",
         R"({"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1, "Style": 0, "Mid": [0, 0, 0], "MajBr": [1, 0, 0],
             "MinBr": [0, 1, 0], "MajNor": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0, "Normal": [0, 0, 1]})",
         {{{-850, 0, 0}, {-2350, 0, 0}}, {{0, 850, 0}, {0, 2350, 0}}}},
        {"an offset with two runs",
         R"({"FitSrv": "CabFit", "Runtime": 10, "Offset": 1, "Start": [0, 0, 0], "End": [1000, -300, 0],
             "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0})",
         {{{0, 0, 0}, {-1500, 0, 0}}, {{1000, -300, 0}, {2500, -300, 0}}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        Restart();
        Do(R"({"do": "add", "as": "f", "class": "TDbEFitting", "map": $1})", row.fitting);
        std::vector<std::string> runs;
        std::vector<std::string> copies;
        std::string names = R"("f")";
        std::string copyNames = R"("f2")";
        for (std::size_t i = 0; i < row.runs.size(); ++i) {
            runs.push_back("r" + std::to_string(i));
            copies.push_back(runs.back() + "c");
            AddRun(runs.back().c_str(), row.runs[i].first, row.runs[i].second);
            names += R"(, ")" + runs.back() + R"(")";
            copyNames += R"(, ")" + copies.back() + R"(")";
        }
        Do(R"({"do": "copy", "of": [$1], "as": [$2], "by": [0, 0, 0]})", names, copyNames);
        const auto expectTwoNetworks = [&] {
            EXPECT_EQ(Joined("f"), runs);
            EXPECT_EQ(Joined("f2"), copies);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                EXPECT_THAT(Joined(runs[i]), ElementsAre("f", ""));
                EXPECT_THAT(Joined(copies[i]), ElementsAre("f2", ""));
            }
        };
        expectTwoNetworks();
        ExpectJointsKeptThroughBothFormats();
        expectTwoNetworks();
    }
}

// Turned or mirrored alone about its middle, the cross leaves its runs behind, each joined to the port that is now
// across from it: port 0 lies at (500, 0, 0) and stays joined to the western run.
TEST_F(ReopenedJointsTest, ACrossTurnedAwayFromItsRunsComesBackJoinedApart) {
    const char* const turns[] = {
        R"({"do": "rotate", "of": "x", "about": [0, 0, 0], "degrees": 180})",
        R"({"do": "mirror", "of": "x", "about": [0, 0, 0], "normal": [1, 0, 0]})",
    };
    for (const char* turn : turns) {
        SCOPED_TRACE(turn);
        Restart();
        AddCrossWithRuns();
        Do(turn);
        EXPECT_THAT(Ports("x")[0].at, IsAt(500, 0, 0));
        EXPECT_THAT(Ports("x")[1].at, IsAt(-500, 0, 0));
        const std::vector<std::string> turned = Joined("x");
        EXPECT_EQ(turned[0], "w");
        EXPECT_EQ(turned[1], "e");
        ExpectJointsKeptThroughBothFormats();
        EXPECT_EQ(Joined("x"), turned);
        EXPECT_THAT(Joined("w"), ElementsAre("x", ""));
        EXPECT_THAT(Joined("e"), ElementsAre("x", ""));
    }
}

// With the western run erased, the cross's port 0 is free; mirrored across its main axis's normal, that free port lies
// at (500, 0, 0), on the eastern run's end, which stays joined to port 1 at (-500, 0, 0).
TEST_F(ReopenedJointsTest, ACrossMirroredWithAFreePortKeepsThatPortFree) {
    AddCrossWithRuns();
    Do(R"({"do": "erase", "of": "w"})");
    Do(R"({"do": "mirror", "of": "x", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ports("x")[0].at, IsAt(500, 0, 0));
    const std::vector<std::string> mirrored = Joined("x");
    EXPECT_EQ(mirrored[0], "");
    EXPECT_EQ(mirrored[1], "e");
    ExpectJointsKeptThroughBothFormats();
    EXPECT_EQ(Joined("x"), mirrored);
}

TEST_F(ReopenedJointsTest, DuctJointsHeldApartComeBackOnBothSides) {
    // Two ducts end to end at (2000, 0, 3000); the second is moved 300 aside.
    AddDuct("a", {0, 0, 3000}, {2000, 0, 3000}, 500);
    AddDuct("b", {2000, 0, 3000}, {4000, 0, 3000}, 500);
    Do(R"({"do": "move", "of": "b", "by": [0, 300, 0]})");
    EXPECT_THAT(Ports("b")[0].at, IsAt(2000, 300, 3000));
    EXPECT_THAT(Joined("a"), ElementsAre("", "b"));
    EXPECT_THAT(Joined("b"), ElementsAre("a", ""));
    ExpectJointsKeptThroughBothFormats();
    EXPECT_THAT(Joined("a"), ElementsAre("", "b"));
    EXPECT_THAT(Joined("b"), ElementsAre("a", ""));

    // A tee with its main ports at (0, 0) and (1200, 0) and its branch at (600, 700), a duct at each, moved by
    // (400, 400) off all three. Its start port, now at (400, 400), lies nearer the branch duct's end at (600, 700)
    // (about 361 away) than its own duct's end at (0, 0) (about 566 away), and stays joined to its own.
    Restart();
    AddTee();
    AddDuct("w", {-2000, 0, 3000}, {0, 0, 3000}, 500);
    AddDuct("e", {1200, 0, 3000}, {3200, 0, 3000}, 500);
    AddDuct("n", {600, 700, 3000}, {600, 2700, 3000}, 320);
    Do(R"({"do": "move", "of": "t", "by": [400, 400, 0]})");
    EXPECT_THAT(Ports("t")[0].at, IsAt(400, 400, 3000));
    const auto expectTeeJoined = [&] {
        EXPECT_THAT(Joined("t"), ElementsAre("w", "e", "n"));
        EXPECT_THAT(Joined("w"), ElementsAre("", "t"));
        EXPECT_THAT(Joined("e"), ElementsAre("t", ""));
        EXPECT_THAT(Joined("n"), ElementsAre("t", ""));
    };
    expectTeeJoined();
    ExpectJointsKeptThroughBothFormats();
    expectTeeJoined();
}

// An air outlet of an older drawing has no "HVAC_ENTVER", and one that faces sideways takes its thickness from its
// symbol's scale when it is first drawn: R3 = R28 * Vt7.x / Vt7.z = 200 * 1 / 1 = 200, where the file held 50. Its
// port, R3 along its normal (0, 1, 0) from (6000, -6300, 3000), moves from (6000, -6250, 3000), where the duct starts,
// to (6000, -6100, 3000), as if the outlet had been moved 150 along its duct. Its entry in the record goes with it, and
// the two stay joined, apart, as they do when the outlet is moved: the record holds each port where it lies. A DXF
// open draws it in its cover pass; from the host's own format it opens as it was stored, until something draws it.
TEST_F(ReopenedJointsTest, AnOlderOutletStaysJoinedWhereItsFirstDrawPutsItsPort) {
    for (const std::string_view format : {"dxf", "drw"}) {
        SCOPED_TRACE(format);
        Restart();
        ASSERT_NO_FATAL_FAILURE(OpenOlderOutletOnDuct(format));
        if (format == "drw") {
            ExpectOlderOutletAsStored();
            Ask("o", "draw2d");
        }
        EXPECT_EQ(Map("o").Get(L"HVAC_ENTVER", L""), L"8.5");
        EXPECT_DOUBLE_EQ(Real("o", L"R3"), 200);
        ExpectOutletJoinedApart();
        // An edit elsewhere leaves it so, and so does either format.
        AddDuct("far", {0, 0, 3000}, {2000, 0, 3000}, 400);
        Do(R"({"do": "move", "of": "far", "by": [0, 1000, 0]})");
        ExpectOutletJoinedApart();
        ExpectJointsKeptThroughBothFormats();
        ExpectOutletJoinedApart();
    }
}

// The palette stores a value that an object leaves pending, and where that value places a port, the port moves
// unreported. As when the object itself is moved off its duct, its entry in the record goes with it at the end of the
// command, and the two stay joined, apart. An outlet whose I11 is 0 has its port R3 along its normal from Pt0: the side
// outlet's goes from (6000, -6250, 3000) to (6000, -6300 + 200, 3000), the ceiling one's from (0, -6000, 2775 + 100)
// to (0, -6000, 2775 + 160). A fan's ports lie R28 / 2 from Pt0 along Vt5, so its end port, where the duct starts,
// goes from (400, 0, 3000) to (500, 0, 3000); its free start port goes to (-500, 0, 3000) and stays free.
TEST_F(ReopenedJointsTest, APortThatAStoredPaletteValueMovesStaysJoinedApart) {
    constexpr const char* kGrille = R"({"do": "block", "name": "grille", "entities": [
        {"type": "polyline", "points": [[0, -0.5, 0], [1, -0.5, 0], [1, 0.5, 0], [0, 0.5, 0]], "closed": true}]})";
    constexpr const char* kSideOutlet = R"("Runtime": 11, "Pt0": [6000, -6300, 3000], "Vt5": [0, 0, 1],
        "Normal": [0, 1, 0], "Vt7": [1, 1, 1], "R28": 200.0, "R2": 400.0, "R3": 50.0, "I0": 0, "I11": 0,
        "HVAC_ENTVER": "8.5", "Id3": {"block": "grille"}, "Id4": {"block": "grille"})";
    constexpr const char* kCeilingOutlet = R"("Runtime": 11, "Pt0": [0, -6000, 2775], "Vt5": [1, 0, 0],
        "Normal": [0, 0, 1], "Vt7": [1, 1, 1], "R28": 400.0, "R2": 400.0, "R3": 100.0, "I0": 0, "I11": 0,
        "HVAC_ENTVER": "8.5", "Id3": {"block": "grille"}, "Id4": {"block": "grille"})";
    constexpr const char* kFan = R"("Runtime": 12, "Pt0": [0, 0, 3000], "Vt5": [1, 0, 0], "Normal": [0, 0, 1],
        "R28": 800.0, "R2": 400.0, "R3": 320.0, "I0": 0)";
    const struct {
        const char* map;
        const char* key;
        double value;
        int port;
        AcGePoint3d joint;
        AcGePoint3d movedTo;
        AcGePoint3d ductEnd;
        const char* ductNormal;
    } cases[] = {
        {kSideOutlet, "R3", 200, 0, {6000, -6250, 3000}, {6000, -6100, 3000}, {6000, -4250, 3000}, "[0, 0, 1]"},
        {kCeilingOutlet, "R3", 160, 0, {0, -6000, 2875}, {0, -6000, 2935}, {0, -6000, 4875}, "[0, 1, 0]"},
        {kFan, "R28", 1000, 1, {400, 0, 3000}, {500, 0, 3000}, {2400, 0, 3000}, "[0, 0, 1]"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.map);
        Restart();
        Do(kGrille);
        Do(R"({"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", $1}})", row.map);
        Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $1, "End": $2, "Normal": $3, "R2": 400.0, "R3": 320.0}})",
           row.joint, row.ductEnd, row.ductNormal);
        ASSERT_EQ(Joined("o")[row.port], "d");
        const std::string before = Joints();

        Do(R"({"do": "palette", "of": "o", "key": "$1", "value": $2})", row.key, row.value);
        const auto expectJoinedApart = [&] {
            EXPECT_THAT(Ports("o")[row.port].at, IsAt(row.movedTo));
            EXPECT_EQ(Joined("o")[row.port], "d");
            EXPECT_THAT(Ports("d")[0].at, IsAt(row.joint));
            EXPECT_THAT(Joined("d"), ElementsAre("o", ""));
            EXPECT_EQ(Map("o").Get(keys::kPartner[row.port], AcDbObjectId()), Id("d"));
            EXPECT_EQ(Map("d").Get(keys::kPartner[0], AcDbObjectId()), Id("o"));
            // Each entry where its port lies, joined to the other object.
            std::vector<std::string> joined;
            for (const JsonView& entry : Ask("", "record").Items()) {
                if (!entry["joined"].IsNull()) {
                    joined.push_back(
                        Fill("$1 $2 $3", entry["owner"].Text(), entry["at"].Point(), entry["joined"].Text()));
                }
            }
            EXPECT_THAT(joined, testing::UnorderedElementsAre(Fill("o $1 d", row.movedTo), Fill("d $1 o", row.joint)));
        };
        expectJoinedApart();
        ExpectUndoGivesBackAndRedoTakesOver(before);
        expectJoinedApart();
        ExpectJointsKeptThroughBothFormats();
        expectJoinedApart();
    }
}

// The older outlet of the test above, opened undrawn, whose duct is erased, and then first drawn: its port moves to
// 150 further along the duct, and the erasure has set the joint aside with the outlet's side where the port then lay.
// Undoing the erasure gives the joint back where the port lies by then, and so do redo and undo again:
// - drawn by the cover pass at the end of the erasure (the outlet lies at the duct's start), or by a DXF save's or a
//   plot's draw (the outlet lies 3000 to the east, joined apart, too far off for the erasure to draw it): undo takes
//   none of those back, so the outlet stays drawn, R3 200, its port at y = -6100, joined apart;
// - drawn by the cover pass at the end of an edit of the outlet (a key written): undoing the edit gives the outlet back
//   as it was before, undrawn, so the port is at y = -6250 again, and the joint comes back there as stored; a plot
//   after that draws it again, for good.
// Either state is kept through a save and open.
TEST_F(ReopenedJointsTest, AnOlderOutletFirstDrawnAfterTheErasureOfItsDuctIsJoinedAgainByItsUndo) {
    struct Case {
        const char* name;
        double east;
        std::vector<std::string> drawing;  ///< The steps after the erasure, which draw the outlet first.
        int undos;                         ///< Of the commands from the erasure on.
        bool drawnForGood;
    };
    const std::string edit = R"({"do": "put", "of": "o", "map": {"R27": 100.0}})";
    const std::string undo = R"({"do": "undo"})";
    const std::string plot = Fill(R"({"do": "plot", "path": "$1"})", TempPath("drawn.svg"));
    const std::vector<Case> cases = {
        {"the erasure's cover pass", 0, {}, 1, true},
        {"a DXF save", 3000, {Fill(R"({"do": "save", "path": "$1"})", TempPath("drawn.dxf"))}, 1, true},
        {"a plot", 3000, {plot}, 1, true},
        {"an edit of the outlet", 3000, {edit}, 2, false},
        {"an edit of the outlet, undone, and a plot", 3000, {edit, undo, plot}, 1, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        ASSERT_NO_FATAL_FAILURE(OpenOlderOutletOnDuct("drw", row.east));
        ExpectOlderOutletAsStored();
        Do(R"({"do": "erase", "of": "d"})");
        EXPECT_EQ(Map("o").Has(L"HVAC_ENTVER"), row.east == 0);
        for (const std::string& step : row.drawing) Do(step);
        EXPECT_EQ(Map("o").Get(L"HVAC_ENTVER", L""), L"8.5");
        EXPECT_DOUBLE_EQ(Real("o", L"R3"), 200);
        EXPECT_THAT(Joined("o"), ElementsAre(""));
        EXPECT_THAT(OutletEntries(), ElementsAre(OutletEntry(-6100, "null")));
        const auto expectJoinedAgain = [&] {
            if (row.drawnForGood) {
                EXPECT_EQ(Map("o").Get(L"HVAC_ENTVER", L""), L"8.5");
                ExpectOutletJoinedApart();
            } else {
                ExpectOlderOutletAsStored();
            }
        };
        for (int step = 0; step < row.undos; ++step) Do(undo);
        expectJoinedAgain();
        for (int step = 0; step < row.undos; ++step) Do(R"({"do": "redo"})");
        EXPECT_THAT(Joined("o"), ElementsAre(""));
        EXPECT_THAT(OutletEntries(), ElementsAre(OutletEntry(-6100, "null")));
        for (int step = 0; step < row.undos; ++step) Do(undo);
        expectJoinedAgain();
        SaveAndOpen("drw");
        expectJoinedAgain();
    }
}

// An edit's undo takes back the port moves that it made, so a joint that an erasure set aside stays where the port
// then was. Ducts "a" from (0, 0) to (2000, 0) and "b" from (2000, 0) on, b moved 300 along and joined apart; b
// erased, a's end extended to 2100, both undone: a's end is at 2000 again, and the two are joined apart as before.
TEST_F(ReopenedJointsTest, AJointApartSetAsideByAnErasureComesBackAfterAnUndoneMoveOfItsPort) {
    AddDuct("a", {0, 0, 3000}, {2000, 0, 3000}, 400);
    AddDuct("b", {2000, 0, 3000}, {4000, 0, 3000}, 400);
    Do(R"({"do": "move", "of": "b", "by": [300, 0, 0]})");
    ASSERT_THAT(Joined("a"), ElementsAre("", "b"));
    const std::string apart = Joints();
    Do(R"({"do": "erase", "of": "b"})");
    Do(R"({"do": "extend", "of": "a", "start": false, "to": [2100, 0, 3000]})");
    EXPECT_THAT(Ports("a")[1].at, IsAt(2100, 0, 3000));
    Do(R"({"do": "undo"})");
    Do(R"({"do": "undo"})");
    EXPECT_EQ(Joints(), apart);
}

// The same carry wherever the joint stood before the edit, and where the moved port lands on another object's free
// port. A fan (Pt0 (0, 0, 3000), Vt5 +X, R28 800) has its ports at (-400, 0, 3000) and (400, 0, 3000); a valve (Pt0
// (1000, 0, 3000), long R28 0.64 times 500, its block being shorter than 2000) at (840, 0, 3000) and (1160, 0, 3000);
// the side outlet of `APortThatAStoredPaletteValueMovesStaysJoinedApart` at (6000, -6250, 3000), 50 along its normal
// from Pt0, where e starts. Each row's last edit is a palette edit, and the
// joints after it:
// - a new Pt0 carries both ports with it, 500 or 300 off in Y, each still joined apart to its duct;
// - Pt0 (800, 0, 3000), along the fan's length, puts its start, facing -X, at (400, 0, 3000), where b's start and the
//   fan's former end lie, and its end, facing +X, at (1200, 0, 3000): the start keeps a and the end b, both apart, as
//   a MOVE by (800, 0, 0) has it;
// - the outlet moved 500 along +X holds its joint apart already; R3 200 puts the port at (6500, -6100, 3000), still
//   joined to the duct, whose entry lies at its start, (6000, -6250, 3000);
// - two fans joined port to port at (400, 0, 3000): R28 1000 for f1 puts its end at 500, then R28 1000 for f2 (Pt0
//   800) puts f2's start at 300. Each keeps the other, the partner's entry no longer lying where its own did;
// - the fan's end, joined to b at (400, 0, 3000), comes with Pt0 (0, 1000, 3000) onto c's free start at
//   (400, 1000, 3000): it takes c and b lets it go, as a MOVE by (0, 1000, 0) has it;
// - the same, where a fan g at Pt0 (0, 1000, 3000) holds c's start with its end: the fan keeps b, apart, and g keeps
//   c, since a port joined to a third object is not taken, as a MOVE there has it;
// - a straight duct k from a's end (-400, 0, 3000) to (1600, 0, 3000), with a bulge R23 0.5 stored, is bent by the
//   type "I4" 2: its ends stay, the arc through (600, -500, 3000) about (600, 750, 3000) turns its start port from -X
//   to (-0.6, 0.8, 0), and k stays joined to a there, apart, as a ROTATE of k about its start does;
// - the fan's length R28 made -800 puts its start S = Pt0 - Vt5·R28/2 at (400, 0, 3000), facing +X, and its end at
//   (-400, 0, 3000): the ends change places, each joined to the duct there, and the keys follow them as the joints
//   do, each joint staying at its place. Joined at its start alone, to a, the fan names a under its end's key only;
//   with a moved 700 along first, so that a's end lies at (300, 0, 3000), the joint stays apart and goes to the
//   fan's end, at (-400, 0, 3000), not to its start at (400, 0, 3000), which lies nearer a's end. Two fans joined at
//   (400, 0, 3000), f1's end to f2's start, each set -800 in turn: f1's start comes to (400, 0, 3000), then f2's end
//   (f2's Pt0 800), so that f1 names f2 at its start and f2 names f1 at its end;
// - R28 -1000 puts the fan's start at (500, 0, 3000), facing +X, and its end at (-500, 0, 3000): each end keeps,
//   apart, the duct on the side it faces, b and a, and -800 then -1000 leaves the same joints;
// - R28 0 puts both ports at Pt0, facing no way, where the record cannot hold a joint apart: both ducts let the fan
//   go, and it them.
TEST_F(ReopenedJointsTest, APaletteEditThatMovesAPortLeavesBothSidesAgreeing) {
    constexpr const char* kFan = R"({"do": "add", "as": "$1", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit",
        "Runtime": 12, "Pt0": $2, "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 800.0, "R2": 400.0, "R3": 320.0,
        "I0": 0}})";
    constexpr const char* kValve = R"({"do": "add", "as": "v", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit",
        "Runtime": 6, "Pt0": [1000, 0, 3000], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 0.64, "R2": 0.32,
        "R3": 250.0, "I0": 0, "Id3": {"block": "narrow"}}})";
    constexpr const char* kOutlet =
        R"({"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit",
        "Runtime": 11, "Pt0": [6000, -6300, 3000], "Vt5": [0, 0, 1], "Normal": [0, 1, 0], "Vt7": [1, 1, 1],
        "R28": 200.0, "R2": 400.0, "R3": 50.0, "I0": 0, "I11": 0, "HVAC_ENTVER": "8.5", "Id3": {"block": "grille"},
        "Id4": {"block": "grille"}}})";
    const struct {
        const char* name;
        std::string ducts;
        std::vector<std::string> steps;
        std::vector<Joint> joints;
        std::vector<std::pair<const char*, std::vector<std::string>>> ports;
    } cases[] = {
        {"a fan's Pt0",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "Pt0", "value": [0, 500, 3000]})"},
         {{"fan", {-400, 500, 3000}, "a"},
          {"fan", {400, 500, 3000}, "b"},
          {"a", {-400, 0, 3000}, "fan"},
          {"b", {400, 0, 3000}, "fan"}},
         {{"fan", {"a", "b"}}, {"a", {"", "fan"}}, {"b", {"fan", ""}}}},
        {"a fan's Pt0 along its length, onto its former end",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "Pt0", "value": [800, 0, 3000]})"},
         {{"fan", {400, 0, 3000}, "a"},
          {"fan", {1200, 0, 3000}, "b"},
          {"a", {-400, 0, 3000}, "fan"},
          {"b", {400, 0, 3000}, "fan"}},
         {{"fan", {"a", "b"}}, {"a", {"", "fan"}}, {"b", {"fan", ""}}}},
        {"a valve's Pt0",
         "d",
         {kValve, R"({"do": "palette", "of": "v", "key": "Pt0", "value": [1000, 300, 3000]})"},
         {{"v", {1160, 300, 3000}, "d"}, {"d", {1160, 0, 3000}, "v"}},
         {{"v", {"", "d"}}, {"d", {"v", ""}}}},
        {"a joint held apart already",
         "e",
         {kOutlet, R"({"do": "move", "of": "o", "by": [500, 0, 0]})",
          R"({"do": "palette", "of": "o", "key": "R3", "value": 200.0})"},
         {{"o", {6500, -6100, 3000}, "e"}, {"e", {6000, -6250, 3000}, "o"}},
         {{"o", {"e"}}, {"e", {"o", ""}}}},
        {"both ends, one after the other",
         "",
         {Fill(kFan, "f1", AcGePoint3d(0, 0, 3000)), Fill(kFan, "f2", AcGePoint3d(800, 0, 3000)),
          R"({"do": "palette", "of": "f1", "key": "R28", "value": 1000.0})",
          R"({"do": "palette", "of": "f2", "key": "R28", "value": 1000.0})"},
         {{"f1", {500, 0, 3000}, "f2"}, {"f2", {300, 0, 3000}, "f1"}},
         {{"f1", {"", "f2"}}, {"f2", {"f1", ""}}}},
        {"onto a free port",
         "bc",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "Pt0", "value": [0, 1000, 3000]})"},
         {{"fan", {400, 1000, 3000}, "c"}, {"c", {400, 1000, 3000}, "fan"}},
         {{"fan", {"", "c"}}, {"b", {"", ""}}, {"c", {"fan", ""}}}},
        {"onto a port joined to a third object",
         "bc",
         {Fill(kFan, "g", AcGePoint3d(0, 1000, 3000)), Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "Pt0", "value": [0, 1000, 3000]})"},
         {{"fan", {400, 1000, 3000}, "b"},
          {"b", {400, 0, 3000}, "fan"},
          {"g", {400, 1000, 3000}, "c"},
          {"c", {400, 1000, 3000}, "g"}},
         {{"fan", {"", "b"}}, {"b", {"fan", ""}}, {"g", {"", "c"}}, {"c", {"g", ""}}}},
        {"a port turned where it lies",
         "a",
         {R"({"do": "add", "as": "k", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [-400, 0, 3000], "End": [1600, 0, 3000], "Normal": [0, 0, 1], "I4": 1, "I0": 0, "R2": 400.0,
             "R3": 250.0, "R23": 0.5}})",
          R"({"do": "palette", "of": "k", "key": "I4", "value": 2})"},
         {{"k", {-400, 0, 3000}, "a"}, {"a", {-400, 0, 3000}, "k"}},
         {{"k", {"a", ""}}, {"a", {"", "k"}}}},
        {"a fan's ends swapped by its length",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -800.0})"},
         {{"fan", {400, 0, 3000}, "b"},
          {"fan", {-400, 0, 3000}, "a"},
          {"a", {-400, 0, 3000}, "fan"},
          {"b", {400, 0, 3000}, "fan"}},
         {{"fan", {"b", "a"}}, {"a", {"", "fan"}}, {"b", {"fan", ""}}}},
        {"one end joined",
         "a",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -800.0})"},
         {{"fan", {-400, 0, 3000}, "a"}, {"a", {-400, 0, 3000}, "fan"}},
         {{"fan", {"", "a"}}, {"a", {"", "fan"}}}},
        {"one end joined and held apart",
         "a",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)), R"({"do": "move", "of": "a", "by": [700, 0, 0]})",
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -800.0})"},
         {{"fan", {-400, 0, 3000}, "a"}, {"a", {300, 0, 3000}, "fan"}},
         {{"fan", {"", "a"}}, {"a", {"", "fan"}}}},
        {"two fans joined port to port, each swapped in turn",
         "",
         {Fill(kFan, "f1", AcGePoint3d(0, 0, 3000)), Fill(kFan, "f2", AcGePoint3d(800, 0, 3000)),
          R"({"do": "palette", "of": "f1", "key": "R28", "value": -800.0})",
          R"({"do": "palette", "of": "f2", "key": "R28", "value": -800.0})"},
         {{"f1", {400, 0, 3000}, "f2"}, {"f2", {400, 0, 3000}, "f1"}},
         {{"f1", {"f2", ""}}, {"f2", {"", "f1"}}}},
        {"a fan's ends moved past each other",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -1000.0})"},
         {{"fan", {500, 0, 3000}, "b"},
          {"fan", {-500, 0, 3000}, "a"},
          {"a", {-400, 0, 3000}, "fan"},
          {"b", {400, 0, 3000}, "fan"}},
         {{"fan", {"b", "a"}}, {"a", {"", "fan"}}, {"b", {"fan", ""}}}},
        {"a fan's ends swapped, then moved apart",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)),
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -800.0})",
          R"({"do": "palette", "of": "fan", "key": "R28", "value": -1000.0})"},
         {{"fan", {500, 0, 3000}, "b"},
          {"fan", {-500, 0, 3000}, "a"},
          {"a", {-400, 0, 3000}, "fan"},
          {"b", {400, 0, 3000}, "fan"}},
         {{"fan", {"b", "a"}}, {"a", {"", "fan"}}, {"b", {"fan", ""}}}},
        {"a fan's length made nothing",
         "ab",
         {Fill(kFan, "fan", AcGePoint3d(0, 0, 3000)), R"({"do": "palette", "of": "fan", "key": "R28", "value": 0.0})"},
         {},
         {{"fan", {"", ""}}, {"a", {"", ""}}, {"b", {"", ""}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        Do(R"({"do": "block", "name": "grille", "entities": [
            {"type": "polyline", "points": [[0, -0.5, 0], [1, -0.5, 0], [1, 0.5, 0], [0, 0.5, 0]], "closed": true}]})");
        Do(R"({"do": "block", "name": "narrow", "entities": [{"type": "line", "points": [[-300, 0, 0], [300, 0, 0]]}]})");
        // The ducts that the row's objects meet.
        const struct {
            char name;
            AcGePoint3d start;
            AcGePoint3d end;
            double width;
        } ducts[] = {
            {'a', {-2400, 0, 3000}, {-400, 0, 3000}, 400},        {'b', {400, 0, 3000}, {2400, 0, 3000}, 400},
            {'c', {400, 1000, 3000}, {2400, 1000, 3000}, 400},    {'d', {1160, 0, 3000}, {3160, 0, 3000}, 320},
            {'e', {6000, -6250, 3000}, {6000, -4250, 3000}, 400},
        };
        for (const auto& duct : ducts) {
            if (row.ducts.find(duct.name) != std::string::npos)
                AddDuct(std::string(1, duct.name).c_str(), duct.start, duct.end, duct.width);
        }
        std::string before;
        for (const std::string& step : row.steps) {
            before = Joints();
            Do(step);
        }
        ExpectAgreeingThroughUndoAndBothFormats(before, row.joints, row.ports);
    }
}

// A put that moves an object's ports rebuilds it in place: a port that no longer meets its partner is entered free,
// and the partner lets it go there, in the record and in the keys of both; their joints at other ports stay.
// Ducts a from (0, 0) to (2000, 0), b from there to (4000, 0) and c from there to (6000, 0), all at height 3000, joined
// end to start:
// - b's start put onto its own end: both of b's ports lie at (4000, 0, 3000), on c's start, and face no way, so that
//   nothing faces them: a, b and c are all free, and no key names a partner;
// - b's end put onto its start, where a's end lies: the same at (2000, 0, 3000);
// - b's start put 500 along, to (2500, 0, 3000): a's end is left behind, free, while b's end stays joined to c.
// A level tray cross x with its middle at the origin and arms of 500, and an arc run r on the circle of radius 500
// about (500, 500, 0), from x's east port at (500, 0, 0) through (853.55, 853.55, 0) to x's north port at (0, 500, 0),
// joined to x at both:
// - r's end put 20° further along its circle, to (500 - 500 cos 20°, 500 + 500 sin 20°, 0) = (30.15, 671.01, 0): it
//   leaves x's north port, and both let the other go there alone; r's start and x's east port stay joined.
TEST_F(ReopenedJointsTest, APutThatMovesAPortOffItsPartnerFreesTheJointOnBothSides) {
    const auto ducts = [&] {
        AddDuct("a", {0, 0, 3000}, {2000, 0, 3000}, 500);
        AddDuct("b", {2000, 0, 3000}, {4000, 0, 3000}, 500);
        AddDuct("c", {4000, 0, 3000}, {6000, 0, 3000}, 500);
        ASSERT_THAT(Joined("b"), ElementsAre("a", "c"));
    };
    const auto crossAndArc = [&] {
        Do(R"({"do": "add", "as": "x", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7,
               "Mid": [0, 0, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0}})");
        Do(R"({"do": "add", "as": "r", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1, "TCable": 2,
               "Start": [500, 0, 0], "Mid": [853.5533906, 853.5533906, 0], "End": [0, 500, 0], "Normal": [0, 0, 1],
               "B": 300.0, "H": 100.0}})");
        ASSERT_THAT(Joined("x"), ElementsAre("", "r", "r", ""));
        ASSERT_THAT(Joined("r"), ElementsAre("x", "x"));
    };
    const struct {
        const char* name;
        std::function<void()> network;
        const char* of;
        const char* map;
        std::vector<Joint> joints;
        std::vector<std::pair<const char*, std::vector<std::string>>> ports;
    } cases[] = {
        {"b's start onto its own end",
         ducts,
         "b",
         R"({"Start": [4000, 0, 3000]})",
         {},
         {{"a", {"", ""}}, {"b", {"", ""}}, {"c", {"", ""}}}},
        {"b's end onto its start, where a's end lies",
         ducts,
         "b",
         R"({"End": [2000, 0, 3000]})",
         {},
         {{"a", {"", ""}}, {"b", {"", ""}}, {"c", {"", ""}}}},
        {"b's start 500 along",
         ducts,
         "b",
         R"({"Start": [2500, 0, 3000]})",
         {{"b", {4000, 0, 3000}, "c"}, {"c", {4000, 0, 3000}, "b"}},
         {{"a", {"", ""}}, {"b", {"", "c"}}, {"c", {"b", ""}}}},
        {"r's end off x's north port, along its circle",
         crossAndArc,
         "r",
         R"({"End": [30.1536896, 671.0100717, 0]})",
         {{"r", {500, 0, 0}, "x"}, {"x", {500, 0, 0}, "r"}},
         {{"r", {"x", ""}}, {"x", {"", "r", "", ""}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        row.network();
        const std::string before = Joints();
        Do(R"({"do": "put", "of": "$1", "map": $2})", row.of, row.map);
        ExpectAgreeingThroughUndoAndBothFormats(before, row.joints, row.ports);
    }
}

// Two older outlets meet two ducts at one place, (6000, -6250, 3000): o1 (Pt0 50 before it, Normal +Y) faces d1's
// start, d1 running +Y, and o2 (Pt0 50 beyond it, Normal -Y) faces d2's start, d2 running -Y. Each first draw takes R3
// 200 (R28 200 × Vt7.x 1 / Vt7.z 1), which puts o1's port at y = -6100 and o2's at -6400. The cover pass of the erasure
// of d1 draws both, so o2 stays joined to d2, apart; the erasure of d2 frees o2 as well. Undoing each gives its duct
// back joined, apart, to its own outlet where the port now lies, whichever of the two joints set aside at the one
// place it is; redo takes them again, and undo gives them back again.
TEST_F(ReopenedJointsTest, TwoErasuresAtThePlaceOfTwoOlderOutletsGiveEachJointBackToItsOwnOutlet) {
    Do(R"({"do": "block", "name": "grille", "entities": [
            {"type": "polyline", "points": [[0, -0.5, 0], [1, -0.5, 0], [1, 0.5, 0], [0, 0.5, 0]], "closed": true}]})");
    for (const auto& [name, y, normal] : {std::tuple{"o1", -6300, 1}, std::tuple{"o2", -6200, -1}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
               "Pt0": [6000, $2, 3000], "Vt5": [0, 0, 1], "Normal": [0, $3, 0], "Vt7": [1, 1, 1], "R28": 200.0,
               "R2": 400.0, "R3": 50.0, "I0": 0, "I11": 0, "HVAC_ENTVER": "8.5", "Id3": {"block": "grille"},
               "Id4": {"block": "grille"}}})",
           name, y, normal);
    }
    AddDuct("d1", {6000, -6250, 3000}, {6000, -4250, 3000}, 400);
    AddDuct("d2", {6000, -6250, 3000}, {6000, -8250, 3000}, 400);
    // Drawing writes the map of an object open for read, and so may this.
    for (const char* name : {"o1", "o2"}) Open<TDbInterfacesObj>(name)->GetSpecialtyData()->Remove(L"HVAC_ENTVER");
    SaveAndOpen("drw");
    struct State {
        const char* step;
        int o1;          ///< y of o1's entry
        const char* d1;  ///< o1's partner, "" for none
        int o2;
        const char* d2;
    };
    const State states[] = {
        {"", -6250, "d1", -6250, "d2"},
        {R"({"do": "erase", "of": "d1"})", -6100, "", -6400, "d2"},
        {R"({"do": "erase", "of": "d2"})", -6100, "", -6400, ""},
        {R"({"do": "undo"})", -6100, "", -6400, "d2"},
        {R"({"do": "undo"})", -6100, "d1", -6400, "d2"},
        {R"({"do": "redo"})", -6100, "", -6400, "d2"},
        {R"({"do": "redo"})", -6100, "", -6400, ""},
        {R"({"do": "undo"})", -6100, "", -6400, "d2"},
        {R"({"do": "undo"})", -6100, "d1", -6400, "d2"},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.step);
        if (*state.step) Do(state.step);
        std::vector<std::string> expected, outlets;
        for (const auto& [outlet, y, duct, direction] :
             {std::tuple{"o1", state.o1, state.d1, "1.0"}, std::tuple{"o2", state.o2, state.d2, "-1.0"}}) {
            const std::string joined = *duct ? Fill(R"("$1")", duct) : "null";
            expected.push_back(Fill(R"({"owner":"$1","at":[6000.0,$2.0,3000.0],"out":[0.0,$3,0.0],"joined":$4})",
                                    outlet, y, direction, joined));
            EXPECT_THAT(Joined(outlet), ElementsAre(duct)) << outlet;
            if (*duct) {
                EXPECT_THAT(Joined(duct), ElementsAre(outlet, "")) << duct;
            }
        }
        for (const JsonView& entry : Ask("", "record").Items()) {
            if (entry["owner"].Text().starts_with("o")) outlets.push_back(entry.Dump());
        }
        EXPECT_THAT(outlets, testing::UnorderedElementsAreArray(expected));
    }
}

// A copy of a network is joined as the network is, also where its joints lie apart: the tee of the test above, moved
// by (400, 400) off its three ducts, is copied with them in place and 10000 to the north. Each copy's ports lie as the
// original's do, so neither copy meets its ducts, nor the originals' free ends.
TEST_F(ReopenedJointsTest, ANetworkCopiedWithJointsHeldApartKeepsThemInTheCopy) {
    AddTee();
    AddDuct("w", {-2000, 0, 3000}, {0, 0, 3000}, 500);
    AddDuct("e", {1200, 0, 3000}, {3200, 0, 3000}, 500);
    AddDuct("n", {600, 700, 3000}, {600, 2700, 3000}, 320);
    Do(R"({"do": "move", "of": "t", "by": [400, 400, 0]})");
    Do(R"({"do": "copy", "of": ["t", "w", "e", "n"], "as": ["t2", "w2", "e2", "n2"], "by": [0, 0, 0]}
          {"do": "copy", "of": ["t", "w", "e", "n"], "as": ["t3", "w3", "e3", "n3"], "by": [0, 10000, 0]})");
    EXPECT_THAT(Ports("t3")[0].at, IsAt(400, 10400, 3000));
    const auto expectJoined = [&] {
        for (const std::string copy : {"", "2", "3"}) {
            SCOPED_TRACE("copy " + copy);
            EXPECT_THAT(Joined("t" + copy), ElementsAre("w" + copy, "e" + copy, "n" + copy));
            EXPECT_THAT(Joined("w" + copy), ElementsAre("", "t" + copy));
            EXPECT_THAT(Joined("e" + copy), ElementsAre("t" + copy, ""));
            EXPECT_THAT(Joined("n" + copy), ElementsAre("t" + copy, ""));
        }
    };
    expectJoined();
    ExpectJointsKeptThroughBothFormats();
    expectJoined();
}

// The tee mirrored alone about x = 600 swaps its main ports: port 0 comes to (1200, 0, 3000), on e's start, and port 1
// to (0, 0, 3000), on w's end, yet each stays joined, apart, to the duct it had. The network copied in place lies on
// itself, each copy's port facing both the copy's and the original's duct end there. The copies keep their own joints
// as the originals do, crossed, and none takes over a port of the original network.
TEST_F(ReopenedJointsTest, ANetworkWithAMirroredTeeCopiedOntoItselfKeepsEachNetworksJoints) {
    AddTeeWithDucts();
    Do(R"({"do": "mirror", "of": "t", "about": [600, 0, 3000], "normal": [1, 0, 0]})");
    ASSERT_THAT(Ports("t")[0].at, IsAt(1200, 0, 3000));
    ASSERT_THAT(Joined("t"), ElementsAre("w", "e", "n"));
    const std::string before = Joints();
    Do(R"({"do": "copy", "of": ["t", "w", "e", "n"], "as": ["t2", "w2", "e2", "n2"], "by": [0, 0, 0]})");
    const auto expectTwoNetworks = [&] {
        for (const std::string copy : {"", "2"}) {
            SCOPED_TRACE("copy " + copy);
            EXPECT_THAT(Joined("t" + copy), ElementsAre("w" + copy, "e" + copy, "n" + copy));
            EXPECT_THAT(Joined("w" + copy), ElementsAre("", "t" + copy));
            EXPECT_THAT(Joined("e" + copy), ElementsAre("t" + copy, ""));
            EXPECT_THAT(Joined("n" + copy), ElementsAre("t" + copy, ""));
            EXPECT_EQ(Map("t" + copy).Get(L"IdCNT1", AcDbObjectId()), Id("w" + copy));
            EXPECT_EQ(Map("t" + copy).Get(L"IdCNT2", AcDbObjectId()), Id("e" + copy));
        }
    };
    expectTwoNetworks();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTwoNetworks();
}

// Copied twice in place, the elbow and its ducts lie three deep: at (950, 0) the ducts' ends of a, a2 and a3 meet the
// elbow ports of e, e2 and e3, and likewise at (1500, 550). Each copy keeps its own joints, as the first does, so the
// copies moved 5000 away take their own network along and leave the others whole; undo, redo and both formats give
// the three networks back.
TEST_F(ReopenedJointsTest, ANetworkCopiedTwiceOntoItselfComesBackAsThreeNetworks) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1}})");
    Do(R"({"do": "add", "as": "e", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
           "I0": 0, "Pt0": [950, 0, 3000], "Pt1": [1500, 0, 3000], "Pt2": [1500, 550, 3000], "R5": 500.0, "R7": 500.0,
           "R3": 320.0, "R8": 320.0, "R21": 1.0}})");
    AddDuct("a", {-1050, 0, 3000}, {950, 0, 3000}, 500);
    AddDuct("b", {1500, 550, 3000}, {1500, 2550, 3000}, 500);
    Do(R"({"do": "copy", "of": ["a", "e", "b"], "as": ["a2", "e2", "b2"], "by": [0, 0, 0]})");
    const std::string once = Joints();
    Do(R"({"do": "copy", "of": ["a", "e", "b"], "as": ["a3", "e3", "b3"], "by": [0, 0, 0]})");
    const auto expectThreeNetworks = [&] {
        for (const std::string suffix : {"", "2", "3"}) {
            SCOPED_TRACE("network " + suffix);
            EXPECT_THAT(Joined("e" + suffix), ElementsAre("a" + suffix, "b" + suffix));
            EXPECT_THAT(Joined("a" + suffix), ElementsAre("", "e" + suffix));
            EXPECT_THAT(Joined("b" + suffix), ElementsAre("e" + suffix, ""));
        }
    };
    expectThreeNetworks();
    const std::string twice = Joints();
    Do(R"({"do": "undo"})");
    EXPECT_EQ(Joints(), once);
    Do(R"({"do": "redo"})");
    EXPECT_EQ(Joints(), twice);
    ExpectJointsKeptThroughBothFormats();
    expectThreeNetworks();

    Do(R"({"do": "move", "of": ["a3", "e3", "b3"], "by": [0, 5000, 0]})");
    EXPECT_THAT(Ports("e3")[0].at, IsAt(950, 5000, 3000));
    EXPECT_THAT(Ends("a3")[1], IsAt(950, 5000, 3000));
    expectThreeNetworks();
}

// A flange from (2500, 0) to (2550, 0) with a duct at its end port only, moved by (-100, 100) off it and copied twice
// in place: the copies start free, their "IdCNT2" the int 0. Mirrored about x = 2400, the flange's start port stays at
// (2400, 100) and turns to face +x, towards both copies' start ports, which face -x; its end port goes to (2350, 100).
// All three ports there are free, so the DXF file names no joint between them, and opening it joins the flange to one
// copy. The other is left alone: its map comes back as it was, with no null id where it had no partner.
TEST_F(ReopenedJointsTest, ThreeFreePortsThatMeetGiveOneJointAndLeaveTheThirdAlone) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 100, "map": {"FitSrv": "HvacFit",
           "Runtime": 9, "Pt0": [2500, 0, 3000], "Pt2": [2550, 0, 3000], "Normal": [0, 0, 1], "I0": 0, "I4": 2,
           "R2": 500.0, "R3": 250.0, "R22": 40.0}})");
    Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [2550, 0, 3000], "End": [4050, 0, 3000], "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}})");
    Do(R"({"do": "move", "of": "f", "by": [-100, 100, 0]}
          {"do": "copy", "of": "f", "as": "g", "by": [0, 0, 0]}
          {"do": "copy", "of": "f", "as": "h", "by": [0, 0, 0]}
          {"do": "mirror", "of": "f", "about": [2400, 100, 3000], "normal": [1, 0, 0]})");
    ASSERT_THAT(Ports("f")[0].at, IsAt(2400, 100, 3000));
    ASSERT_THAT(Ports("f")[0].out.normal(), IsAt(1, 0, 0));
    EXPECT_THAT(Joined("f"), ElementsAre("", "d"));
    for (const char* copy : {"g", "h"}) {
        EXPECT_THAT(Ports(copy)[0].at, IsAt(2400, 100, 3000)) << copy;
        EXPECT_THAT(Joined(copy), ElementsAre("", "")) << copy;
        EXPECT_EQ(Map(copy).Find<int>(L"IdCNT2"), 0) << copy;
    }
    const TDbXDataMap g = Map("g");
    const TDbXDataMap h = Map("h");

    SaveAndOpen("dxf");
    EXPECT_EQ(Joined("f")[1], "d");
    const std::string taker = Joined("f")[0];
    ASSERT_TRUE(taker == "g" || taker == "h") << taker;
    const std::string other = taker == "g" ? "h" : "g";
    EXPECT_THAT(Joined(taker), ElementsAre("f", ""));
    const auto named = Map(taker).Find<AcDbObjectId>(L"IdCNT1");
    ASSERT_TRUE(named);
    EXPECT_EQ(Session().NameOf(*named), "f");
    EXPECT_EQ(Map(taker).Find<int>(L"IdCNT2"), 0);
    EXPECT_THAT(Joined(other), ElementsAre("", ""));
    EXPECT_TRUE(Map(other) == (other == "g" ? g : h)) << Ask(other, "map").Dump();
}

// A flange from (2500, 0) to (2550, 0) between two ducts, moved by (400, 800) off them: its ports lie at (2900, 800),
// facing -x, and (2950, 800), facing +x. The duct at its end, copied by (1900, 800), runs from (4450, 800) to
// (5950, 800), and the copy still names the flange at its start, where it is joined to nothing. Mirrored about
// x = 4450, the copy's end comes to (2950, 800) facing -x, onto the flange's end port, and is joined there. Its start
// stretched by (0, 300) to (4450, 1100), the copy no longer lies along the flange, which stays where it is when the
// copy is then moved by (-1500, 1000): from (2950, 2100) to (1450, 1800), its start 1300 from the flange's end port
// and its end sqrt(1500² + 1000²) ≈ 1803 from it. Only the end may name the flange, or a DXF open would join the
// nearer start.
TEST_F(ReopenedJointsTest, ADuctCopiedAwayNamesAPartnerItJoinsLaterAtTheJoinedEndOnly) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 100, "map": {"FitSrv": "HvacFit",
           "Runtime": 9, "Pt0": [2500, 0, 3000], "Pt2": [2550, 0, 3000], "Normal": [0, 0, 1], "I0": 0, "I4": 2,
           "R2": 500.0, "R3": 250.0, "R22": 40.0}})");
    AddDuct("w", {2500, 0, 3000}, {1000, 0, 3000}, 500);
    AddDuct("e", {2550, 0, 3000}, {4050, 0, 3000}, 500);
    Do(R"({"do": "move", "of": "f", "by": [400, 800, 0]}
          {"do": "copy", "of": "e", "as": "c", "by": [1900, 800, 0]})");
    EXPECT_THAT(Ports("f")[1].at, IsAt(2950, 800, 3000));
    EXPECT_THAT(Joined("f"), ElementsAre("w", "e"));
    EXPECT_THAT(Joined("c"), ElementsAre("", ""));

    Do(R"({"do": "mirror", "of": "c", "about": [4450, 800, 3000], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ports("c")[1].at, IsAt(2950, 800, 3000));
    EXPECT_THAT(Joined("f"), ElementsAre("w", "c"));
    const auto expectJoinedAtTheEnd = [&] {
        EXPECT_THAT(Joined("c"), ElementsAre("", "f"));
        EXPECT_EQ(Map("c").Find<AcDbObjectId>(L"IdCNT1"), AcDbObjectId());
        const auto atEnd = Map("c").Find<AcDbObjectId>(L"IdCNT2");
        ASSERT_TRUE(atEnd);
        EXPECT_EQ(Session().NameOf(*atEnd), "f");
    };
    expectJoinedAtTheEnd();

    Do(R"({"do": "stretch", "of": "c", "index": 0, "by": [0, 300, 0]}
          {"do": "move", "of": "c", "by": [-1500, 1000, 0]})");
    EXPECT_THAT(Ports("c")[0].at, IsAt(2950, 2100, 3000));
    EXPECT_THAT(Ports("c")[1].at, IsAt(1450, 1800, 3000));
    EXPECT_THAT(Ports("f")[1].at, IsAt(2950, 800, 3000));
    EXPECT_THAT(Joined("f"), ElementsAre("w", "c"));
    expectJoinedAtTheEnd();
    ExpectJointsKeptThroughBothFormats();
    expectJoinedAtTheEnd();
}

// Tees stacked on one another: the network copied in place, then a duct and the tee, then the tee and that duct's copy,
// and the original tee moved off by (-500, -2000), to ports at (-500, -2000), (700, -2000) and (100, -1300). The copy
// made first keeps its own three ducts throughout. Opening the DXF file joins again the free ports that meet, which
// changes objects outside any command; a command that then comes to nothing, as an undo with nothing to undo, must
// leave every joint as the open gave it, not guess them again from where the stacked ports lie.
TEST_F(ReopenedJointsTest, StackedTeesKeepTheirJointsAfterADxfOpenAndACommandThatComesToNothing) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    AddTeeWithDucts();
    Do(R"({"do": "copy", "of": ["t", "w", "e", "n"], "as": ["t2", "w2", "e2", "n2"], "by": [0, 0, 0]}
          {"do": "copy", "of": ["n", "t"], "as": ["n3", "t3"], "by": [0, 0, 0]}
          {"do": "copy", "of": ["t", "n3"], "as": ["t4", "n4"], "by": [0, 0, 0]}
          {"do": "move", "of": "t", "by": [-500, -2000, 0]})");
    EXPECT_THAT(Ports("t")[2].at, IsAt(100, -1300, 3000));
    const auto expectFirstCopyKept = [&] {
        EXPECT_THAT(Joined("t2"), ElementsAre("w2", "e2", "n2"));
        EXPECT_THAT(Joined("w2"), ElementsAre("", "t2"));
        EXPECT_THAT(Joined("e2"), ElementsAre("t2", ""));
        EXPECT_THAT(Joined("n2"), ElementsAre("t2", ""));
    };
    expectFirstCopyKept();
    SaveAndOpen("dxf");
    expectFirstCopyKept();
    const std::string opened = Joints();
    DoFailing(R"({"do": "undo"})");
    EXPECT_EQ(Joints(), opened);
    expectFirstCopyKept();
}

// A fan from (2000, 0, 0) to (2800, 0, 0) between two ducts, turned half round about its middle while they stay: each
// port now lies on the other's duct end, and stays joined to its own.
TEST_F(ReopenedJointsTest, AFanTurnedAwayFromItsDuctsComesBackJoinedApart) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, 500);
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 12,
           "Pt0": [2400, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 800.0, "R2": 500.0, "R3": 400.0}})");
    AddDuct("b", {2800, 0, 0}, {5000, 0, 0}, 500);
    ASSERT_THAT(Joined("f"), ElementsAre("a", "b"));
    Do(R"({"do": "rotate", "of": "f", "about": [2400, 0, 0], "degrees": 180})");
    EXPECT_THAT(Ports("f")[0].at, IsAt(2800, 0, 0));
    EXPECT_THAT(Joined("f"), ElementsAre("a", "b"));
    ExpectJointsKeptThroughBothFormats();
    EXPECT_THAT(Joined("f"), ElementsAre("a", "b"));
    EXPECT_THAT(Joined("a"), ElementsAre("", "f"));
    EXPECT_THAT(Joined("b"), ElementsAre("f", ""));
}

// The unit's supply duct moved 3000 aside stays joined apart; a duct added with its end on the supply duct's start
// takes that port over, and the unit lets the supply duct go in its record, its port and its key alike.
TEST_F(ReopenedJointsTest, AUnitLetsGoOfADuctJoinedApartThatAnotherTakesOver) {
    AddAirHandlingUnit();
    AddDuct("s", {2400, 0, 750}, {4400, 0, 750}, 500);
    Do(R"({"do": "move", "of": "s", "by": [0, 3000, 0]})");
    ASSERT_THAT(Joined("u"), ElementsAre("s", ""));
    AddDuct("m", {400, 3000, 750}, {2400, 3000, 750}, 500);
    EXPECT_THAT(Joined("s"), ElementsAre("m", ""));
    EXPECT_THAT(Joined("m"), ElementsAre("", "s"));
    EXPECT_THAT(Joined("u"), ElementsAre("", ""));
    EXPECT_FALSE(Map("u").Get(L"IdCNT0", AcDbObjectId()).isValid());
    ExpectJointsKeptThroughBothFormats();
}

// Turned half round alone about (600, 0), the tee's west port comes to (1200, 0) on the east duct's start and its east
// port to (0, 0) on the west duct's end, each facing it; the branch port goes to (600, -700). Each port stays joined,
// apart, to its own duct, as its own key says, though it meets the other's.
TEST_F(ReopenedJointsTest, ATeeTurnedAwayFromItsDuctsComesBackJoinedApart) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    AddTeeWithDucts();
    Do(R"({"do": "rotate", "of": "t", "about": [600, 0, 3000], "degrees": 180})");
    EXPECT_THAT(Ports("t")[0].at, IsAt(1200, 0, 3000));
    EXPECT_THAT(Ports("t")[1].at, IsAt(0, 0, 3000));
    EXPECT_THAT(Ports("t")[2].at, IsAt(600, -700, 3000));
    EXPECT_THAT(Joined("t"), ElementsAre("w", "e", "n"));
    ExpectJointsKeptThroughBothFormats();
    EXPECT_THAT(Joined("t"), ElementsAre("w", "e", "n"));
    EXPECT_THAT(Joined("w"), ElementsAre("", "t"));
    EXPECT_THAT(Joined("e"), ElementsAre("t", ""));
}

// The unit's supply duct s, from its port 0 at (2400, 0) to (4400, 0), moved by (-4400, 0) runs from (-2000, 0) to
// the return port 1 at (0, 0), and the unit is joined to it at both ports, port 0 apart. Moved on by (0, 3000), the
// duct's end lies 3000 from port 1 and sqrt(2400² + 3000²) ≈ 3842 from port 0. A duct m added from (-4000, 3000)
// takes the duct's start over, and the unit lets port 0 go, under its key "IdCNT0", keeping port 1's joint and its key
// "IdCNT1".
TEST_F(ReopenedJointsTest, AUnitJoinedToADuctAtBothPortsLetsGoOnlyThePortWhoseDuctEndIsTakenOver) {
    AddAirHandlingUnit();
    AddDuct("s", {2400, 0, 750}, {4400, 0, 750}, 500);
    Do(R"({"do": "move", "of": "s", "by": [-4400, 0, 0]})");
    ASSERT_THAT(Joined("u"), ElementsAre("s", "s"));
    Do(R"({"do": "move", "of": "s", "by": [0, 3000, 0]})");
    const std::string before = Joints();
    AddDuct("m", {-4000, 3000, 750}, {-2000, 3000, 750}, 500);
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("s"), ElementsAre("m", "u"));
        EXPECT_THAT(Joined("m"), ElementsAre("", "s"));
        EXPECT_THAT(Joined("u"), ElementsAre("", "s"));
        EXPECT_FALSE(Map("u").Get(L"IdCNT0", AcDbObjectId()).isValid());
        EXPECT_EQ(Map("u").Get(L"IdCNT1", AcDbObjectId()), Id("s"));
    };
    expectTakenOver();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTakenOver();
}

// The tee's west port at (0, 0) on the end of duct a, which runs from (-3200, 0); moved alone by (-4400, 0), the tee's
// east port comes to (-3200, 0) on the duct's start, and the duct is joined to it at both ends, its end apart. Moved on
// by (0, 5000), both joints lie apart: the west port at (-4400, 5000), 6660 from the duct's end and 5142 from its
// start, the east one at (-3200, 5000), 5000 from the start. A duct added from (-6000, 5000) takes the west port over,
// and the duct lets the tee go at the end that the west port held, keeping the east port's joint at its start.
TEST_F(ReopenedJointsTest, ARunJoinedToAFittingAtBothEndsLetsGoOnlyTheEndWhosePortIsTakenOver) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    AddTee();
    AddDuct("a", {-3200, 0, 3000}, {0, 0, 3000}, 500);
    Do(R"({"do": "move", "of": "t", "by": [-4400, 0, 0]})");
    ASSERT_THAT(Ports("t")[1].at, IsAt(-3200, 0, 3000));
    ASSERT_THAT(Joined("t"), ElementsAre("a", "a", ""));
    ASSERT_THAT(Joined("a"), ElementsAre("t", "t"));
    Do(R"({"do": "move", "of": "t", "by": [0, 5000, 0]})");
    const std::string before = Joints();
    AddDuct("n", {-6000, 5000, 3000}, {-4400, 5000, 3000}, 500);
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("t"), ElementsAre("n", "a", ""));
        EXPECT_THAT(Joined("n"), ElementsAre("", "t"));
        EXPECT_THAT(Joined("a"), ElementsAre("t", ""));
        EXPECT_EQ(Map("a").Get(L"IdCNT1", AcDbObjectId()), Id("t"));
        EXPECT_FALSE(Map("a").Get(L"IdCNT2", AcDbObjectId()).isValid());
    };
    expectTakenOver();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTakenOver();
}

// Mirrored about the far end of its run b, a reducer carries b's near end from (705, 0) to (-2295, 0), and b then runs
// back to (-795, 0), where it meets the free end of its copy b2, which runs from the copy reducer's port at (705, 0):
// two free ports that face each other. The host's format keeps them free. DXF cannot tell them from a joint, so they
// come back joined, and the joint is a whole one: both ports, both partner keys and the record say so.
TEST_F(ReopenedJointsTest, FreeEndsMovedOntoEachOtherComeBackFromDxfJoinedOnBothSides) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    Do(R"({"do": "add", "as": "r", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 4,
           "Pt0": [1000, 0, 3000], "Pt2": [705, 0, 3000], "Vt0": [1, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I7": 0,
           "R5": 630.0, "R6": 320.0, "R7": 500.0, "R8": 320.0, "I2": 1}})");
    AddDuct("a", {1000, 0, 3000}, {2500, 0, 3000}, 630);
    AddDuct("b", {705, 0, 3000}, {-795, 0, 3000}, 500);
    Do(R"({"do": "copy", "of": ["b", "r"], "as": ["b2", "r2"], "by": [0, 0, 0]})");
    Do(R"({"do": "mirror", "of": "r", "about": [-795, 0, 3000], "normal": [1, 0, 0]})");
    ASSERT_THAT(Ends("b"), ElementsAre(IsAt(-2295, 0, 3000), IsAt(-795, 0, 3000)));
    ASSERT_THAT(Ends("b2"), ElementsAre(IsAt(705, 0, 3000), IsAt(-795, 0, 3000)));
    EXPECT_THAT(Joined("b"), ElementsAre("r", ""));
    EXPECT_THAT(Joined("b2"), ElementsAre("r2", ""));
    for (const char* duct : {"b", "b2"})
        EXPECT_FALSE(Map(duct).Has(L"IdCNT2")) << duct << "'s far end was never joined";

    SaveAndOpen("drw");
    EXPECT_THAT(Joined("b"), ElementsAre("r", ""));
    EXPECT_THAT(Joined("b2"), ElementsAre("r2", ""));

    SaveAndOpen("dxf");
    EXPECT_THAT(Joined("b"), ElementsAre("r", "b2"));
    EXPECT_THAT(Joined("b2"), ElementsAre("r2", "b"));
    EXPECT_EQ(Map("b").Get(L"IdCNT2", AcDbObjectId()), Id("b2"));
    EXPECT_EQ(Map("b2").Get(L"IdCNT2", AcDbObjectId()), Id("b"));

    // The next edit goes by that joint: b2's free end, dragged 300 on, takes b's end along, which b's start does not.
    Drag("b2", 1, {-300, 0, 0});
    EXPECT_THAT(Ends("b"), ElementsAre(IsAt(-2295, 0, 3000), IsAt(-1095, 0, 3000)));
}

// An air handling unit keeps port n's partner under "IdCNT" + n, counting from 0. Its supply port 0 at (2400, 0, 750)
// is joined to a duct that reaches 2000 east, its return port 1 at (0, 0, 750) to one that reaches 2000 west. Turned
// half round about (1200, 0, 750) alone, port 0 comes to (0, 0, 750) on the return duct's end and port 1 to
// (2400, 0, 750) on the supply duct's, yet each port stays joined, apart, to the duct it had.
TEST_F(ReopenedJointsTest, AnAirHandlingUnitTurnedAwayFromItsDuctsComesBackJoinedApart) {
    AddAirHandlingUnit();
    AddDuct("supply", {2400, 0, 750}, {4400, 0, 750}, 500);
    AddDuct("return", {-2000, 0, 750}, {0, 0, 750}, 500);
    ASSERT_THAT(Joined("u"), ElementsAre("supply", "return"));
    Do(R"({"do": "rotate", "of": "u", "about": [1200, 0, 750], "degrees": 180})");
    EXPECT_THAT(Ports("u")[0].at, IsAt(0, 0, 750));
    EXPECT_THAT(Ports("u")[1].at, IsAt(2400, 0, 750));
    EXPECT_THAT(Joined("u"), ElementsAre("supply", "return"));
    ExpectJointsKeptThroughBothFormats();
    EXPECT_THAT(Joined("u"), ElementsAre("supply", "return"));
    EXPECT_THAT(Joined("supply"), ElementsAre("u", ""));
    EXPECT_THAT(Joined("return"), ElementsAre("", "u"));
}

// A fan from (2000, 0) to (2800, 0) on the end of duct a, which runs from the origin; moved alone by (-2800, 0), the
// fan's port 1 comes to (0, 0) on the duct's start, while its port 0 at (-800, 0) stays joined to the duct's end
// apart. A duct n added from (-2800, 0) takes port 0 over: the duct lets the fan go at its end, keeping the start that
// meets port 1, and undo gives both joints back, in the ports, the keys and the record.
TEST_F(ReopenedJointsTest, AFanJoinedToADuctMetAndApartLetsGoOnlyTheJointApartThatIsTakenOver) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, 500);
    AddFan();
    Do(R"({"do": "move", "of": "f", "by": [-2800, 0, 0]})");
    ASSERT_THAT(Ports("f")[1].at, IsAt(0, 0, 0));
    ASSERT_THAT(Joined("f"), ElementsAre("a", "a"));
    ASSERT_THAT(Joined("a"), ElementsAre("f", "f"));
    const std::string before = Joints();
    AddDuct("n", {-2800, 0, 0}, {-800, 0, 0}, 500);
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("f"), ElementsAre("n", "a"));
        EXPECT_THAT(Joined("a"), ElementsAre("f", ""));
        EXPECT_THAT(Joined("n"), ElementsAre("", "f"));
        EXPECT_EQ(Map("f").Get(L"IdCNT1", AcDbObjectId()), Id("n"));
        EXPECT_EQ(Map("f").Get(L"IdCNT2", AcDbObjectId()), Id("a"));
        EXPECT_EQ(Map("a").Get(L"IdCNT1", AcDbObjectId()), Id("f"));
        EXPECT_FALSE(Map("a").Get(L"IdCNT2", AcDbObjectId()).isValid());
    };
    expectTakenOver();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTakenOver();
}

// The fan of the last test, joined to duct a at port 0 apart and at port 1 on the duct's start, moved on by
// (2500, 3000): port 0 at (1700, 3000) lies sqrt(300² + 3000²) ≈ 3015 from the duct's end and ≈ 3448 from its start,
// port 1 at (2500, 3000) sqrt(500² + 3000²) ≈ 3041 from the end and ≈ 3905 from the start. Nearest first, as a DXF
// open pairs them, port 0 goes with the end, the joint that it has held since the fan was added, and port 1 with the
// start. A duct n added from (-300, 3000) takes port 0 over, and the duct lets the fan go at its end.
TEST_F(ReopenedJointsTest, AJointApartThatIsTakenOverGoesWithThePartnersPortThatADxfOpenPairsWithIt) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, 500);
    AddFan();
    Do(R"({"do": "move", "of": "f", "by": [-2800, 0, 0]} {"do": "move", "of": "f", "by": [2500, 3000, 0]})");
    ASSERT_THAT(Ports("f")[0].at, IsAt(1700, 3000, 0));
    ASSERT_THAT(Joined("f"), ElementsAre("a", "a"));
    const std::string before = Joints();
    AddDuct("n", {-300, 3000, 0}, {1700, 3000, 0}, 500);
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("f"), ElementsAre("n", "a"));
        EXPECT_THAT(Joined("a"), ElementsAre("f", ""));
        EXPECT_EQ(Map("a").Get(L"IdCNT1", AcDbObjectId()), Id("f"));
        EXPECT_FALSE(Map("a").Get(L"IdCNT2", AcDbObjectId()).isValid());
    };
    expectTakenOver();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTakenOver();
}

// An air handling unit whose two ports lie on the tee's main ports, facing them: port 0 at (0, 0, 3000) facing +X and
// port 1 at (1200, 0, 3000) facing -X. Moved alone by (1000, 5000), it stays joined to the tee at both, each joint
// sqrt(1000² + 5000²) ≈ 5099 apart, while the tee's east port lies only sqrt(200² + 5000²) ≈ 5004 from the unit's
// port 0. A duct added from (-2000, 0) takes the tee's west port over, and the unit lets go the port that met it
// there, port 0, under its key "IdCNT0", keeping port 1: all joints moved by one offset pair by it.
TEST_F(ReopenedJointsTest, AUnitMovedOffATeeItMetAtTwoPortsLetsGoThePortThatMetTheOneTakenOver) {
    AddTee();
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}})");
    Do(R"({"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 13,
           "Pt0": [0, 0, 2250], "Normal": [0, 0, 1], "Vt0": [1, 0, 0], "Vt1": [1, 0, 0], "Vt2": [1, 0, 0],
           "I17": 1, "I8": 1, "I16": 1, "I19": -1, "I5": 0, "I13": 2, "XData1": {"list": [
           {"HEQUIF_ptPoint": [0, 0, 3000], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 1,
            "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 320.0, "HEQUIF_sName": "送风口"},
           {"HEQUIF_ptPoint": [1200, 0, 3000], "HEQUIF_ptVector": [-1, 0, 0], "HEQUIF_nType": 1,
            "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 320.0, "HEQUIF_sName": "回风口"}]}}})");
    ASSERT_THAT(Joined("t"), ElementsAre("u", "u", ""));
    ASSERT_THAT(Joined("u"), ElementsAre("t", "t"));
    Do(R"({"do": "move", "of": "u", "by": [1000, 5000, 0]})");
    ASSERT_THAT(Joined("u"), ElementsAre("t", "t"));
    const std::string before = Joints();
    AddDuct("n", {-2000, 0, 3000}, {0, 0, 3000}, 500);
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("t"), ElementsAre("n", "u", ""));
        EXPECT_THAT(Joined("u"), ElementsAre("", "t"));
        EXPECT_FALSE(Map("u").Get(L"IdCNT0", AcDbObjectId()).isValid());
        EXPECT_EQ(Map("u").Get(L"IdCNT1", AcDbObjectId()), Id("t"));
    };
    expectTakenOver();
    ExpectUndoGivesBackAndRedoTakesOver(before);
    ExpectJointsKeptThroughBothFormats();
    expectTakenOver();
}

}  // namespace

// The rebuild asks an object for its ports free right after removing its entries, without asking the record who is
// joined there. Asked so while they are still joined, ducts, an elbow and a tray cross answer every port where it lies
// and faces, with no partner; a tray run, which takes its partners from its map alone, answers as joined. Only the
// object's own ports are asked free: its partner goes on answering the joint, and once the scope ends so does it.
TEST_F(ReopenedJointsTest, PortsAskedFreeAnswerNoPartnerAndOnlyForTheirOwner) {
    Do(R"({"do": "add", "as": "elbow", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
           "I0": 0, "Pt0": [950, 0, 3000], "Pt1": [1500, 0, 3000], "Pt2": [1500, 550, 3000], "R5": 500.0, "R7": 500.0,
           "R3": 320.0, "R8": 320.0, "R21": 1.0}})");
    AddDuct("a", {-1050, 0, 3000}, {950, 0, 3000}, 500);
    AddDuct("b", {1500, 550, 3000}, {1500, 2550, 3000}, 500);
    AddCrossWithRuns();
    ASSERT_THAT(Joined("elbow"), ElementsAre("a", "b"));
    const auto ports = [&](const char* name) {
        const auto object = Open<TDbInterfacesObj>(name);
        std::vector<TInterface> answers(static_cast<std::size_t>(object->GetInterfaceCount()));
        for (int index = 0; index < object->GetInterfaceCount(); ++index) {
            EXPECT_TRUE(object->GetInterface(index, answers[static_cast<std::size_t>(index)])) << name << index;
        }
        return answers;
    };
    struct Case {
        const char* name;
        const char* partner;
        bool asksRecord;
    };
    for (const auto& [name, partner, asksRecord] :
         {Case{"elbow", "a", true}, Case{"a", "elbow", true}, Case{"b", "elbow", true}, Case{"x", "w", true},
          Case{"w", "x", false}}) {
        SCOPED_TRACE(name);
        const std::vector<TInterface> joined = ports(name);
        const std::vector<TInterface> partnerJoined = ports(partner);
        {
            const PortsAskedFree free(Open<TDbInterfacesObj>(name)->objectId());
            const std::vector<TInterface> asked = ports(name);
            ASSERT_EQ(asked.size(), joined.size());
            for (std::size_t index = 0; index < asked.size(); ++index) {
                const AcDbObjectId partnerThere = asksRecord ? AcDbObjectId::kNull : joined[index].GetConnectObject();
                EXPECT_TRUE(asked[index].GetConnectObject() == partnerThere) << index;
                EXPECT_TRUE(asked[index].GetPosition().isEqualTo(joined[index].GetPosition())) << index;
                EXPECT_TRUE(asked[index].GetOutDir().isEqualTo(joined[index].GetOutDir())) << index;
            }
            const std::vector<TInterface> partnerAsked = ports(partner);
            for (std::size_t index = 0; index < partnerAsked.size(); ++index) {
                EXPECT_TRUE(IsSameToTheBit(partnerAsked[index], partnerJoined[index])) << partner << index;
            }
        }
        const std::vector<TInterface> again = ports(name);
        EXPECT_TRUE(
            std::ranges::any_of(again, [](const TInterface& port) { return !port.GetConnectObject().isNull(); }));
        for (std::size_t index = 0; index < again.size(); ++index) {
            EXPECT_TRUE(IsSameToTheBit(again[index], joined[index])) << index;
        }
    }
}
