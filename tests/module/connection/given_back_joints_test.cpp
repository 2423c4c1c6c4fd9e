// Undo and redo of a MOVE of drawings where the entries that undo gives back are not simply entered as they stand:
// two ports of one object lie closer than the reach within which a port finds its own entry, or one partner is joined
// at two ports of an object, one of them apart. The record is then put back by carrying each entry to its port, and
// must come back exactly: each entry at its place, joined to the object that was joined there. The fixture checks after
// every step that the record holds exactly the objects' ports and that each joint is known to both of its objects.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/console_test.h"

namespace {

/// An entry of the record: where a port of the owner lies, and the name joined there ("" for none).
struct Entry {
    std::string owner;
    AcGePoint3d at;
    std::string joined;
};

/// A drawing that a MOVE of all of it lifts by 700 along Z, and its record worked out by hand before the MOVE, each
/// object's entries in the order of its ports.
struct GivenBackCase {
    const char* name;
    std::string drawing;
    std::vector<Entry> record;
};

/// An equipment with a port for each of `ports`, each 400 × 150, facing along `out`.
std::string Equipment(const char* name, const AcGePoint3d& origin, const std::vector<AcGePoint3d>& ports,
                      const AcGeVector3d& out) {
    std::string records;
    for (const AcGePoint3d& at : ports) {
        records += Fill(R"($1{"HEQUIF_ptPoint": $2, "HEQUIF_ptVector": $3, "HEQUIF_nType": 1, "HEQUIF_dWidht": 400.0,
                           "HEQUIF_dHeight": 150.0, "HEQUIF_sName": "port"})",
                        records.empty() ? "" : ",", at, out);
    }
    return Fill(R"({"do": "add", "as": "$1", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 8,
                    "Pt0": $2, "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 1000.0, "R2": 500.0, "R3": 300.0,
                    "I13": $3, "XData1": {"list": [$4]}}})",
                name, origin, static_cast<int>(ports.size()), records);
}

std::string TrayRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
    return Fill(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
                    "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 0.0, "H": 0.0}})",
                name, start, end);
}

std::vector<GivenBackCase> Cases() {
    const AcGeVector3d up(0, 1, 0);
    const AcGeVector3d down(0, -1, 0);
    return {
        // The first equipment's ports lie 0.05 apart, both facing +Y; the second's one port meets the first of them,
        // facing it. A port is joined only to a port within 0.001 of it, so the first equipment's second port stays
        // free, though the other's port lies within 0.1 of it.
        {"PortsOfOneObjectCloserThanTheReach",
         Equipment("e1", {0, -250, 0}, {{0, 0, 0}, {0.05, 0, 0}}, up) + Equipment("e2", {0, 250, 0}, {{0, 0, 0}}, down),
         {{"e1", {0, 0, 0}, "e2"}, {"e1", {0.05, 0, 0}, ""}, {"e2", {0, 0, 0}, "e1"}}},
        // A level cross with arms of 500 and a run from each port, r0 to r3 west, east, north and south. Its middle
        // is dragged to (700, −900, 0), away from its runs, which stay joined to it apart; then r3 is moved by
        // (700, 1600, 0), to run from (700, 1100, 0) down to (700, −400, 0), where its end meets the cross's third
        // port and the cross lets r2 go. So r3 is the cross's partner at two ports: apart at its start, from the fourth
        // port at (700, −1400, 0), and where they meet at its end.
        {"OnePartnerAtTwoPortsOneOfThemApart",
         std::string(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
                        {"do": "add", "as": "cross", "class": "TDbEFitting", "map": {"FitSrv": "CabFit",
                         "Runtime": 7, "Mid": [0, 0, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0,
                         "B": 300.0, "H": 100.0}})") +
             TrayRun("r0", {-500, 0, 0}, {-2000, 0, 0}) + TrayRun("r1", {500, 0, 0}, {2000, 0, 0}) +
             TrayRun("r2", {0, 500, 0}, {0, 2000, 0}) + TrayRun("r3", {0, -500, 0}, {0, -2000, 0}) +
             R"({"do": "grip", "of": "cross", "index": 0, "by": [700, -900, 0]}
                {"do": "move", "of": "r3", "by": [700, 1600, 0]})",
         {{"cross", {200, -900, 0}, "r0"},
          {"cross", {1200, -900, 0}, "r1"},
          {"cross", {700, -400, 0}, "r3"},
          {"cross", {700, -1400, 0}, "r3"},
          {"r0", {-500, 0, 0}, "cross"},
          {"r0", {-2000, 0, 0}, ""},
          {"r1", {500, 0, 0}, "cross"},
          {"r1", {2000, 0, 0}, ""},
          {"r2", {0, 500, 0}, ""},
          {"r2", {0, 2000, 0}, ""},
          {"r3", {700, 1100, 0}, "cross"},
          {"r3", {700, -400, 0}, "cross"}}},
    };
}

/// Each object's entries in the record's order, which is that of its ports: where each lies, to a thousandth, and what
/// is joined there.
using Entries = std::map<std::string, std::vector<std::string>>;

std::string Describe(const AcGePoint3d& at, const std::string& joined) {
    // Rounded, and with zero's sign dropped, so that what lies within a thousandth reads alike.
    const auto round = [](double value) { return std::round(value * 1000) / 1000 + 0.0; };
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f) %s", round(at.x), round(at.y), round(at.z),
                  joined.empty() ? "free" : joined.c_str());
    return text;
}

Entries Lifted(const std::vector<Entry>& record, const AcGeVector3d& lift) {
    Entries entries;
    for (const Entry& entry : record) entries[entry.owner].push_back(Describe(entry.at + lift, entry.joined));
    return entries;
}

class GivenBackJointsTest : public ConsoleTest {
protected:
    Entries Record() {
        Entries entries;
        for (const JsonView& entry : Ask("", "record").Items()) {
            const std::string joined = entry["joined"].IsNull() ? std::string() : entry["joined"].Text();
            entries[entry["owner"].Text()].push_back(Describe(entry["at"].Point(), joined));
        }
        return entries;
    }
};

// A MOVE of the whole drawing changes no joint, so its undo gives back the record as it was, and its redo the same
// record lifted by the MOVE.
TEST_F(GivenBackJointsTest, UndoAndRedoOfAMoveGiveEveryJointBackAtItsPort) {
    const AcGeVector3d lift(0, 0, 700);
    for (const GivenBackCase& row : Cases()) {
        SCOPED_TRACE(row.name);
        Restart();
        Do(row.drawing);
        const Entries before = Lifted(row.record, {});
        const Entries after = Lifted(row.record, lift);
        EXPECT_EQ(Record(), before);
        Do(R"({"do": "move", "of": "*", "by": $1})", lift);
        EXPECT_EQ(Record(), after);
        for (int round = 0; round < 2; ++round) {
            Do(R"({"do": "undo"})");
            EXPECT_EQ(Record(), before) << "undone, round " << round;
            Do(R"({"do": "redo"})");
            EXPECT_EQ(Record(), after) << "redone, round " << round;
        }
    }
}

}  // namespace
