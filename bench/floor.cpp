/*
 * Each floor is built by writing JSON steps as text and passing them one at a time to Run, which
 * throws on the first step that fails. The helpers are layered: Point and As make fragments of
 * JSON, AddDuct and AddTray wrap them into one step, and the bay functions place whole groups
 * relative to a corner or centre. AddFloor must define its two blocks before the first bay, since
 * the valve and the outlet refer to them by name. The only state carried between steps is in the
 * console.
 */
#include "floor.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

// The axes of an ordinary bay reach from x - 2000 to x + 4000 and from y - 2500 to y + 4000, so
// this spacing leaves 2,000 and 1,500 between neighbours. A longer run must keep within that, or
// bays would touch.
constexpr double kBay = 8000;  // the spacing of bays, in both directions
constexpr int kBaysInARow = 100;

// Coordinates are rounded to one decimal, so equal inputs give the same text on both sides of a
// joint: Point(1300, 0, 3000) is [1300.0, 0.0, 3000.0].
std::string Point(double x, double y, double z) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f, %.1f, %.1f]", x, y, z);
    return text;
}

// The fragment brings its own comma and space, so it can stand before "class" and, when empty,
// still leave valid JSON. The name is not escaped, so it must hold no quotes or backslashes.
std::string As(bool named, const char* name) {
    return named ? std::string(R"("as": ")") + name + R"(", )" : "";
}

// Here `as` is the whole fragment from As, not a bare name, and both ends are texts from Point.
// The width goes into R2, while R3 stays at 200.
void AddDuct(cadhost::Console& console, const std::string& as, const std::string& start, const std::string& end,
             double width = 400) {
    Run(console, R"({"do": "add", )" + as + R"("class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
        "Start": )" + start +
                     R"(, "End": )" + end + R"(, "Normal": [0, 0, 1], "R2": )" + std::to_string(width) +
                     R"(, "R3": 200.0}})");
}

// The fragment from As comes last here but second in AddDuct. All of them are strings, so the
// compiler does not catch a swap.
void AddTray(cadhost::Console& console, const std::string& start, const std::string& end, const std::string& as = "") {
    Run(console, R"({"do": "add", )" + as + R"("class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
        "Style": 0, "Start": )" +
                     start + R"(, "End": )" + end + R"(, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
}

/// The duct network of a bay, at z: a run along X through a flange, a tee with a branch to -Y and a reducer into an
/// elbow, and on along Y through a valve; an outlet under the run.
void AddDucts(cadhost::Console& console, double x, double y, double z, bool named) {
    // Each piece starts at the point where the one before it ends, so moving one end means moving
    // its neighbour's too. This duct stops 50 short of x, and the flange fills the gap.
    AddDuct(console, "", Point(x - 1000, y, z), Point(x - 50, y, z));
    Run(console, R"({"do": "add", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9, "Pt0": )" +
                     Point(x - 50, y, z) + R"(, "Pt2": )" + Point(x, y, z) +
                     R"(, "Normal": [0, 0, 1], "I0": 0, "I4": 2, "R2": 400.0, "R3": 200.0, "R22": 40.0}})");
    AddDuct(console, As(named, "duct"), Point(x, y, z), Point(x + 1300, y, z));
    // The tee spans x + 1300 to x + 2500 with its branch midway, at x + 1900. Its R9 of 320 is the
    // width passed to the branch duct below.
    Run(console, R"({"do": "add", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5, "Pt0": )" +
                     Point(x + 1300, y, z) + R"(, "Vt0": [-1, 0, 0], "Pt2": )" + Point(x + 2500, y, z) +
                     R"(, "Vt1": [1, 0, 0], "Pt3": )" + Point(x + 1900, y - 700, z) +
                     R"(, "Vt2": [0, -1, 0], "I4": 1, "I0": 0, "R5": 400.0, "R7": 400.0, "R9": 320.0,
        "R3": 200.0}})");
    AddDuct(console, "", Point(x + 1900, y - 700, z), Point(x + 1900, y - 2500, z), 320);
    AddDuct(console, "", Point(x + 2500, y, z), Point(x + 2700, y, z));
    // The reducer fills the 300 from x + 2700 to x + 3000, the same figure as its R28, and takes
    // the run from 400 to 320. Everything after it along the run is 320 wide.
    Run(console, R"({"do": "add", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 4, "Pt0": )" +
                     Point(x + 2700, y, z) + R"(, "Pt2": )" + Point(x + 3000, y, z) +
                     R"(, "Vt0": [-1, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I7": 0, "I21": 3, "R28": 300.0,
        "R5": 400.0, "R6": 200.0, "R7": 320.0, "R8": 200.0}})");
    // Pt1 is the corner where the two axes meet, 1,000 from either end of the elbow.
    Run(console, R"({"do": "add", )" + As(named, "elbow") +
                     R"("class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
        "I0": 0, "Pt0": )" +
                     Point(x + 3000, y, z) + R"(, "Pt1": )" + Point(x + 4000, y, z) + R"(, "Pt2": )" +
                     Point(x + 4000, y + 1000, z) + R"(, "R5": 320.0, "R7": 320.0, "R3": 200.0}})");
    AddDuct(console, "", Point(x + 4000, y + 1000, z), Point(x + 4000, y + 2000, z), 320);
    // Pt0 is the middle of the 500 gap between the ducts that end at y + 2000 and start at y +
    // 2500. The block is drawn 500 by 1,000, and 1.0 and 0.32 times those sides give 500 by 320,
    // the gap and the duct width.
    Run(console, R"({"do": "add", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 6, "Pt0": )" +
                     Point(x + 4000, y + 2250, z) + R"(, "Vt5": [0, 1, 0], "Normal": [0, 0, 1],
        "R28": 1.0, "R2": 0.32, "R3": 200.0, "I0": 0, "I8": 0,
        "Id3": {"block": "bench-valve"}, "Id4": {"block": "bench-valve"}}})");
    AddDuct(console, "", Point(x + 4000, y + 2500, z), Point(x + 4000, y + 3000, z), 320);
    Run(console, R"({"do": "add", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
        "Pt0": )" + Point(x + 500, y, z - 225) +
                     R"(, "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1, 1, 1],
        "R28": 400.0, "R2": 400.0, "R3": 100.0, "I0": 0, "I11": 0, "R27": 300.0, "HVAC_ENTVER": "8.5",
        "Id3": {"block": "bench-outlet"}, "Id4": {"block": "bench-outlet"}}})");
}

