// The joints' rebuild offers each object the partners that it names as soon as its own ports are entered, before the
// objects after it are, and settles each network of objects that name each other once all that they name have been.
// An object must answer from its map and its own entries alone; a checked build asks a network's objects again as it
// is settled and stops where an answer differs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

/// Where a stub that grows a port has it.
constexpr AcGePoint3d kGrown(3000, 0, 0);

/// An end with one port, which names its partner in its map as a duct does. One that reads the other side answers who
/// is joined at its port from whichever other owner's port faces it there, rather than from its own entry, so that
/// the objects entered after it change its answer. One that grows a port has a second, free, once the first is joined,
/// as a fitting may answer a branch only once it is joined: entered free it has one entry, and as it stands two.
class Stub : public TDbInterfacesObj {
public:
    RX_DECLARE_CLASS(Stub);

    AcGeVector3d out;
    bool readsOtherSide = false;
    bool growsAPort = false;

    int GetInterfaceCount() const override { return growsAPort ? 2 : 1; }
    int GetInterface(int index, TInterface& port) const override {
        const WorkingRecord record(AcDb::kForRead, database());
        TInterface entry;
        if (index == 1) {
            if (!record || !record->Find(objectId(), kJoint, entry) || entry.GetConnectObject().isNull()) return 0;
            port.SetPosition(kGrown);
            port.SetOutDir(out);
            port.SetOwnerId(objectId());
            return 1;
        }
        port.SetPosition(kJoint);
        port.SetOutDir(out);
        port.SetOwnerId(objectId());
        if (!record) return 1;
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

// A network is settled once every object that its objects name has had its turn, and its objects are entered as they
// stand there, before the objects after it are entered free. Three stubs meet at one place, each facing east or west,
// and each names those that its row lists: the pairs that name each other and face each other are joined, and every
// other stub is left free, with the record listing the three in the order given, one entry each.
TEST(NamedJoints, NetworksSettledInAnyOrderLeaveTheRecordInTheOrderGiven) {
    Stub::rxInit();
    struct Case {
        const char* what;
        std::vector<std::vector<int>> names;
        std::vector<double> facing;
        /// The partner that each stub's entry names, by its place, or -1 for none.
        std::vector<int> joined;
    };
    const Case cases[] = {
        // The first and the last name each other: their network waits for the last, and the middle one's, which
        // names nobody, is settled in between.
        {"waiting across another", {{2}, {}, {0}}, {1, 1, -1}, {2, -1, 0}},
        // The first two name each other and are settled before the last names the first, which does not name it.
        {"named after settling", {{1}, {0}, {0}}, {1, -1, -1}, {1, 0, -1}},
        // The middle one names the first, which waits for the last: all three are one network.
        {"joined while waiting", {{2}, {0}, {0}}, {1, -1, -1}, {2, -1, 0}},
    };
    for (const Case& each : cases) {
        Host host;
        AcDbDatabase& drawing = host.Drawing();
        StateOf(&drawing).EnsureWorkingRecord();
        AcDbObjectIdArray ids;
        for (const double x : each.facing) {
            auto stub = std::make_unique<Stub>();
            stub->out = {x, 0, 0};
            ids.append(drawing.append(std::move(stub)));
        }
        for (int place = 0; place < ids.length(); ++place) {
            const TAcDbObjectPtr<Stub> stub(ids[place], AcDb::kForWrite);
            const auto& names = each.names[static_cast<std::size_t>(place)];
            for (std::size_t key = 0; key < names.size(); ++key) {
                stub->SetAt(keys::PartnerKeyOf(static_cast<int>(key)), ids[names[key]]);
            }
        }
        JoinNamedPartners(ids);
        std::vector<AcDbObjectId> owners;
        std::vector<AcDbObjectId> partners;
        if (const WorkingRecord record{AcDb::kForRead, &drawing}) {
            TInterface entry;
            for (int index = record->Begin(); record->GetNext(index, entry);) {
                owners.push_back(entry.GetOwnerId());
                partners.push_back(entry.GetConnectObject());
            }
        }
        std::vector<AcDbObjectId> expected;
        for (const int partner : each.joined) expected.push_back(partner < 0 ? AcDbObjectId::kNull : ids[partner]);
        EXPECT_EQ(owners, std::vector<AcDbObjectId>(ids.begin(), ids.end())) << each.what;
        EXPECT_EQ(partners, expected) << each.what;
        ForgetDrawing(&drawing);
    }
}

// A stub that has more ports as it stands than it had entered free cannot be written where its entries stand: from it
// on, each object goes last again in turn. The first two name each other and are joined; the second grows a port, and
// the third names nobody and was written in place before the second went last again. Worked by hand: the first's
// entry stays first; the second's two follow, joined to the first and free; the third's comes last.
TEST(NamedJoints, AnObjectThatGrowsAPortAsItStandsSendsItAndThoseAfterItLastInTurn) {
    Stub::rxInit();
    Host host;
    AcDbDatabase& drawing = host.Drawing();
    StateOf(&drawing).EnsureWorkingRecord();
    AcDbObjectIdArray ids;
    for (const double x : {1.0, -1.0, 1.0}) {
        auto stub = std::make_unique<Stub>();
        stub->out = {x, 0, 0};
        stub->growsAPort = ids.length() == 1;
        ids.append(drawing.append(std::move(stub)));
    }
    for (int place = 0; place < 2; ++place) {
        const TAcDbObjectPtr<Stub> stub(ids[place], AcDb::kForWrite);
        stub->SetAt(keys::PartnerKeyOf(0), ids[1 - place]);
    }
    const HeldPorts held = JoinNamedPartners(ids);
    EXPECT_TRUE(held.Holds(ids[0], kJoint) && held.Holds(ids[1], kJoint));
    struct Entry {
        AcDbObjectId owner;
        AcGePoint3d at;
        AcDbObjectId partner;
        bool operator==(const Entry& other) const {
            return owner == other.owner && at.isEqualTo(other.at) && partner == other.partner;
        }
    };
    std::vector<Entry> entries;
    if (const WorkingRecord record{AcDb::kForRead, &drawing}) {
        TInterface entry;
        for (int index = record->Begin(); record->GetNext(index, entry);) {
            entries.push_back({entry.GetOwnerId(), entry.GetPosition(), entry.GetConnectObject()});
        }
    }
    const std::vector<Entry> expected = {
        {ids[0], kJoint, ids[1]},
        {ids[1], kJoint, ids[0]},
        {ids[1], kGrown, AcDbObjectId::kNull},
        {ids[2], kJoint, AcDbObjectId::kNull},
    };
    EXPECT_TRUE(entries == expected);
    ForgetDrawing(&drawing);
}

}  // namespace
