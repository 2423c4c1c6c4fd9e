// Ports kept for a pass: worked out once, and again as soon as the object or its own entries in the record change; and
// what an object works out of its map, kept until the map is written or the object changes.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/host.h"
#include "cad/editor/view.h"
#include "cad/geometry/tolerance.h"
#include "connection/drawing_state.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_ports.h"
#include "connection/working_record.h"
#include "kernel/xdata_map.h"

namespace {

using testing::ElementsAre;

constexpr AcGePoint3d kStart(0, 0, 0);

/// A rod along X with a port at each end. Like a duct, it asks the record who is joined at a port, and it counts how
/// often a port is asked for.
class Rod : public TDbInterfacesObj {
public:
    mutable int asked = 0;

    int GetInterfaceCount() const override { return 2; }
    int GetInterface(int index, TInterface& port) const override {
        ++asked;
        const AcGePoint3d at = index == 0 ? kStart : AcGePoint3d(length_, 0, 0);
        port.SetPosition(at);
        port.SetOutDir({index == 0 ? -1.0 : 1.0, 0, 0});
        port.SetOwnerId(objectId());
        TInterface entry;
        const WorkingRecord record(AcDb::kForRead, database());
        if (record && record->Find(objectId(), at, entry)) port.SetConnectObject(entry.GetConnectObject());
        return 1;
    }

    double Length() const { return length_; }
    void SetLength(double length) {
        assertWriteEnabled();
        length_ = length;
    }

private:
    double length_ = 10;
};

class KeptPortsTest : public testing::Test {
protected:
    void SetUp() override {
        id = host.Drawing().append(std::make_unique<Rod>());
        partner = host.Drawing().append(std::make_unique<Rod>());
        const TAcDbObjectPtr<Rod> rod(id);
        for (const TInterface& port : rod->Ports()) Record().Add(port);
    }
    void TearDown() override { ForgetDrawing(&host.Drawing()); }

    TDbInterfaceRecord& Record() const { return StateOf(&host.Drawing()).EnsureWorkingRecord(); }

    /// The partners that the rod's kept ports answer, and how many ports the rod has been asked for by then.
    struct Answer {
        std::vector<AcDbObjectId> partners;
        int asked;
    };
    Answer Ask() const {
        const TAcDbObjectPtr<Rod> rod(id);
        Answer answer{{}, 0};
        for (const TInterface& port : PortsOf(*rod)) answer.partners.push_back(port.GetConnectObject());
        answer.asked = rod->asked;
        return answer;
    }