/// The trays of a bay, above the ducts and crossing them in plan: a cross with a run at each port, one of them
/// turning through an elbow, another stepping aside through an offset.
void AddTrays(cadhost::Console& console, double cx, double cy, double cz, bool named) {
    // With L at 1000, the ports lie 500 from the middle, where the four runs below begin.
    Run(console, R"({"do": "add", )" + As(named, "cross") +
                     R"("class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7, "Mid": )" +
                     Point(cx, cy, cz) + R"(, "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0,
        "H": 100.0, "Style": 0, "Corner": 0, "Cover": 0}})");
    // The elbow's ports stand its legs' length less half the width from where its axes meet.
    const double leg = 500 - 150;
    // The leg is 350, so this run stops at cx + 2150, and the one beyond the elbow starts at cy -
    // 350.
    AddTray(console, Point(cx + 500, cy, cz), Point(cx + 2500 - leg, cy, cz));
    Run(console, R"({"do": "add", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1,
        "Style": 0, "Mid": )" +
                     Point(cx + 2500, cy, cz) +
                     R"(, "MajBr": [1, 0, 0], "MinBr": [0, -1, 0], "MajNor": [0, 0, 1], "L": 500.0, "Corner": 0,
        "B": 300.0, "H": 100.0, "Normal": [0, 0, 1], "Cover": 0}})");
    AddTray(console, Point(cx + 2500, cy - leg, cz), Point(cx + 2500, cy - 2000, cz));
    AddTray(console, Point(cx - 500, cy, cz), Point(cx - 1500, cy, cz));
    // The offset moves the run 300 along Y over a length of 1,000, so the tray after it stays at
    // cy + 300.
    Run(console, R"({"do": "add", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 10, "Offset": 1,
        "Start": )" + Point(cx - 1500, cy, cz) +
                     R"(, "End": )" + Point(cx - 2500, cy + 300, cz) +
                     R"(, "Mndir": [-1, 0, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0, "Style": 0,
        "Cover": 0}})");
    AddTray(console, Point(cx - 2500, cy + 300, cz), Point(cx - 3500, cy + 300, cz));
    AddTray(console, Point(cx, cy + 500, cz), Point(cx, cy + 2500, cz));
    AddTray(console, Point(cx, cy - 500, cz), Point(cx, cy - 3000, cz));
}

void AddBay(cadhost::Console& console, double x, double y, bool named) {
    const double z = 3000;
    // These two calls add 12 and 9 objects. Adding or dropping a piece in either means changing
    // kObjectsPerBay, from which AddFloor works out the number of bays.
    AddDucts(console, x, y, z, named);
    AddTrays(console, x + 1500, y + 1500, z + 600, named);
}

