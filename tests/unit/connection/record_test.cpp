#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/memory_filer.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/messages.h"
#include "memory/refused_allocations.h"
#include "system/utf8.h"

namespace {

const AcDbObjectId kA = AcDbObjectId().setFromOldId(1);
const AcDbObjectId kB = AcDbObjectId().setFromOldId(2);
const AcDbObjectId kC = AcDbObjectId().setFromOldId(3);
constexpr AcGePoint3d kHere(100, 0, 0);
constexpr AcGeVector3d kEast(1, 0, 0);

TInterface Port(AcDbObjectId owner, const AcGePoint3d& at, const AcGeVector3d& out, AcDbObjectId partner = {}) {
    TInterface port;
    port.SetOwnerId(owner);
    port.SetPosition(at);
    port.SetOutDir(out);
    port.SetConnectObject(partner);
    return port;
}

int CountAt(const TDbInterfaceRecord& record, const AcGePoint3d& at) {
    TInterfaces ports;
    record.Find(at, ports);
    return ports.length();
}

TEST(Port, OnlyConstructionCopiesTheMidPointAndResetKeepsIt) {
    TInterface source = Port(kA, kHere, kEast, kB);
    source.SetMidPoint({1, 2, 3});
    source.SetDescr(L"supply");
    source.SetType(2);
    source.SetCompareRule(5, 40000);

    TInterface assigned;
    assigned = source;
    CString text;
    assigned.GetDescr(text);
    EXPECT_EQ(text, L"supply");
    EXPECT_EQ(assigned.GetMidPoint(), AcGePoint3d::kOrigin);

    TInterfaces list;
    list.append(assigned);
    list.append(source);
    list.removeAt(0);
    EXPECT_EQ(list[0].GetMidPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_THROW(list.at(1), std::out_of_range);

    source.Reset();
    text = L"untouched";
    source.GetDescr(text);
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(source.GetMidPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(source.GetType(), 2);
    EXPECT_EQ(source.GetCompareRule(), 0);
    EXPECT_EQ(source.GetNotCompareRule(), 40000 - 65536);
    EXPECT_TRUE(source.GetOwnerId().isNull());
}

TEST(Port, AMoveTakesTheDescriptionAndLeavesNoneAndAMoveAssignmentKeepsTheMidPoint) {
    TInterface source = Port(kA, kHere, kEast, kB);
    source.SetMidPoint({1, 2, 3});
    source.SetDescr(L"supply");
    source.SetType(2);

    TInterface assigned;
    assigned.SetMidPoint({4, 5, 6});
    assigned = std::move(source);
    CString text;
    assigned.GetDescr(text);
    EXPECT_EQ(text, L"supply");
    EXPECT_EQ(assigned.GetMidPoint(), AcGePoint3d(4, 5, 6));
    EXPECT_EQ(assigned.GetPosition(), kHere);
    EXPECT_EQ(assigned.GetConnectObject(), kB);
    EXPECT_EQ(assigned.GetType(), 2);
    // NOLINTBEGIN(bugprone-use-after-move): what a move leaves behind is asked on purpose.
    text = L"untouched";
    source.GetDescr(text);
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(source.GetMidPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(source.GetPosition(), kHere);

    const TInterface constructed(std::move(assigned));
    EXPECT_EQ(constructed.GetMidPoint(), AcGePoint3d(4, 5, 6));
    text = L"untouched";
    assigned.GetDescr(text);
    EXPECT_EQ(text, L"untouched");
    // NOLINTEND(bugprone-use-after-move)

    TInterface same = constructed;
    TInterface& alias = same;
    same = alias;
    same = std::move(alias);
    same.GetDescr(text);
    EXPECT_EQ(text, L"supply");
    EXPECT_EQ(same.GetMidPoint(), AcGePoint3d(4, 5, 6));
}

TEST(Port, KeepsASizePastSinglePrecisionAsTheLargestItHolds) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    const struct {
        double given, kept;
    } cases[] = {{400, 400}, {1.97e243, kLargest}, {-1e300, -kLargest}, {INFINITY, kLargest}, {NAN, 0}};
    for (const auto& [given, kept] : cases) {
        TInterface port;
        port.SetSize(given, 200);
        double width = -1, height = -1;
        port.GetSize(width, height);
        EXPECT_EQ(width, kept) << given;
        EXPECT_EQ(height, 200);
    }
}

TEST(Port, TurnsIntoItsPartnerBeforeATransform) {
    TInterfaceModifyMsg message;
    message.SetTransform(AcGeVector3d(100, 0, 0));
    TInterface port = Port(kA, kHere, kEast, kB);
    port.OtherBeforeTransformBy(message);
    EXPECT_EQ(port.GetPosition(), AcGePoint3d::kOrigin);
    EXPECT_EQ(port.GetOutDir(), kEast);
    EXPECT_EQ(port.GetOwnerId(), kB);
    EXPECT_EQ(port.GetConnectObject(), kA);
}

TEST(Record, CellsAreAHundredthWideAndTwiceThatAboutZero) {
    const struct {
        double stored, asked;
        int found;
    } cases[] = {{-0.012, 0.004, 1}, {0.004, 0.006, 0}, {0.0149, 0.0151, 0}, {0.0151, 0.0249, 1},
                 {NAN, NAN, 0},      {1e300, 1e300, 0}, {NAN, 0, 0}};
    for (const auto& [stored, asked, found] : cases) {
        TDbInterfaceRecord record;
        record.Add(Port(kA, {stored, 0, 0}, kEast));
        EXPECT_EQ(CountAt(record, {asked, 0, 0}), found) << stored << " " << asked;
        record.Remove(kA);
        EXPECT_EQ(record.End(), 0);
    }
}

TEST(Record, TheOtherSideFacesThePortAndIsAnotherOwners) {
    TDbInterfaceRecord record;
    record.Add(Port(kA, kHere, -kEast));
    record.Add(Port(kB, kHere, kEast));
    TInterface first;
    TInterface second;
    EXPECT_FALSE(record.FindOtherSide(kHere, kEast, first, kA));

    record.Add(Port(kC, kHere, {-500, 0.4, 0}));
    ASSERT_TRUE(record.FindOtherSide(kHere, kEast, first, second, kB));
    EXPECT_EQ(first.GetOwnerId(), kB);
    EXPECT_EQ(first.GetConnectObject(), kA);
    EXPECT_EQ(second.GetConnectObject(), kC);
}

TEST(Record, TakingAnotherRecordsPortsKeepsTheirIndexesAndEmptiesIt) {
    TDbInterfaceRecord stored;
    stored.Add(Port(kA, kHere, -kEast, kB));
    stored.Add(Port(kB, kHere, kEast, kA));
    stored.Add(Port(kB, {900, 0, 0}, -kEast));
    TDbInterfaceRecord working;
    working.Add(Port(kC, {5, 5, 5}, kEast));

    working.TakeFrom(stored);
    EXPECT_EQ(stored.End(), 0);
    EXPECT_FALSE(stored.Find(kA));
    EXPECT_EQ(CountAt(stored, kHere), 0);
    EXPECT_EQ(working.End(), 3);
    EXPECT_FALSE(working.Find(kC));
    EXPECT_EQ(working.GetObjInterfaceCount(kB), 2);
    EXPECT_EQ(CountAt(working, kHere), 2);
    TInterfaces joined;
    ASSERT_TRUE(working.FindJoinedTo(kA, joined));
    EXPECT_EQ(joined[0].GetOwnerId(), kB);
    // Both go on working: the emptied record takes ports again, and the other's indexes follow its changes.
    stored.Add(Port(kC, kHere, kEast));
    EXPECT_EQ(CountAt(stored, kHere), 1);
    EXPECT_TRUE(working.Remove(kB));
    EXPECT_EQ(working.End(), 1);
    EXPECT_EQ(CountAt(working, kHere), 1);
}

TEST(Record, APairMustNameEachOtherAtOnePlace) {
    TDbInterfaceRecord record;
    record.Add(Port(kA, kHere, kEast, kB));
    record.Add(Port(kB, kHere, -kEast, kA));
    TInterface port;
    EXPECT_TRUE(record.PairFind(kHere, kEast, kA, port));
    EXPECT_TRUE(record.Find(port, 1));
    EXPECT_TRUE(record.Find(kA, kB, kHere, -kEast));
    EXPECT_FALSE(record.Find(kA, kC, kHere, kEast));
    EXPECT_FALSE(record.PairFind(kHere, AcGeVector3d::kYAxis, kA, port));

    record.Update(kB, kHere, kHere + kEast * 0.05);
    port.Reset();
    EXPECT_FALSE(record.PairFind(kHere, kEast, kA, port));
    EXPECT_EQ(port.GetConnectObject(), kB);

    EXPECT_TRUE(record.ResetConnect(kB));
    EXPECT_FALSE(record.ResetConnect(kB));
    EXPECT_FALSE(record.PairFind(kHere, kEast, kA, port));
    EXPECT_TRUE(port.GetConnectObject().isNull());
}

// Few owners and places, so that ports pile up in cells and on one another.
TEST(Record, AgreesWithAPlainListThroughRandomChanges) {
    std::mt19937 random(7);
    const auto anyId = [&] { return AcDbObjectId().setFromOldId(1 + random() % 6); };
    const auto anyPlace = [&] { return AcGePoint3d(100.0 * (random() % 5), 0, 0); };
    const AcGeMatrix3d flip = AcGeMatrix3d::scaling(-1, {200, 0, 0});
    TDbInterfaceRecord record;
    std::vector<TInterface> plain;

    for (int step = 0; step < 4000; ++step) {
        const AcDbObjectId id = anyId();
        const AcDbObjectId other = anyId();
        const AcGePoint3d at = anyPlace();
        const AcGePoint3d to = anyPlace();
        const auto owned = [&](const TInterface& port) { return port.GetOwnerId() == id; };
        const auto there = [&](const TInterface& port) { return owned(port) && port.GetPosition() == at; };
        const auto joined = [&](const TInterface& port) { return port.GetConnectObject() == other; };
        const auto change = [&](auto which, auto how) {
            for (TInterface& port : plain) {
                if (which(port)) how(port);
            }
        };
        switch (random() % 10) {
            case 0:
                record.Remove(id);
                std::erase_if(plain, owned);
                break;
            case 1:
                record.Remove(id, other);
                std::erase_if(plain, [&](const TInterface& port) { return owned(port) && joined(port); });
                break;
            case 2:
                record.Update(id, at, to);
                change(there, [&](TInterface& port) { port.SetPosition(to); });
                break;
            case 3:
                record.TransformBy(id, at, flip);
                change(there, [&](TInterface& port) { port.TransformBy(flip); });
                break;
            case 4:
                record.ResetConnect(other);
                change(joined, [](TInterface& port) { port.SetConnectObject({}); });
                break;
            case 5:
                record.Update(other, id);
                change(joined, [&](TInterface& port) { port.SetConnectObject(id); });
                change([&](const TInterface& port) { return port.GetOwnerId() == other; },
                       [&](TInterface& port) { port.SetOwnerId(id); });
                break;
            default: plain.push_back(Port(id, at, kEast, other)); record.Add(plain.back());
        }
        ASSERT_EQ(record.GetObjInterfaceCount(id), std::ranges::count_if(plain, owned)) << step;
        ASSERT_EQ(CountAt(record, at),
                  std::ranges::count_if(plain, [&](auto& port) { return port.GetPosition() == at; }));
        if (step % 50 != 0) continue;

        int index = record.Begin();
        TInterface port;
        for (const TInterface& expected : plain) {
            ASSERT_TRUE(record.GetNext(index, port));
            ASSERT_EQ(port.GetOwnerId(), expected.GetOwnerId());
            ASSERT_EQ(port.GetConnectObject(), expected.GetConnectObject());
            ASSERT_EQ(port.GetPosition(), expected.GetPosition());
            ASSERT_EQ(port.GetOutDir(), expected.GetOutDir());
        }
        ASSERT_FALSE(record.GetNext(index, port));

        // Each owner once, where its first port stands.
        std::vector<AcDbObjectId> owners, expectedOwners;
        record.ForEachOwner([&](AcDbObjectId owner) { owners.push_back(owner); });
        for (const TInterface& expected : plain) {
            if (std::ranges::find(expectedOwners, expected.GetOwnerId()) == expectedOwners.end()) {
                expectedOwners.push_back(expected.GetOwnerId());
            }
        }
        ASSERT_EQ(owners, expectedOwners) << step;
    }
}

/// Every port of the record in its order, each with all of its fields, and the order in which each owner, partner and
/// cell files them, for the ids and places given.
std::vector<std::string> Listing(const TDbInterfaceRecord& record, const std::vector<AcDbObjectId>& ids,
                                 const std::vector<AcGePoint3d>& places) {
    const auto text = [](const TInterface& port) {
        double width = 0, height = 0;
        port.GetSize(width, height);
        // A text that no port of the test is given, so that having none is told from having an empty one.
        CString description(L"(none)");
        port.GetDescr(description);
        const auto point = [](const AcGePoint3d& p) {
            return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
        };
        return std::to_string(port.GetOwnerId().asOldId()) + " " + std::to_string(port.GetConnectObject().asOldId()) +
               " " + point(port.GetPosition()) + " " + point(port.GetMidPoint()) + " " +
               point(AcGePoint3d::kOrigin + port.GetOutDir()) + " " + std::to_string(width) + " " +
               std::to_string(height) + " " + std::to_string(port.GetType()) + " " +
               std::to_string(port.GetCompareRule()) + " " + std::to_string(port.GetNotCompareRule()) + " " +
               ToUtf8(description.str());
    };
    std::vector<std::string> lines;
    const auto list = [&](const std::string& heading, const TInterfaces& ports) {
        lines.push_back(heading);
        for (const TInterface& port : ports) lines.push_back(text(port));
    };
    TInterfaces all;
    TInterface port;
    for (int index = record.Begin(); record.GetNext(index, port);) all.append(port);
    list("all", all);
    for (const AcDbObjectId id : ids) {
        TInterfaces owned, joined;
        record.Find(id, owned);
        record.FindJoinedTo(id, joined);
        list("owned", owned);
        list("joined", joined);
    }
    for (const AcGePoint3d& at : places) {
        TInterfaces there;
        record.Find(at, there);
        list("there", there);
    }
    return lines;
}

// A record copied from another, as a save and an open make one, indexes the ports in the order that the list holds
// them. The record itself must too, whatever moved, turned, joined or was given its former keys back since, so that a
// drawing and the same drawing saved and opened find the same port first.
TEST(Record, IndexesThePortsInTheOrderOfItsListAsACopyOfItDoes) {
    std::mt19937 random(11);
    const std::vector<AcDbObjectId> ids = {kA, kB, kC};
    const std::vector<AcGePoint3d> places = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    const AcGeMatrix3d flip = AcGeMatrix3d::scaling(-1, {100, 0, 0});
    TDbInterfaceRecord record;
    std::map<AcDbObjectId, std::vector<std::uint64_t>> kept;
    for (int step = 0; step < 2000; ++step) {
        const AcDbObjectId id = ids[random() % ids.size()];
        const AcDbObjectId other = ids[random() % ids.size()];
        const AcGePoint3d at = places[random() % places.size()];
        const AcGePoint3d to = places[random() % places.size()];
        switch (random() % 8) {
            case 0: record.Update(id, at, to); break;
            case 1: record.TransformBy(id, at, flip); break;
            case 2: record.Update(id, at, other); break;
            case 3: record.ResetConnect(other); break;
            case 4: kept[id] = record.OrderOf(id); break;
            case 5: record.PutInOrder(id, kept[id]); break;
            case 6: record.Remove(id, other); break;
            default: record.Add(Port(id, at, kEast, other));
        }
        if (step % 20 != 0) continue;
        TDbInterfaceRecord copy;
        copy.CopyFrom(record);
        ASSERT_EQ(Listing(record, ids, places), Listing(copy, ids, places)) << step;
        // The owners follow the list too, where their ports were given their former keys back.
        std::vector<AcDbObjectId> owners, listed;
        record.ForEachOwner([&](AcDbObjectId owner) { owners.push_back(owner); });
        TInterface port;
        for (int index = record.Begin(); record.GetNext(index, port);) {
            if (std::ranges::find(listed, port.GetOwnerId()) == listed.end()) listed.push_back(port.GetOwnerId());
        }
        ASSERT_EQ(owners, listed) << step;
    }
}

// Giving an owner's ports the keys that they had puts them back where they stood in the list and in every index, and a
// count that is not the owner's changes nothing.
TEST(Record, PortsGivenTheirKeysBackStandWhereTheyStood) {
    const AcGePoint3d there(900, 0, 0);
    TDbInterfaceRecord record;
    record.Add(Port(kA, kHere, kEast, kB));
    record.Add(Port(kB, kHere, -kEast, kA));
    record.Add(Port(kC, kHere, -kEast));
    const std::vector<std::uint64_t> keys = record.OrderOf(kA);
    TDbInterfaceRecord before;
    before.CopyFrom(record);
    // Entered again, as an edit that carries it enters it: last everywhere.
    const auto enterAt = [&](const AcGePoint3d& at) {
        TInterfaces ports;
        ports.append(Port(kA, at, kEast, kB));
        record.Replace(kA, ports);
    };
    enterAt(there);
    enterAt(kHere);
    ASSERT_NE(Listing(record, {kA, kB, kC}, {kHere}), Listing(before, {kA, kB, kC}, {kHere}));
    EXPECT_FALSE(record.PutInOrder(kA, {}));
    EXPECT_TRUE(record.PutInOrder(kA, keys));
    EXPECT_EQ(Listing(record, {kA, kB, kC}, {kHere}), Listing(before, {kA, kB, kC}, {kHere}));
}

// Replacing an owner's ports reuses the ones that it holds where it can; whatever it reuses, the record must list and
// index them as removing the owner's ports and adding the new ones does. Few owners and places, so that ports pile up.
TEST(Record, ReplacesAnOwnersPortsAsRemovingAndAddingThemWould) {
    std::mt19937 random(11);
    std::vector<AcDbObjectId> ids;
    for (int id = 1; id <= 5; ++id) ids.push_back(AcDbObjectId().setFromOldId(id));
    const std::vector<AcGePoint3d> places = {{0, 0, 0}, {100, 0, 0}, {100.004, 0, 0}, {200, 0, 0}};
    const auto anyId = [&] { return ids[random() % ids.size()]; };
    const auto anyPort = [&](AcDbObjectId owner) {
        TInterface port = Port(owner, places[random() % places.size()], random() % 2 ? kEast : -kEast,
                               random() % 3 ? anyId() : AcDbObjectId());
        port.SetMidPoint({1.0 * (random() % 3), 0, 0});
        port.SetSize(random() % 4, 50);
        port.SetType(static_cast<short>(random() % 3));
        port.SetCompareRule(static_cast<int>(random() % 3), static_cast<int>(random() % 3));
        const wchar_t* const descriptions[] = {nullptr, L"", L"supply", L"return air"};
        port.SetDescr(descriptions[random() % 4]);
        return port;
    };
    TDbInterfaceRecord replaced, remade;
    for (int step = 0; step < 1000; ++step) {
        const AcDbObjectId id = anyId();
        const AcGePoint3d at = places[random() % places.size()];
        switch (random() % 7) {
            case 0: {
                // As many ports as the owner holds, most often, so that they are mostly reused.
                const int held = replaced.GetObjInterfaceCount(id);
                const int count = random() % 3 ? held : static_cast<int>(random() % 4);
                TInterfaces ports;
                for (int index = 0; index < count; ++index) ports.append(anyPort(id));
                if (count > 0 && random() % 8 == 0) ports[0].SetOwnerId(anyId());
                replaced.Replace(id, ports);
                remade.Remove(id);
                for (const TInterface& port : ports) remade.Add(port);
                break;
            }
            case 1: {
                const AcDbObjectId partner = anyId();
                replaced.Update(id, at, partner);
                remade.Update(id, at, partner);
                break;
            }
            case 2:
                replaced.ResetConnect(id);
                remade.ResetConnect(id);
                break;
            case 3:
                replaced.Remove(id);
                remade.Remove(id);
                break;
            default: {
                const TInterface port = anyPort(id);
                replaced.Add(port);
                remade.Add(port);
            }
        }
        ASSERT_EQ(Listing(replaced, ids, places), Listing(remade, ids, places)) << step;
    }
}

// Owners whose ports lie last, given their ports in turn as the joints' rebuild gives them (`ReplacingInTurn`): where
// they stand, in that order, and from the first whose ports are not as many, or the first passed over, on, each last
// again. They leave the list and every index as giving each its ports last does; an owner passed over that holds no
// ports, as one that the rebuild could not open, changes nothing. A count that is not the owner's, or a port of another
// owner, is refused with nothing changed.
TEST(Record, RewritesOwnersPortsInTurnWhereTheyStandAsReplacingThemInTurnWould) {
    std::mt19937 random(5);
    std::vector<AcDbObjectId> ids;
    for (int id = 1; id <= 8; ++id) ids.push_back(AcDbObjectId().setFromOldId(id));
    const std::vector<AcGePoint3d> places = {{0, 0, 0}, {100, 0, 0}, {100.004, 0, 0}, {200, 0, 0}};
    const auto anyId = [&] { return ids[random() % ids.size()]; };
    const auto anyPort = [&](AcDbObjectId owner) {
        TInterface port = Port(owner, places[random() % places.size()], random() % 2 ? kEast : -kEast,
                               random() % 3 ? anyId() : AcDbObjectId());
        port.SetMidPoint({1.0 * (random() % 3), 0, 0});
        port.SetSize(random() % 4, 50);
        port.SetType(static_cast<short>(random() % 3));
        const wchar_t* const descriptions[] = {nullptr, L"", L"supply"};
        port.SetDescr(descriptions[random() % 3]);
        return port;
    };
    for (int trial = 0; trial < 200; ++trial) {
        // The first three owners' ports come first, some of them joined to the others'; the others' follow, each
        // entered anew in turn.
        TDbInterfaceRecord record;
        for (int port = 0; port < 6; ++port) record.Add(anyPort(ids[random() % 3]));
        const std::vector<AcDbObjectId> turn(ids.begin() + 3, ids.end());
        for (const AcDbObjectId id : turn) {
            record.Remove(id);
            for (int port = static_cast<int>(random() % 3); port > 0; --port) record.Add(anyPort(id));
            record.Update(id, places[random() % places.size()], anyId());
        }
        // Mostly as many ports as each holds, and now and then another number, from which on each goes last; now and
        // then an owner that holds none is passed over.
        std::vector<std::optional<TInterfaces>> given;
        for (const AcDbObjectId id : turn) {
            const int held = record.GetObjInterfaceCount(id);
            if (held == 0 && random() % 4 == 0) {
                given.emplace_back();
                continue;
            }
            const int count = random() % 12 ? held : static_cast<int>(random() % 3);
            TInterfaces ports;
            for (int index = 0; index < count; ++index) ports.append(anyPort(id));
            given.emplace_back(ports);
        }
        TDbInterfaceRecord replaced, rewritten;
        replaced.CopyFrom(record);
        rewritten.CopyFrom(record);
        ReplacingInTurn inTurn;
        for (std::size_t owner = 0; owner < turn.size(); ++owner) {
            if (!given[owner]) {
                inTurn.PassOver();
                continue;
            }
            replaced.Replace(turn[owner], *given[owner]);
            inTurn.Give(rewritten, turn[owner], *given[owner]);
        }
        ASSERT_EQ(Listing(rewritten, ids, places), Listing(replaced, ids, places)) << trial;
        // Each refusal leaves the record as it was.
        const AcDbObjectId id = turn[random() % turn.size()];
        TInterfaces ports;
        for (int index = rewritten.GetObjInterfaceCount(id) + 1; index > 0; --index) ports.append(anyPort(id));
        const auto before = Listing(rewritten, ids, places);
        EXPECT_FALSE(rewritten.Rewrite(id, ports)) << trial;
        ports.removeAt(0);
        if (!ports.isEmpty()) {
            ports[0].SetOwnerId(ids[0]);
            EXPECT_FALSE(rewritten.Rewrite(id, ports)) << trial;
        }
        EXPECT_EQ(Listing(rewritten, ids, places), before) << trial;
    }
}

/// A record as a file would hold it: the object's own fields, the version, a count and that many points.
std::string FiledRecord(int version, std::int32_t count, const std::vector<TInterface>& ports) {
    AcDbMemoryFiler filer;
    TDbInterfaceRecord().AcDbObject::dwgOutFields(&filer);
    filer.writeUInt16(static_cast<std::uint16_t>(version));
    filer.writeInt32(count);
    for (const TInterface& port : ports) {
        filer.writePoint3d(port.GetPosition());
        filer.writePoint3d(port.GetMidPoint());
        filer.writeVector3d(port.GetOutDir());
        filer.writeSoftPointerId(port.GetConnectObject());
        filer.writeSoftPointerId(port.GetOwnerId());
    }
    return filer.data();
}

TEST(Record, ReadsWhatItWritesAndRefusesWhatCannotBeTrue) {
    TInterface joined = Port(kA, kHere, kEast, kB);
    joined.SetMidPoint({1, 2, 3});
    joined.SetSize(400, 200);
    TDbInterfaceRecord written;
    written.Add(joined);
    written.Add(Port(kB, kHere, -kEast, kA));
    AcDbMemoryFiler out;
    ASSERT_EQ(written.dwgOutFields(&out), Acad::eOk);

    TDbInterfaceRecord read;
    AcDbMemoryFiler in(AcDb::kCopyFiler, out.data());
    ASSERT_EQ(read.dwgInFields(&in), Acad::eOk);
    ASSERT_EQ(read.End(), 2);
    TInterfaces found;
    ASSERT_TRUE(read.Find(kA, found));
    const TInterface& port = found[0];
    EXPECT_EQ(port.GetMidPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(port.GetConnectObject(), kB);
    double width = -1;
    double height = -1;
    port.GetSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(read.ResetConnect(kB));

    const std::vector<TInterface> two = {joined, Port(kB, kHere, -kEast, kA)};
    const struct {
        std::string data;
        Acad::ErrorStatus status;
    } cases[] = {
        {FiledRecord(2, 2, two), Acad::eMakeMeProxy},
        {FiledRecord(1, 1'000'000'000, two), Acad::eFilerError},
        {FiledRecord(1, -1, two), Acad::eFilerError},
        {FiledRecord(1, 2, two).substr(0, FiledRecord(1, 2, two).size() - 4), Acad::eEndOfFile},
    };
    for (const auto& [data, status] : cases) {
        TDbInterfaceRecord damaged;
        AcDbMemoryFiler filer(AcDb::kCopyFiler, data);
        EXPECT_EQ(damaged.dwgInFields(&filer), status);
    }
}

TEST(Record, APortThatIsNowhereIsKeptButNeverFound) {
    TDbInterfaceRecord record;
    const double nowhere[] = {std::nan(""), INFINITY, 1e300};
    for (const double x : nowhere) record.Add(Port(kA, {x, 0, 0}, kEast, kB));
    EXPECT_EQ(record.GetObjInterfaceCount(kA), 3);
    EXPECT_EQ(CountAt(record, {std::nan(""), 0, 0}), 0);
    EXPECT_TRUE(record.Update(kA, AcGePoint3d(1e300, 0, 0), AcGePoint3d(100, 0, 0)));
    EXPECT_EQ(CountAt(record, {100, 0, 0}), 1);
    EXPECT_TRUE(record.TransformBy(kA, AcGeMatrix3d::translation({1, 0, 0})));
    EXPECT_EQ(CountAt(record, {101, 0, 0}), 1);
    EXPECT_TRUE(record.Remove(kA));
    EXPECT_EQ(record.End(), 0);
    EXPECT_FALSE(record.ResetConnect(kB));
}

TEST(Record, HasAnOwnersPortsOnlyAsTheyAreToTheLastBitAndInTheirOrder) {
    TDbInterfaceRecord record;
    const TInterface west = Port(kA, {0, 0, 0}, -kEast, kB);
    const TInterface east = Port(kA, kHere, kEast);
    record.Add(west);
    record.Add(east);
    record.Add(Port(kB, {0, 0, 0}, kEast, kA));
    const auto list = [](std::initializer_list<TInterface> ports) {
        TInterfaces listed;
        for (const TInterface& port : ports) listed.append(port);
        return listed;
    };
    EXPECT_TRUE(record.HasPorts(kA, list({west, east})));
    EXPECT_TRUE(record.HasPorts(kC, list({})));
    EXPECT_FALSE(record.HasPorts(kA, list({east, west})));
    EXPECT_FALSE(record.HasPorts(kA, list({west})));
    EXPECT_FALSE(record.HasPorts(kA, list({west, east, east})));
    EXPECT_FALSE(record.HasPorts(kC, list({west})));
    EXPECT_FALSE(record.HasPorts(kA, list({west, Port(kA, kHere, kEast, kC)})));
    EXPECT_FALSE(record.HasPorts(kA, list({west, Port(kA, {100, 0, 1e-12}, kEast)})));
    EXPECT_FALSE(record.HasPorts(kA, list({west, Port(kA, kHere, {1, 1e-12, 0})})));
}

}  // namespace

// A pass that offers partners to free ports one at a time asks while the port names the partner. The question must be
// answered as it would be with the port joined to the partner, and the record left as it was, listed and indexed
// alike, however the question ends and whatever the port was joined to.
TEST(Record, AnOfferAnswersAsJoiningThePortWouldAndLeavesTheRecordAsItWas) {
    std::mt19937 random(5);
    std::vector<AcDbObjectId> ids;
    for (int id = 1; id <= 5; ++id) ids.push_back(AcDbObjectId().setFromOldId(id));
    const std::vector<AcGePoint3d> places = {{0, 0, 0}, {100, 0, 0}, {100.0004, 0, 0}, {200, 0, 0}};
    const auto anyId = [&] { return ids[random() % ids.size()]; };
    TDbInterfaceRecord offered, joined;
    for (int step = 0; step < 1000; ++step) {
        const AcDbObjectId id = anyId();
        const AcDbObjectId partner = random() % 6 ? anyId() : AcDbObjectId();
        const AcGePoint3d at = places[random() % places.size()];
        // What the owner's port there says that it is joined to, read from the record as a port reads it.
        const auto ask = [&](const TDbInterfaceRecord& record) {
            TInterface port;
            return record.Find(at, kEast, id, port) ? port.GetConnectObject().asOldId() : -1;
        };
        switch (random() % 5) {
            case 0: {
                // A question that throws, as one that runs out of memory may, leaves the record as one that answers.
                const bool throws = random() % 4 == 0;
                std::int64_t offeredAnswer = -2;
                bool taken = false;
                try {
                    taken = offered.WhileOffered(id, at, partner, [&] {
                        offeredAnswer = ask(offered);
                        if (throws) throw std::out_of_range("asked");
                        return offeredAnswer == partner.asOldId();
                    });
                } catch (const std::out_of_range&) {
                    ASSERT_TRUE(throws) << step;
                }
                TDbInterfaceRecord asked;
                asked.CopyFrom(joined);
                asked.Update(id, at, partner);
                const std::int64_t joinedAnswer = ask(asked);
                ASSERT_EQ(offeredAnswer, joinedAnswer) << step;
                ASSERT_EQ(taken, !throws && joinedAnswer == partner.asOldId()) << step;
                break;
            }
            case 1:
                offered.Update(id, at, partner);
                joined.Update(id, at, partner);
                break;
            case 2:
                offered.Remove(id);
                joined.Remove(id);
                break;
            default: {
                const TInterface port =
                    Port(id, at, random() % 2 ? kEast : -kEast, random() % 3 ? AcDbObjectId() : partner);
                offered.Add(port);
                joined.Add(port);
            }
        }
        ASSERT_EQ(Listing(offered, ids, places), Listing(joined, ids, places)) << step;
    }
}

// A question that throws while a port is offered a partner leaves the port as it was, free or joined to a fourth
// object, and filed as it was, before another port of that object, so that joining it afterwards, elsewhere or to the
// same partner, files it once.
TEST(Record, AThrowingQuestionLeavesTheOfferedPortAsItWas) {
    const AcDbObjectId kD = AcDbObjectId().setFromOldId(4);
    for (const AcDbObjectId had : {AcDbObjectId(), kD}) {
        for (const AcDbObjectId later : {kB, kC}) {
            SCOPED_TRACE(had.asOldId());
            TDbInterfaceRecord record;
            record.Add(Port(kC, {500, 0, 0}, kEast, kB));
            record.Add(Port(kA, kHere, kEast, had));
            record.Add(Port(kC, {600, 0, 0}, kEast, had));
            EXPECT_THROW(record.WhileOffered(kA, kHere, kB, []() -> bool { throw std::out_of_range("asked"); }),
                         std::out_of_range);
            TInterface port;
            ASSERT_TRUE(record.Find(kA, kHere, port));
            ASSERT_EQ(port.GetConnectObject(), had);
            TInterfaces joined;
            record.FindJoinedTo(kB, joined);
            EXPECT_EQ(joined.length(), 1);
            if (!had.isNull()) {
                joined = TInterfaces();
                record.FindJoinedTo(had, joined);
                ASSERT_EQ(joined.length(), 2);
                EXPECT_EQ(joined[0].GetOwnerId(), kA);
                EXPECT_EQ(joined[1].GetOwnerId(), kC);
            }
            ASSERT_TRUE(record.Update(kA, kHere, later));
            ASSERT_TRUE(record.Update(kA, kHere, AcDbObjectId::kNull));
            ASSERT_TRUE(record.Update(kA, kHere, later));
            joined = TInterfaces();
            record.FindJoinedTo(later, joined);
            EXPECT_EQ(joined.length(), later == kB ? 2 : 1) << later.asOldId();
        }
    }
}

// Where memory runs out as a port is joined, the port stays joined and filed as it was, free or joined to a third
// object: it never names a partner that it is not filed under, which a later join of it would trip over.
TEST(Record, AJoinThatRunsOutOfMemoryLeavesThePortAsItWas) {
    if (!CanRefuseAllocations()) GTEST_SKIP() << "the address sanitizer allocates for itself";
    for (const AcDbObjectId had : {AcDbObjectId(), kC}) {
        SCOPED_TRACE(had.asOldId());
        TDbInterfaceRecord record;
        record.Add(Port(kA, kHere, kEast, had));
        bool refused = false;
        {
            const RefusedAllocations none(std::numeric_limits<std::size_t>::max(), 0);
            try {
                record.Update(kA, kHere, kB);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        ASSERT_TRUE(refused);
        TInterface port;
        ASSERT_TRUE(record.Find(kA, kHere, port));
        ASSERT_EQ(port.GetConnectObject(), had);
        TInterfaces joined;
        EXPECT_FALSE(record.FindJoinedTo(kB, joined));
        EXPECT_EQ(record.FindJoinedTo(kC, joined), !had.isNull());
        ASSERT_TRUE(record.Update(kA, kHere, kB));
        joined = TInterfaces();
        record.FindJoinedTo(kB, joined);
        EXPECT_EQ(joined.length(), 1);
    }
}

// What the record answers of every port and every key that the cases below use, in the order it answers them.
std::string Answers(const TDbInterfaceRecord& record) {
    const auto line = [](const TInterface& port) {
        const AcGePoint3d at = port.GetPosition();
        return std::to_string(port.GetOwnerId().asOldId()) + ">" + std::to_string(port.GetConnectObject().asOldId()) +
               "@" + std::to_string(at.x) + "," + std::to_string(at.y) + ";";
    };
    const auto lines = [&](const TInterfaces& ports) {
        std::string text;
        for (const TInterface& port : ports) text += line(port);
        return text + "\n";
    };
    std::string text = "listed ";
    TInterface port;
    for (int index = 0; record.GetNext(index, port);) text += line(port);
    text += "\n";
    const AcDbObjectId kD = AcDbObjectId().setFromOldId(4);
    for (const AcDbObjectId id : {kA, kB, kC, kD}) {
        TInterfaces owned;
        TInterfaces joined;
        record.Find(id, owned);
        record.FindJoinedTo(id, joined);
        text += "owned " + lines(owned) + "joined " + lines(joined);
    }
    for (const AcGePoint3d& at : {kHere, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 500, 0)}) {
        TInterfaces placed;
        record.Find(at, placed);
        text += "placed " + lines(placed);
    }
    return text;
}

// Each edit needs new rings (for an owner, a partner or a place) and room in the list. Where memory runs out at any
// of its requests, the record answers as it did before: no port is listed without being found by its owner, names a
// partner that does not find it, or lies where it is not found. A later join of each port then works as it would have.
TEST(Record, AnEditThatRunsOutOfMemoryLeavesTheRecordAsItWas) {
    if (!CanRefuseAllocations()) GTEST_SKIP() << "the address sanitizer allocates for itself";
    const AcDbObjectId kD = AcDbObjectId().setFromOldId(4);
    constexpr AcGePoint3d kThere(0, 500, 0);
    constexpr AcGePoint3d kOrigin(0, 0, 0);
    // A joined to B at kHere, unless a row draws its own.
    const std::vector<TInterface> joined = {Port(kA, kHere, kEast, kB), Port(kB, kHere, -kEast, kA)};
    TInterfaces moved;
    moved.append(Port(kA, kThere, kEast, kC));
    // A's two ports, each alone under its partner and in its cell, swap partners: the first leaves B's ring, which the
    // second goes into.
    const std::vector<TInterface> twoPartners = {Port(kA, kHere, kEast, kB), Port(kA, kOrigin, -kEast, kC)};
    TInterfaces swapped;
    swapped.append(Port(kA, kHere, kEast, kC));
    swapped.append(Port(kA, kOrigin, -kEast, kB));
    // The first port lets B go to the second, which moves into a new cell.
    const std::vector<TInterface> onePartner = {Port(kA, kHere, kEast, kB), Port(kA, kOrigin, -kEast)};
    TInterfaces passedOn;
    passedOn.append(Port(kA, kHere, kEast));
    passedOn.append(Port(kA, kThere, -kEast, kB));
    const struct {
        const char* name;
        std::vector<TInterface> drawing;
        std::function<void(TDbInterfaceRecord&)> edit;
    } cases[] = {
        {"a port of a new owner, partner and place",
         {},
         [&](auto& record) { record.Add(Port(kC, kThere, kEast, kD)); }},
        {"the owner's ports given again elsewhere", {}, [&](auto& record) { record.Replace(kA, moved); }},
        {"an owner that takes a new id", {}, [&](auto& record) { record.Update(kA, kD); }},
        {"a port moved to a new place", {}, [&](auto& record) { record.Update(kB, kHere, kThere); }},
        {"the owner's ports swapping partners", twoPartners, [&](auto& record) { record.Replace(kA, swapped); }},
        {"a partner passed on to a port that moves", onePartner, [&](auto& record) { record.Replace(kA, passedOn); }},
    };
    for (const auto& [name, drawing, edit] : cases) {
        SCOPED_TRACE(name);
        const std::vector<TInterface>& drawn = drawing.empty() ? joined : drawing;
        const auto start = [&](TDbInterfaceRecord& record) {
            for (const TInterface& port : drawn) record.Add(port);
        };
        bool refused = true;
        for (long granted = 0; refused; ++granted) {
            SCOPED_TRACE(granted);
            ASSERT_LT(granted, 100) << "the edit never ends";
            TDbInterfaceRecord record;
            TDbInterfaceRecord untouched;
            start(record);
            start(untouched);
            try {
                const RefusedAllocations few(std::numeric_limits<std::size_t>::max(), granted);
                edit(record);
                refused = false;
            } catch (const std::bad_alloc&) {
                refused = true;
            }
            if (granted == 0) {
                ASSERT_TRUE(refused) << "the edit needs no memory";
            }
            if (!refused) edit(untouched);
            ASSERT_EQ(Answers(record), Answers(untouched));
            TInterface port;
            for (int index = 0; untouched.GetNext(index, port);) {
                EXPECT_TRUE(record.Update(port.GetOwnerId(), port.GetPosition(), kC));
                untouched.Update(port.GetOwnerId(), port.GetPosition(), kC);
            }
            EXPECT_EQ(Answers(record), Answers(untouched));
        }
    }
}

// Undo gives an object back the entries that it filed, each with the key that ordered it in the record. A count that
// the data left could hold only at less than an entry's six coordinates and key fails the read at once, rather than
// first making room for that many entries.
TEST(Record, EntriesGivenBackByUndoTakeNoMoreRoomThanTheirDataHolds) {
    if (!CanRefuseAllocations()) GTEST_SKIP() << "the address sanitizer allocates for itself";
    constexpr std::int32_t kDamaged = 1'000'000;
    const struct {
        const char* name;
        std::int32_t count;
        int entries;
        std::size_t filler;
        bool read;
    } cases[] = {
        {"as filed", 2, 2, 0, true},
        {"a count that only single bytes could bear out", kDamaged, 2, kDamaged, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AcDbMemoryFiler filer(AcDb::kUndoFiler);
        filer.writeInt32(row.count);
        for (int entry = 0; entry < row.entries; ++entry) {
            filer.writePoint3d(kHere);
            filer.writeVector3d(kEast);
            filer.writeSoftPointerId(kB);
            filer.writeInt64(entry);
        }
        if (row.filler > 0) filer.writeBytes(std::string(row.filler, '\0'));
        TDbInterfacesObj object;
        bool refused = false;
        {
            // Half the room that the damaged count's entries would take.
            const RefusedAllocations huge(kDamaged / 2 * sizeof(TInterface));
            try {
                ReadEntriesForUndo(object, &filer);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        EXPECT_FALSE(refused);
        EXPECT_EQ(filer.filerStatus() == Acad::eOk, row.read);
    }
}

// A question asked while a port is offered may read the record but not change it; a checked build stops there. The
// port is not filed under the partner meanwhile, so asking for the ports joined to the partner stops it too.
TEST(RecordDeathTest, AQuestionThatChangesTheRecordWhileOfferedStops) {
    if (!kCheckOffers) GTEST_SKIP() << "only checked builds check offers";
    const auto offer = [](auto ask) {
        TDbInterfaceRecord record;
        record.Add(Port(kA, kHere, kEast));
        record.Add(Port(kB, {500, 0, 0}, kEast));
        record.WhileOffered(kA, kHere, kB, [&] { return ask(record); });
    };
    const auto offerJoined = [](auto ask) {
        TDbInterfaceRecord record;
        record.Add(Port(kA, kHere, kEast, kC));
        record.WhileOffered(kA, kHere, kB, [&] { return ask(record); });
    };
    // What may be asked: anything read, the ports joined to another partner among them.
    offer([](TDbInterfaceRecord& record) {
        TInterfaces joined;
        TInterface port;
        return !record.FindJoinedTo(kC, joined) && record.Find(kA, kHere, port) && record.Find(kHere, kEast, kA, port);
    });
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) { return record.Update(kA, kHere, kC); }), "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) { return record.Update(kB, {500, 0, 0}, kA); }), "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) { return record.Remove(kA); }), "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) { return record.Add(Port(kC, kHere, kEast)); }), "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) { return record.ResetConnect(kB); }), "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) {
                     return record.WhileOffered(kB, {500, 0, 0}, kA, [] { return true; });
                 }),
                 "changed");
    EXPECT_DEATH(offer([](TDbInterfaceRecord& record) {
                     TInterfaces joined;
                     return record.FindJoinedTo(kB, joined);
                 }),
                 "read");
    // An offer to a port already joined elsewhere is checked alike; the port stays filed under the partner that it
    // had, so the ports joined to that one are not to be read either.
    EXPECT_DEATH(offerJoined([](TDbInterfaceRecord& record) { return record.Remove(kA); }), "changed");
    EXPECT_DEATH(offerJoined([](TDbInterfaceRecord& record) {
                     TInterfaces joined;
                     return record.FindJoinedTo(kB, joined);
                 }),
                 "read");
    EXPECT_DEATH(offerJoined([](TDbInterfaceRecord& record) {
                     TInterfaces joined;
                     return record.FindJoinedTo(kC, joined);
                 }),
                 "read");
}

// A port is found along the direction that it was entered with where that direction has a unit vector: longer than
// 1e-10 and of finite parts. One that has none faces nowhere, not even its own way.
TEST(Record, APortFacesTheWayItWasEnteredWithWhereThatWayHasAUnit) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        AcGeVector3d out;
        bool found;
    } cases[] = {
        {kEast, true},          {{0, -3, 4}, true},
        {{2e-10, 0, 0}, true},  {{1e200, 1e200, 0}, true},
        {{1e-11, 0, 0}, false}, {{0, 0, 0}, false},
        {{kNaN, 0, 0}, false},  {{std::numeric_limits<double>::infinity(), 0, 0}, false},
    };
    for (const auto& [out, found] : cases) {
        TDbInterfaceRecord record;
        record.Add(Port(kA, kHere, out, kB));
        TInterface port;
        EXPECT_EQ(record.Find(kHere, out, kA, port), found) << out.x << " " << out.y << " " << out.z;
        EXPECT_EQ(record.Find(kA, kB, kHere, out), found) << out.x << " " << out.y << " " << out.z;
    }
}