    Host host;
    AcDbObjectId id;
    AcDbObjectId partner;
};

TEST_F(KeptPortsTest, AreWorkedOutAgainOnlyOnceTheRodOrItsEntriesChange) {
    const KeepPorts keep;
    const int before = Ask().asked;
    EXPECT_EQ(Ask().asked, before) << "kept, the ports are not asked for again";

    // The record joins the end while the rod stays as it is, as a pass joins two objects that name each other.
    Record().Update(id, {10, 0, 0}, partner);
    Answer answer = Ask();
    EXPECT_THAT(answer.partners, ElementsAre(AcDbObjectId(), partner));
    EXPECT_EQ(answer.asked, before + 2);
    EXPECT_EQ(Ask().asked, before + 2);

    // Another owner's entries are none of the rod's business.
    TInterface other;
    other.SetOwnerId(partner);
    other.SetPosition({10, 0, 0});
    other.SetOutDir({-1, 0, 0});
    Record().Add(other);
    EXPECT_EQ(Ask().asked, before + 2);

    // The rod itself changes: its end moves, while its entry stays where it was.
    if (const TAcDbObjectPtr<Rod> rod{id, AcDb::kForWrite}) rod->SetLength(20);
    answer = Ask();
    EXPECT_THAT(answer.partners, ElementsAre(AcDbObjectId(), AcDbObjectId()));
    EXPECT_EQ(answer.asked, before + 4);
}

TEST_F(KeptPortsTest, AreAskedForEveryTimeOutsideAPassAndWhileTheRodIsOpenForWrite) {
    const int before = Ask().asked;
    EXPECT_EQ(Ask().asked, before + 2);

    const KeepPorts keep;
    {
        const KeepPorts nested;
        Ask();
    }
    const int kept = Ask().asked;
    EXPECT_EQ(Ask().asked, kept) << "the outermost scope keeps the ports";

    const TAcDbObjectPtr<Rod> rod(id, AcDb::kForWrite);
    PortsOf(*rod);
    PortsOf(*rod);
    EXPECT_EQ(rod->asked, kept + 4);
}

/// Ways of changing an owner's entries, one at a time.
using EntriesChange = void (*)(std::vector<TInterface>&, AcDbObjectId partner, std::mt19937& random);

std::size_t AnyOf(const std::vector<TInterface>& entries, std::mt19937& random) {
    return std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(random);
}

const EntriesChange kEntriesChanges[] = {
    // An end one step of a double further along.
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937& random) {
        if (entries.empty()) return;
        TInterface& entry = entries[AnyOf(entries, random)];
        const AcGePoint3d at = entry.GetPosition();
        entry.SetPosition({std::nextafter(at.x, 1e9), at.y, at.z});
    },
    // A zero made minus zero, which compares equal.
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937& random) {
        if (entries.empty()) return;
        TInterface& entry = entries[AnyOf(entries, random)];
        const AcGePoint3d at = entry.GetPosition();
        entry.SetPosition({at.x, at.y == 0 ? -0.0 : at.y, at.z});
    },
    // A direction turned by the least step.
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937& random) {
        if (entries.empty()) return;
        TInterface& entry = entries[AnyOf(entries, random)];
        const AcGeVector3d out = entry.GetOutDir();
        entry.SetOutDir({out.x, std::nextafter(out.y, 1.0), out.z});
    },
    // Joined to the partner, or freed.
    [](std::vector<TInterface>& entries, AcDbObjectId partner, std::mt19937& random) {
        if (entries.empty()) return;
        TInterface& entry = entries[AnyOf(entries, random)];
        entry.SetConnectObject(entry.GetConnectObject() == partner ? AcDbObjectId() : partner);
    },
    // One fewer, one more, or two in the other order.
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937& random) {
        if (!entries.empty()) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(AnyOf(entries, random)));
    },
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937&) {
        TInterface more;
        more.SetOwnerId(entries.empty() ? AcDbObjectId() : entries.front().GetOwnerId());
        more.SetPosition({5, 5, 0});
        more.SetOutDir({0, 1, 0});
        entries.push_back(more);
    },
    [](std::vector<TInterface>& entries, AcDbObjectId, std::mt19937&) {
        if (entries.size() > 1) std::swap(entries.front(), entries.back());
    },
};

// What is noted of an owner's entries tells them from the entries seen exactly as the record's comparison of whole
// ports does, through seeded runs of changes.
TEST_F(KeptPortsTest, EntriesAsSeenTellChangedEntriesAsTheRecordComparesWholePorts) {
    TDbInterfaceRecord& record = Record();
    TInterfaces before;
    record.Find(id, before);
    ASSERT_EQ(before.length(), 2);
    const auto note = [](const TInterface& entry) { return EntryAsSeen(entry); };
    const std::vector<EntryAsSeen> seen = EntriesAsSeen<EntryAsSeen>(&record, id, note);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(AreEntriesAsSeen(&record, id, seen));

    const auto enter = [&](const std::vector<TInterface>& entries) {
        record.Remove(id);
        for (const TInterface& entry : entries) record.Add(entry);
    };
    const std::vector<TInterface> original(before.begin(), before.end());
    // Each change alone, by hand: a minus zero is the same, anything else is not.
    const bool sameAfter[] = {false, true, false, false, false, false, false};
    static_assert(std::size(sameAfter) == std::size(kEntriesChanges));
    std::mt19937 random(1);
    for (std::size_t change = 0; change < std::size(kEntriesChanges); ++change) {
        std::vector<TInterface> entries = original;
        kEntriesChanges[change](entries, partner, random);
        enter(entries);
        EXPECT_EQ(AreEntriesAsSeen(&record, id, seen), sameAfter[change]) << "change " << change;
    }

    for (int run = 0; run < 300; ++run) {
        std::vector<TInterface> entries = original;
        for (int changes = std::uniform_int_distribution<int>(0, 3)(random); changes > 0; --changes) {
            kEntriesChanges[random() % std::size(kEntriesChanges)](entries, partner, random);
        }
        enter(entries);
        EXPECT_EQ(AreEntriesAsSeen(&record, id, seen), record.HasPorts(id, before)) << "run " << run;
    }

    record.Remove(id);
    EXPECT_FALSE(AreEntriesAsSeen(&record, id, seen));
    EXPECT_TRUE(AreEntriesAsSeen(&record, id, std::vector<EntryAsSeen>{}));
    EXPECT_TRUE(EntriesAsSeen<EntryAsSeen>(nullptr, id, note).empty()) << "without a record nothing is seen";
    EXPECT_FALSE(AreEntriesAsSeen(nullptr, id, seen));
}