/// A crowded bay whose corner is at (x, y): its runs lie from 500 to 7,500 mm into it, each of two pieces that meet
/// in the middle, and the runs of each direction stand 580 mm apart, six in each half of the bay.
void AddCrowdedBay(cadhost::Console& console, double x, double y, bool named) {
    constexpr double kNear = 500, kMiddle = 4000, kFar = 7500;
    // The step is 580 except across the middle, where 3700 and 4300 leave 600. No run lies on
    // 4000, where the pieces join, so each crossing falls well inside one piece.
    constexpr double kAcross[] = {800, 1380, 1960, 2540, 3120, 3700, 4300, 4880, 5460, 6040, 6620, 7200};
    constexpr double kDuctsAlongX = 2600, kDuctsAlongY = 3000, kTraysAlongX = 3400, kTraysAlongY = 3800;
    // Even runs are ducts and odd ones trays. Each pass adds two pieces along X and two along Y,
    // so twelve passes make the 48 of kObjectsPerCrowdedBay.
    for (int run = 0; run < 12; ++run) {
        const double across = kAcross[run];
        const bool isDuct = run % 2 == 0;
        const auto add = [&](const std::string& start, const std::string& end, const std::string& as) {
            if (isDuct) {
                AddDuct(console, as, start, end, 300);
            } else {
                AddTray(console, start, end, as);
            }
        };
        const double alongX = isDuct ? kDuctsAlongX : kTraysAlongX;
        add(Point(x + kNear, y + across, alongX), Point(x + kMiddle, y + across, alongX),
            As(named && run == 0, "crowded"));
        add(Point(x + kMiddle, y + across, alongX), Point(x + kFar, y + across, alongX), "");
        const double alongY = isDuct ? kDuctsAlongY : kTraysAlongY;
        add(Point(x + across, y + kNear, alongY), Point(x + across, y + kMiddle, alongY), "");
        add(Point(x + across, y + kMiddle, alongY), Point(x + across, y + kFar, alongY), "");
    }
}

}  // namespace

// The step's text goes into the exception along with the answer, so a failure among thousands of
// similar steps can be located.
cadhost::JsonView Run(cadhost::Console& console, const std::string& step) {
    cadhost::JsonView answer = console.Run(cadhost::JsonView::Parse(step), "bench");
    if (!answer["ok"].Bool()) throw std::runtime_error(step + "\nanswered " + answer.Dump());
    return answer;
}

void AddFloor(cadhost::Console& console, int objects) {
    Run(console, R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    // A unit square, which the outlet's R28 and R2 of 400 bring to 400 by 400.
    Run(console, R"({"do": "block", "name": "bench-outlet", "entities": [{"type": "polyline", "closed": true,
        "points": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]]}]})");
    Run(console, R"({"do": "block", "name": "bench-valve", "entities": [{"type": "polyline", "closed": true,
        "points": [[-250, -500, 0], [250, -500, 0], [250, 500, 0], [-250, 500, 0]]},
        {"type": "line", "points": [[-250, -500, 0], [250, 500, 0]]}]})");
    // Whole bays only, so the count is rounded up: 1,000 objects take 48 bays, or 1,008 objects.
    // Bay 100 starts the second row, at (0, 8000). Zero objects add no bay.
    for (int bay = 0; bay * kObjectsPerBay < objects; ++bay) {
        AddBay(console, (bay % kBaysInARow) * kBay, (bay / kBaysInARow) * kBay, bay == 0);
    }
}

// No blocks are defined, since a crowded bay has neither valves nor outlets.
void AddCrowdedFloor(cadhost::Console& console, int objects) {
    Run(console, R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    for (int bay = 0; bay * kObjectsPerCrowdedBay < objects; ++bay) {
        AddCrowdedBay(console, (bay % kBaysInARow) * kBay, (bay / kBaysInARow) * kBay, bay == 0);
    }
}

void AddDuctRun(cadhost::Console& console, int ducts) {
    Run(console, R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    for (int i = 0; i < ducts; ++i) {
        // Whole thousands are exact in a double, so the end of one duct and the start of the next
        // print alike.
        AddDuct(console, As(i == 0, "first"), Point(i * 1000.0, 0, 0), Point(i * 1000.0 + 1000, 0, 0));
    }
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    // The first number is the total size, read only to reach the second, the resident pages. If
    // the file cannot be read, both stay 0 and so does the result.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace bench
