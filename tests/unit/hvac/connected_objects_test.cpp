/*
 * Checks that partner ids and port positions are gathered from whatever ports an implementation
 * answers for. The stub reports three ports but fails for the last, so the helpers must go by each
 * call's result and not by the count alone.
 */
#include <gmock/gmock.h>

#include "cad/database/curves/line.h"
#include "cad/database/database.h"
#include "cad/editor/host.h"
#include "entity/imp_base.h"
#include "hvac/common/connected_moves.h"

namespace {

using testing::ElementsAre;

/// Three ports: one joined, one free, and one that the implementation does not answer for.
class ThreePorts : public TDbImpBase {
public:
    AcDbObjectId partner;
    int GetInterfaceCount() const override { return 3; }
    int GetInterface(int index, TInterface& port) const override {
        if (index == 2) return 0;
        port.SetPosition({100.0 * index, 0, 0});
        port.SetConnectObject(index == 0 ? partner : AcDbObjectId());
        return 1;
    }
};

TEST(ConnectedObjects, ListThePartnersAndThePortsThatAnswer) {
    Host host;
    ThreePorts imp;
    imp.partner = host.Drawing().append(std::make_unique<AcDbLine>(AcGePoint3d(), AcGePoint3d(1, 0, 0)));

    // The array already holds the partner, so two equal items afterwards show that the call
    // appends, neither clearing nor dropping duplicates.
    AcDbObjectIdArray ids = {imp.partner};
    EXPECT_EQ(GetConnectedObjectIds(&imp, ids), 1);
    EXPECT_THAT(ids.items(), ElementsAre(imp.partner, imp.partner));
    AcGePoint3dArray points;
    // The 1 means success, not a count: two points arrive, the free port's included.
    EXPECT_EQ(GetInterfacePositions(&imp, points), 1);
    EXPECT_THAT(points.items(), ElementsAre(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));

    // No partner at all, or no implementation.
    imp.partner = AcDbObjectId();
    ids.removeAll();
    EXPECT_EQ(GetConnectedObjectIds(&imp, ids), 0);
    EXPECT_EQ(GetConnectedObjectIds(nullptr, ids), 0);
    EXPECT_EQ(GetInterfacePositions(nullptr, points), 0);
    // The null call leaves the two earlier points in place.
    EXPECT_EQ(points.length(), 2);
}

}  // namespace
