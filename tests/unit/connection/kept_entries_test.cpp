// Which former entry each port of an object keeps the joint of, where every port has left its entry: a port takes its
// own entry where that lies within the module's 0.001 of the nearest entry that faces its way, whatever the object's
// other ports have about them.
#include <gtest/gtest.h>

#include <vector>

#include "connection/interface.h"
#include "connection/joints.h"

namespace {

TInterface Port(const AcGePoint3d& at, const AcGeVector3d& facing) {
    TInterface port;
    port.SetPosition(at);
    port.SetOutDir(facing);
    return port;
}

// Three ports, each away from every entry. Port 0 at the origin faces +X, as entries 0 and 1 do: its own entry lies
// `own` along +X, entry 1 lies `other` along -X. Port 1 faces -Y, as no entry does, so that it pairs with nothing and
// takes its own entry 1 only where port 0 has left it. Port 2 at (0, 5000, 0) faces +Y, as only its own entry does,
// which lies `third` along +Y. So port 0 takes entry 0 where `own` is within 0.001 of `other` or less, and entry 1
// where it is further; port 2's distance has no say in that.
TEST(KeptEntries, APortTakesItsOwnEntryWithinTheToleranceOfItsNearestWhateverTheOtherPortsHave) {
    const struct {
        const char* name;
        double own;
        double other;
        double third;
        std::vector<int> kept;
    } cases[] = {
        {"own entry 0.0005 further, port 2's far off", 500.0013, 500.0008, 3000, {0, 1, 2}},
        {"own entry 0.0005 further, port 2's at 500", 500.0013, 500.0008, 500, {0, 1, 2}},
        {"own entry 0.0005 further, port 2's 0.0003 under the other", 500.0013, 500.0008, 500.0005, {0, 1, 2}},
        {"own entry the nearer, port 2's at 500", 500.0008, 500.0013, 500, {0, 1, 2}},
        {"own entry 0.0012 further, port 2's far off", 500.002, 500.0008, 3000, {1, -1, 2}},
        {"own entry 0.0012 further, port 2's between the two", 500.002, 500.0008, 500.0015, {1, -1, 2}},
    };
    const AcGeVector3d east(1, 0, 0);
    const AcGeVector3d north(0, 1, 0);
    TInterfaces ports;
    ports.append(Port({0, 0, 0}, east));
    ports.append(Port({0, 3000, 0}, -north));
    ports.append(Port({0, 5000, 0}, north));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TInterfaces entries;
        entries.append(Port({row.own, 0, 0}, east));
        entries.append(Port({-row.other, 0, 0}, east));
        entries.append(Port({0, 5000 + row.third, 0}, north));
        EXPECT_EQ(joints_detail::EntriesKeptByPorts(entries, ports, {-1, -1, -1}), row.kept);
    }
}

}  // namespace