/// What the rod reads of its map, and how many times it has been read. One type of reading for the length and another
/// for the width, so that each is kept apart from the other.
struct LengthRead {
    double length;
};
struct WidthRead {
    double width;
};

TEST_F(KeptPortsTest, ReadingsOfTheMapAreKeptUntilTheMapIsWrittenOrTheObjectChanges) {
    TAcDbObjectPtr<Rod> rod(id);
    int reads = 0;
    const auto length = [&] {
        return KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(),
                           [&] {
                               ++reads;
                               return LengthRead{rod->GetSpecialtyDataReadOnly()->Get(L"Length", 0.0)};
                           })
            ->length;
    };
    const auto width = [&] {
        return KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(),
                           [&] {
                               ++reads;
                               return WidthRead{rod->GetSpecialtyDataReadOnly()->Get(L"Width", 0.0)};
                           })
            ->width;
    };
    rod->GetSpecialtyData()->SetAt(L"Length", 10.0);
    rod->GetSpecialtyData()->SetAt(L"Width", 2.0);
    EXPECT_EQ(length() + length(), 20);
    EXPECT_EQ(reads, 2) << "outside a pass the map is read every time";

    const KeepPorts keep;
    EXPECT_EQ(length() + length(), 20);
    EXPECT_EQ(width() + width(), 4);
    EXPECT_EQ(reads, 4) << "each reading once";

    // A map may be written while its object is open for read, as drawing notes values there. A value written again to
    // the bit changes nothing.
    rod->GetSpecialtyData()->SetAt(L"Length", 10.0);
    EXPECT_EQ(length(), 10);
    EXPECT_EQ(reads, 4);
    rod->GetSpecialtyData()->SetAt(L"Length", 30.0);
    EXPECT_EQ(length(), 30);
    EXPECT_EQ(width(), 2);
    EXPECT_EQ(reads, 6) << "every reading of the written map is made again";

    // The pass keeps the last reading of each kind: another object's takes its place.
    if (const TAcDbObjectPtr<Rod> other{partner}) {
        other->GetSpecialtyData()->SetAt(L"Length", 40.0);
        EXPECT_EQ(KeptReading(*other, *other->GetSpecialtyDataReadOnly(),
                              [&] {
                                  ++reads;
                                  return LengthRead{other->GetSpecialtyDataReadOnly()->Get(L"Length", 0.0)};
                              })
                      ->length,
                  40);
    }
    EXPECT_EQ(length(), 30);
    EXPECT_EQ(width(), 2);
    EXPECT_EQ(reads, 8) << "the width is still kept";

    // A change of the object outside its map counts too.
    rod.close();
    if (const TAcDbObjectPtr<Rod> writable{id, AcDb::kForWrite}) writable->SetLength(20);
    const TAcDbObjectPtr<Rod> reopened(id);
    EXPECT_EQ(KeptReading(*reopened, *reopened->GetSpecialtyDataReadOnly(),
                          [&] {
                              ++reads;
                              return LengthRead{0};
                          })
                  ->length,
              0);
    EXPECT_EQ(reads, 9);
}

