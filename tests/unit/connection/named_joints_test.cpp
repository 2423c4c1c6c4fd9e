// The joints' rebuild offers each object the partners that it names as soon as its own ports are entered, before the
// objects after it are. An object must answer from its map and its own entries alone; a checked build asks every
// object again once all are entered and stops where an answer differs.
#include <gtest/gtest.h>

#include <memory>

#include "cad/database/database.h"
#include "cad/editor/host.h"
#include "connection/drawing_state.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/named_joints.h"
#include "connection/working_record.h"
#include "core/keys.h"

namespace {

constexpr AcGePoint3d kJoint(1000, 0, 0);

/// An end with one port, which names its partner in its map as a duct does. One that reads the other side answers who
/// is joined at its port from whichever other owner's port faces it there, rather than from its own entry, so that
/// the objects entered after it change its answer.
class Stub : public TDbInterfacesObj {
public:
    RX_DECLARE_CLASS(Stub);

    AcGeVector3d out;
    bool readsOtherSide = false;

    int GetInterfaceCount() const override { return 1; }
    int GetInterface(int /*index*/, TInterface& port) const override {
        port.SetPosition(kJoint);
        port.SetOutDir(out);
        port.SetOwnerId(objectId());
        const WorkingRecord record(AcDb::kForRead, database());
        if (!record) return 1;
        TInterface entry;
        if (readsOtherSide ? record->FindOtherSide(kJoint, out, entry, objectId())
                           : record->Find(objectId(), kJoint, entry)) {
            port.SetConnectObject(entry.GetConnectObject());
        }
        return 1;
    }
};

}  // namespace

RX_DEFINE_CLASS(Stub, TDbInterfacesObj, .dxfName = L"TEST_STUB");

namespace {

/// Two stubs that meet at their ports and name each other, the first reading the other side or not; answers whether
/// the rebuild joined them.
bool JoinTwo(bool firstReadsOtherSide) {
    Stub::rxInit();
    Host host;
    AcDbDatabase& drawing = host.Drawing();
    StateOf(&drawing).EnsureWorkingRecord();
    AcDbObjectIdArray ids;
    for (const double x : {1.0, -1.0}) {
        auto stub = std::make_unique<Stub>();
        stub->out = {x, 0, 0};
        stub->readsOtherSide = ids.isEmpty() && firstReadsOtherSide;
        ids.append(drawing.append(std::move(stub)));
    }
    for (int place = 0; place < 2; ++place) {
        const TAcDbObjectPtr<Stub> stub(ids[place], AcDb::kForWrite);
        stub->SetAt(keys::PartnerKeyOf(0), ids[1 - place]);
    }
    const HeldPorts held = JoinNamedPartners(ids);
    const bool joined = held.Holds(ids[0], kJoint) && held.Holds(ids[1], kJoint);
    ForgetDrawing(&drawing);
    return joined;
}

// The first stub is offered its partner while the second is not yet entered, so that one which reads the other side
// answers no; once both are entered it answers yes, and a checked build stops there. One that answers from its own
// entry alone is joined.
TEST(NamedJointsDeathTest, AnObjectWhoseAnswerReadsAnotherOwnersEntryStops) {
    if (!kCheckOffers) GTEST_SKIP() << "only checked builds check offers";
    EXPECT_TRUE(JoinTwo(false));
    EXPECT_DEATH(JoinTwo(true), "answered otherwise once the objects after it were entered");
}

}  // namespace
