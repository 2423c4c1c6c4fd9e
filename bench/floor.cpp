#include "floor.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

constexpr double kBay = 8000;  // the spacing of bays, in both directions
constexpr int kBaysInARow = 100;

std::string Point(double x, double y, double z) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f, %.1f, %.1f]", x, y, z);
    return text;
}

std::string As(bool named, const char* name) {
    return named ? std::string(R"("as": ")") + name + R"(", )" : "";
}

void AddDuct(cadhost::Console& console, const std::string& as, const std::string& start, const std::string& end) {
    Run(console, R"({"do": "add", )" + as + R"("class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
        "Start": )" + start +
                     R"(, "End": )" + end + R"(, "Normal": [0, 0, 1], "R2": 400.0, "R3": 200.0}})");
}

void AddTray(cadhost::Console& console, const std::string& start, const std::string& end) {
    Run(console, R"({"do": "add", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1, "Style": 0,
        "Start": )" + start +
                     R"(, "End": )" + end + R"(, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
}

void AddBay(cadhost::Console& console, double x, double y, bool named) {
    const double z = 3000;
    // The duct run, along X from the bay's corner to an elbow at x + 4000, then on along Y.
    for (int i = 0; i < 4; ++i) {
        AddDuct(console, As(named && i == 1, "duct"), Point(x + i * 1000.0 - 1000, y, z), Point(x + i * 1000.0, y, z));
    }
    Run(console, R"({"do": "add", )" + As(named, "elbow") +
                     R"("class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
        "I0": 0, "Pt0": )" +
                     Point(x + 3000, y, z) + R"(, "Pt1": )" + Point(x + 4000, y, z) + R"(, "Pt2": )" +
                     Point(x + 4000, y + 1000, z) + R"(, "R5": 400.0, "R7": 400.0, "R3": 200.0}})");
    AddDuct(console, "", Point(x + 4000, y + 1000, z), Point(x + 4000, y + 3000, z));
    // An outlet under the second duct.
    Run(console, R"({"do": "add", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
        "Pt0": )" + Point(x + 500, y, z - 225) +
                     R"(, "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1, 1, 1],
        "R28": 400.0, "R2": 400.0, "R3": 100.0, "I0": 0, "I11": 0, "R27": 300.0, "HVAC_ENTVER": "8.5",
        "Id3": {"block": "bench-outlet"}, "Id4": {"block": "bench-outlet"}}})");
    // A tray cross above the run, its arms crossing the ducts in plan.
    const double cx = x + 1500, cy = y + 1500, cz = z + 600;
    Run(console, R"({"do": "add", )" + As(named, "cross") +
                     R"("class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7, "Mid": )" +
                     Point(cx, cy, cz) + R"(, "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0,
        "H": 100.0, "Style": 0, "Corner": 0, "Cover": 0}})");
    AddTray(console, Point(cx + 500, cy, cz), Point(cx + 2500, cy, cz));
    AddTray(console, Point(cx - 500, cy, cz), Point(cx - 2500, cy, cz));
    AddTray(console, Point(cx, cy + 500, cz), Point(cx, cy + 2500, cz));
    AddTray(console, Point(cx, cy - 500, cz), Point(cx, cy - 3000, cz));
}

}  // namespace

cadhost::JsonView Run(cadhost::Console& console, const std::string& step) {
    cadhost::JsonView answer = console.Run(cadhost::JsonView::Parse(step), "bench");
    if (!answer["ok"].Bool()) throw std::runtime_error(step + "\nanswered " + answer.Dump());
    return answer;
}

void AddFloor(cadhost::Console& console, int objects) {
    Run(console, R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    Run(console, R"({"do": "block", "name": "bench-outlet", "entities": [{"type": "polyline", "closed": true,
        "points": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]]}]})");
    for (int bay = 0; bay * kObjectsPerBay < objects; ++bay) {
        AddBay(console, (bay % kBaysInARow) * kBay, (bay / kBaysInARow) * kBay, bay == 0);
    }
}

void AddDuctRun(cadhost::Console& console, int ducts) {
    Run(console, R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    for (int i = 0; i < ducts; ++i) {
        AddDuct(console, As(i == 0, "first"), Point(i * 1000.0, 0, 0), Point(i * 1000.0 + 1000, 0, 0));
    }
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace bench