// A reading is made again once any setting that it may depend on changes alone: either tolerance, each coordinate of
// the UCS's origin, and its axes, each turned so little about one world axis that only their coordinates off that axis
// change (the cosine of 1e-9 is 1 in a double); and again once the setting is back.
TEST_F(KeptPortsTest, AReadingIsMadeAgainOnceAnySettingChanges) {
    const TAcDbObjectPtr<Rod> rod(id);
    int reads = 0;
    const auto length = [&] {
        return KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(),
                           [&] {
                               ++reads;
                               return LengthRead{1};
                           })
            ->length;
    };
    constexpr double kTurn = 1e-9;
    ASSERT_EQ(std::cos(kTurn), 1.0);
    const AcGeTol tolerance = AcGeContext::gTol;
    const struct {
        const char* what;
        void (*set)();
    } kChanges[] = {
        {"the points' tolerance", [] { AcGeContext::gTol.setEqualPoint(AcGeContext::gTol.equalPoint() * 2); }},
        {"the vectors' tolerance", [] { AcGeContext::gTol.setEqualVector(AcGeContext::gTol.equalVector() * 2); }},
        {"the origin's x",
         [] {
             acedSetCurrentUCS({5, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
         }},
        {"the origin's y",
         [] {
             acedSetCurrentUCS({0, 5, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
         }},
        {"the origin's z",
         [] {
             acedSetCurrentUCS({0, 0, 5}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
         }},
        // About Z: the X axis's y and the Y axis's x.
        {"a turn about Z",
         [] {
             acedSetCurrentUCS({0, 0, 0}, {1, kTurn, 0}, {-kTurn, 1, 0});
         }},
        // About Y: the X axis's z alone.
        {"a turn about Y",
         [] {
             acedSetCurrentUCS({0, 0, 0}, {1, 0, -kTurn}, AcGeVector3d::kYAxis);
         }},
        // About X: the Y axis's z alone.
        {"a turn about X",
         [] {
             acedSetCurrentUCS({0, 0, 0}, AcGeVector3d::kXAxis, {0, 1, kTurn});
         }},
    };
    const KeepPorts keep;
    EXPECT_EQ(length() + length(), 2);
    EXPECT_EQ(reads, 1);
    for (const auto& [what, set] : kChanges) {
        SCOPED_TRACE(what);
        const int before = reads;
        set();
        EXPECT_EQ(length() + length(), 2);
        EXPECT_EQ(reads, before + 1) << "made again once, and kept";
        AcGeContext::gTol = tolerance;
        ASSERT_EQ(acedSetCurrentUCS({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis), Acad::eOk);
        EXPECT_EQ(length(), 1);
        EXPECT_EQ(reads, before + 2) << "and again once the setting is back";
    }
}

/// A reading that asks for other readings, or fails, while it is worked out.
struct SizeRead {
    double size;
};

TEST_F(KeptPortsTest, AReadingWorkedOutWhileAnotherIsOrAFailedOneLeavesEveryKeptReadingRight) {
    const TAcDbObjectPtr<Rod> rod(id);
    const TAcDbObjectPtr<Rod> other(partner);
    rod->GetSpecialtyData()->SetAt(L"Length", 10.0);
    other->GetSpecialtyData()->SetAt(L"Length", 40.0);
    const auto length = [](const Rod& of, const auto& meanwhile) {
        return KeptReading(of, *of.GetSpecialtyDataReadOnly(),
                           [&] {
                               meanwhile();
                               return LengthRead{of.GetSpecialtyDataReadOnly()->Get(L"Length", 0.0)};
                           })
            ->length;
    };
    const auto nothing = [] {};
    const KeepPorts keep;
    EXPECT_EQ(length(*other, nothing), 40);

    // While the rod's length is worked out, the other's is asked for.
    EXPECT_EQ(length(*rod, [&] { EXPECT_EQ(length(*other, nothing), 40); }), 10);
    EXPECT_EQ(length(*other, nothing), 40) << "the rod's reading is not taken for the other's";
    EXPECT_EQ(length(*rod, nothing), 10);

    // And readings of kinds not asked for before, which the pass has to make room for.
    rod->GetSpecialtyData()->SetAt(L"Length", 20.0);
    const auto askOthers = [&] {
        EXPECT_EQ(KeptReading(*other, *other->GetSpecialtyDataReadOnly(), [] { return WidthRead{2}; })->width, 2);
        EXPECT_EQ(KeptReading(*other, *other->GetSpecialtyDataReadOnly(), [] { return SizeRead{3}; })->size, 3);
    };
    EXPECT_EQ(length(*rod, askOthers), 20);
    EXPECT_EQ(length(*rod, nothing), 20);

    // A reading that fails keeps nothing for the object.
    EXPECT_EQ(length(*other, nothing), 40);
    EXPECT_THROW(length(*rod, [] { throw std::runtime_error("no length"); }), std::runtime_error);
    EXPECT_EQ(length(*rod, nothing), 20) << "the failed reading left the other's in the rod's name";
}

}  // namespace

namespace {

/// What a pass that holds readings is expected to read again, worked out from the rules alone: the last reading of
/// each kind serves its object until the map is written, and while readings are held, so does each object's last of
/// each kind, until it is let go, for at most `HoldReadings::kMost` objects at once.
class HeldModel {
public:
    explicit HeldModel(bool holding) : holding_(holding) {}

    /// Whether asking the rod (by its place) for the kind, its map written `writes` times, reads the map.
    bool Reads(int rod, int kind, int writes) {
        const Seen asked = std::pair{rod, writes};
        auto& last = last_[static_cast<std::size_t>(kind)];
        if (last == asked) return false;
        const auto held = held_.find(rod);
        if (held != held_.end() && held->second[static_cast<std::size_t>(kind)] == asked) {
            last = asked;
            return false;
        }
        last = asked;
        if (holding_ && (held != held_.end() || held_.size() < HoldReadings::kMost)) {
            held_[rod][static_cast<std::size_t>(kind)] = asked;
        }
        return true;
    }
    void LetGo(int rod) { held_.erase(rod); }
    void LetGoAll() { held_.clear(); }

private:
    /// A rod's place and its map's writes, or none.
    using Seen = std::optional<std::pair<int, int>>;

    bool holding_;
    std::array<Seen, 2> last_{};
    std::map<int, std::array<Seen, 2>> held_;
};

// Seeded runs of questions, map writes and lettings go over more rods than are held at once: inside a `HoldReadings`
// scope every answer is the map's value as it stands, as outside one, and the map is read exactly where the rules say.
TEST_F(KeptPortsTest, HeldReadingsAnswerAsTheMapStandsAndAreReadAgainOnlyWhereTheyMustBe) {
    constexpr int kRods = 100;
    static_assert(kRods > static_cast<int>(HoldReadings::kMost), "the run fills the held readings");
    std::vector<AcDbObjectId> rods;
    for (int place = 0; place < kRods; ++place) rods.push_back(host.Drawing().append(std::make_unique<Rod>()));
    const wchar_t* const kKeys[] = {L"Length", L"Width"};

    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        for (const bool holding : {false, true}) {
            std::mt19937 random(seed);
            std::vector<int> writes(kRods, 0);
            for (int place = 0; place < kRods; ++place) {
                const TAcDbObjectPtr<Rod> rod(rods[static_cast<std::size_t>(place)]);
                for (const wchar_t* key : kKeys) rod->GetSpecialtyData()->SetAt(key, 0.0);
            }
            HeldModel model(holding);
            const KeepPorts keep;
            std::optional<HoldReadings> hold;
            if (holding) hold.emplace();
            int reads = 0;
            // Mostly a rod near the last one asked, as a network's objects come; now and then any.
            int near = 0;
            for (int step = 0; step < 3000; ++step) {
                const int what = std::uniform_int_distribution(0, 99)(random);
                const int place = what < 80 ? (near + std::uniform_int_distribution(0, 11)(random)) % kRods
                                            : std::uniform_int_distribution(0, kRods - 1)(random);
                if (what % 20 == 0) near = place;
                const TAcDbObjectPtr<Rod> rod(rods[static_cast<std::size_t>(place)]);
                const int kind = what % 2;
                const double value = place * 1000.0 + writes[static_cast<std::size_t>(place)] * 2 + kind;
                const int before = reads;
                const auto read = [&] {
                    ++reads;
                    return rod->GetSpecialtyDataReadOnly()->Get(kKeys[kind], -1.0);
                };
                const double answer =
                    kind == 0
                        ? KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(), [&] { return LengthRead{read()}; })
                              ->length
                        : KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(), [&] { return WidthRead{read()}; })->width;
                const bool expectRead = model.Reads(place, kind, writes[static_cast<std::size_t>(place)]);
                ASSERT_EQ(answer, writes[static_cast<std::size_t>(place)] == 0 ? 0.0 : value)
                    << "seed " << seed << ", step " << step << (holding ? ", held" : "");
                ASSERT_EQ(reads - before, expectRead ? 1 : 0)
                    << "seed " << seed << ", step " << step << (holding ? ", held" : "");
                // Then the map is written, or the rod let go, or every rod, now and then.
                if (what >= 90) {
                    ++writes[static_cast<std::size_t>(place)];
                    const double written = place * 1000.0 + writes[static_cast<std::size_t>(place)] * 2;
                    rod->GetSpecialtyData()->SetAt(kKeys[0], written);
                    rod->GetSpecialtyData()->SetAt(kKeys[1], written + 1);
                } else if (what >= 84 && hold) {
                    hold->LetGo(rods[static_cast<std::size_t>(place)]);
                    model.LetGo(place);
                } else if (what == 83 && hold) {
                    hold->LetGo();
                    model.LetGoAll();
                }
            }
        }
    }
}

// As many objects as are held, taken at random from many more: ids that come in a run would fall each in a place of its
// own, and taken so, many share a place or follow one that does, and have to be found across a place that letting
// another go has emptied.
TEST_F(KeptPortsTest, LettingAHeldReadingGoLeavesEveryOtherHeld) {
    std::vector<AcDbObjectId> rods;
    for (int rod = 0; rod < 1024; ++rod) rods.push_back(host.Drawing().append(std::make_unique<Rod>()));
    std::ranges::shuffle(rods, std::mt19937(5));
    rods.resize(HoldReadings::kMost);
    int reads = 0;
    const auto length = [&](AcDbObjectId id) {
        const TAcDbObjectPtr<Rod> rod(id);
        return KeptReading(*rod, *rod->GetSpecialtyDataReadOnly(), [&] { return LengthRead{++reads * 1.0}; })->length;
    };
    const KeepPorts keep;
    HoldReadings hold;
    for (const AcDbObjectId rod : rods) length(rod);
    ASSERT_EQ(reads, static_cast<int>(rods.size()));
    // Each of the others still answers the reading that was worked out for it, without being read again.
    for (std::size_t first = 0; first < rods.size(); ++first) {
        hold.LetGo(rods[first]);
        for (std::size_t other = first + 1; other < rods.size(); ++other) {
            ASSERT_EQ(length(rods[other]), static_cast<double>(other + 1))
                << "rod " << other << " after rod " << first << " was let go";
        }
    }
    EXPECT_EQ(reads, static_cast<int>(rods.size()));
}

// An inner scope would take the place of the outer one's readings, and let them go as it ended.
TEST(KeptPortsDeathTest, AHoldReadingsScopeInsideAnotherStops) {
    if (!kCheckOffers) GTEST_SKIP() << "only checked builds check the scopes";
    const auto nest = [] {
        const KeepPorts keep;
        const HoldReadings outer;
        const HoldReadings inner;
    };
    EXPECT_DEATH(nest(), "A HoldReadings scope was opened inside another");
}

// An inner scope would end the outer one's as it ended, and the outer object's ports would be asked the record again.
TEST(KeptPortsDeathTest, APortsAskedFreeScopeInsideAnotherStops) {
    if (!kCheckOffers) GTEST_SKIP() << "only checked builds check the scopes";
    const auto nest = [] {
        const PortsAskedFree outer(AcDbObjectId().setFromOldId(1));
        const PortsAskedFree inner(AcDbObjectId().setFromOldId(2));
    };
    EXPECT_DEATH(nest(), "A PortsAskedFree scope was opened inside another");
}

}  // namespace
