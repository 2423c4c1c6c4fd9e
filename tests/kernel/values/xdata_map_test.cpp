#include "kernel/xdata_map.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/memory_filer.h"
#include "cad/geometry/matrix.h"

namespace {

TEST(XDataMap, TellsAbsentFromZeroAndLeavesDefaultsAlone) {
    TDbXDataMap map;
    map.SetAt(L"I0", 0);
    map.SetAt(L"Id0", AcDbObjectId(), 1);
    EXPECT_EQ(map.Find<int>(L"I0"), 0);
    EXPECT_EQ(map.Find<AcDbObjectId>(L"Id0"), AcDbObjectId());
    EXPECT_EQ(map.Get(L"i0", 7), 7);
    EXPECT_EQ(map.Get(L"S0", L"none"), L"none");
}

TEST(XDataMap, ConvertsOnlyIntToRealAndPointToVector) {
    TDbXDataMap map;
    map.SetAt(L"int", 3);
    map.SetAt(L"real", 2.5);
    map.SetAt(L"point", AcGePoint3d(1, 2, 3), 0);
    EXPECT_EQ(map.Get(L"int", 0.0), 3.0);
    EXPECT_EQ(map.Find<AcGeVector3d>(L"point"), AcGeVector3d(1, 2, 3));
    EXPECT_FALSE(map.Find<int>(L"real"));
    EXPECT_FALSE(map.Find<CString>(L"int"));
    EXPECT_FALSE(map.Find<double>(L"point"));
}

TEST(XDataMap, AWriteReplacesValueAndTypeAndKeepsItsPlace) {
    TDbXDataMap map;
    for (const wchar_t* key : {L"c", L"a", L"gone", L"b"}) map.SetAt(key, 1);
    map.SetAt(L"c", L"text");
    EXPECT_TRUE(map.Remove(L"gone"));
    EXPECT_FALSE(map.Remove(L"gone"));

    std::wstring keys;
    for (const auto& entry : map) keys += entry.key();
    EXPECT_EQ(keys, L"cab");
    EXPECT_FALSE(map.Find<int>(L"c"));
    EXPECT_EQ(map.Lookup(L"c")->GetType(), TXData::kString);
}

TEST(XDataMap, CopiesDoNotSeeEachOthersListWrites) {
    TDbXDataMap port;
    port.SetAt(L"R2", 500.0);
    TDbXDataMap original;
    original.SetAt(L"Ports", 2, port);
    ASSERT_EQ(original.Count(L"Ports"), 3);
    EXPECT_TRUE(original.MapAt(L"Ports", 1)->IsEmpty());
    EXPECT_EQ(original.MapAt(L"Ports", 3), nullptr);

    TDbXDataMap copy = original;
    port.SetAt(L"R2", 320.0);
    copy.SetAt(L"Ports", 2, port);
    EXPECT_EQ(original.MapAt(L"Ports", 2)->Get(L"R2", 0.0), 500);
    EXPECT_NE(copy, original);

    // A map may be put into itself, and be replaced by one of its own elements.
    copy.SetAt(L"Ports", 0, copy);
    ASSERT_TRUE(copy.GetAt(L"Ports", 0, copy));
    ASSERT_TRUE(copy.GetAt(L"Ports", 2, copy));
    EXPECT_EQ(copy, port);
}

TEST(XDataMap, EqualityIsExactAndIgnoresOrder) {
    TDbXDataMap a;
    TDbXDataMap b;
    a.SetAt(L"Start", AcGePoint3d(1, 0, 0));
    a.SetAt(L"Matrix", AcGeMatrix3d::scaling(2));
    b.SetAt(L"Matrix", AcGeMatrix3d::scaling(2));
    b.SetAt(L"Start", AcGePoint3d(1, 0, 0));
    EXPECT_EQ(a, b);
    b.SetAt(L"Start", AcGePoint3d(1, 1e-9, 0));
    EXPECT_NE(a, b);
}

// Two keys with one hash ("l9On" and "H8aa" share FNV-1a's 0xa889c88f), which only their texts tell apart.
constexpr TXDataKey kOneHash = L"l9On";
constexpr TXDataKey kSameHash = L"H8aa";
static_assert(kOneHash.hash() == kSameHash.hash() && kOneHash.hash() == 0xa889c88fU);
static_assert(!(kOneHash == kSameHash));

TEST(XDataMap, FindsAKeyWhateverItsTextIsHeldIn) {
    TDbXDataMap map;
    map.SetAt(std::wstring(L"Start"), 1);
    map.SetAt(kOneHash, 2);
    map.SetAt(CString(L"H8aa"), 3);
    // A key refers to its text, which must outlive it.
    const std::wstring built = std::wstring(L"St") + L"art";
    const CString held = built;
    constexpr TXDataKey kStart = L"Start";
    static_assert(kStart.hash() == TXDataKey::HashOf(L"Start"));
    EXPECT_EQ(kStart.hash(), TXDataKey(built).hash());
    for (const TXDataKey key : {kStart, TXDataKey(built), TXDataKey(held), TXDataKey(L"Start")}) {
        EXPECT_EQ(map.Get(key, 0), 1) << key.view();
    }
    EXPECT_EQ(map.Get(L"l9On", 0), 2);
    EXPECT_EQ(map.Get(kSameHash, 0), 3);
    EXPECT_TRUE(map.Remove(kOneHash));
    EXPECT_FALSE(map.Has(kOneHash));
    EXPECT_EQ(map.Get(kSameHash, 0), 3);
    EXPECT_FALSE(map.Has(L"Star"));
    EXPECT_FALSE(map.Has(L""));
}

/// Maps of one length with their keys in different orders, read in turns, so that where one map holds a key is a
/// wrong guess for the next: every read must agree with a plain search of the keys in the order first set.
TEST(XDataMap, ReadsAndWritesAgreeWithAPlainListOverSeededEdits) {
    const std::vector<std::wstring> pool = {L"Start",  L"End",    L"Normal", L"R2",   L"R3", L"I17", L"I18",
                                            L"IdCNT1", L"IdCNT2", L"l9On",   L"H8aa", L"a",  L""};
    using Plain = std::vector<std::pair<std::wstring, int>>;
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        std::mt19937 random(seed);
        std::vector<TDbXDataMap> maps(4);
        std::vector<Plain> plains(4);
        for (int step = 0; step < 4000; ++step) {
            const std::size_t which = random() % maps.size();
            TDbXDataMap& map = maps[which];
            Plain& plain = plains[which];
            const std::wstring& key = pool[random() % pool.size()];
            const auto held = std::ranges::find(plain, key, &Plain::value_type::first);
            switch (random() % 4) {
                case 0: {
                    const int value = static_cast<int>(random() % 100);
                    map.SetAt(key, value);
                    if (held == plain.end())
                        plain.emplace_back(key, value);
                    else
                        held->second = value;
                    break;
                }
                case 1:
                    ASSERT_EQ(map.Remove(key), held != plain.end()) << seed << " " << step;
                    if (held != plain.end()) plain.erase(held);
                    break;
                default: {
                    const std::optional<int> expected =
                        held == plain.end() ? std::nullopt : std::optional<int>(held->second);
                    ASSERT_EQ(map.Find<int>(key), expected) << seed << " " << step;
                }
            }
        }
        for (std::size_t which = 0; which < maps.size(); ++which) {
            Plain walked;
            for (const auto& entry : maps[which]) walked.emplace_back(entry.key(), *entry.value().As<int>());
            EXPECT_EQ(walked, plains[which]) << seed;
        }
    }
}

/// One entry of a map as it is filed: its key, then its value's type and the value, an int, a text, a map or a list.
struct Filed {
    std::wstring key;
    TXData value;
};

/// A value's type, then the value: a map as its count and each key and value, a list as its count and each value.
void FileValue(AcDbMemoryFiler& filer, const TXData& value) {
    filer.writeInt32(value.GetType());
    if (const std::optional<int> number = value.As<int>()) filer.writeInt32(*number);
    if (const std::wstring* text = value.AsText()) filer.writeString(*text);
    if (const TDbXDataMap* map = value.AsMap()) {
        filer.writeInt32(map->Length());
        for (const TDbXDataMap::Entry& entry : *map) {
            filer.writeString(entry.key());
            FileValue(filer, entry.value());
        }
    }
    if (const TXData::List* list = value.AsList()) {
        filer.writeInt32(static_cast<int>(list->size()));
        for (const TXData& item : *list) FileValue(filer, item);
    }
}

/// The entries in the filed form, a repeated key or an empty value as they come, in a filer of that kind.
AcDbMemoryFiler FiledMap(AcDb::FilerType type, const std::vector<Filed>& entries) {
    AcDbMemoryFiler filer(type);
    filer.writeInt32(static_cast<int>(entries.size()));
    for (const Filed& entry : entries) {
        filer.writeString(entry.key);
        FileValue(filer, entry.value);
    }
    return filer;
}

std::vector<std::pair<std::wstring, TXData>> Walked(const TDbXDataMap& map) {
    std::vector<std::pair<std::wstring, TXData>> walked;
    for (const auto& entry : map) walked.emplace_back(entry.key(), entry.value());
    return walked;
}

/// Undo reads a map back over the one that the undone edit left, entering the keys that come where that one has them
/// as it has them. Whatever both hold, in whatever order, the map read must be the one that reading into an empty map
/// gives, entry by entry in order, and find each of its keys.
TEST(XDataMap, ReadBackOverAHeldMapIsTheMapReadIntoAnEmptyOne) {
    const std::vector<Filed> held = {{L"Start", 1}, {L"R2", L"round"}, {L"R3", 3}, {L"I17", 0}};
    TDbXDataMap block;
    block.SetAt(L"block", L"grille");
    block.SetAt(L"R3", 3);
    struct Case {
        const char* name;
        std::vector<Filed> read;
    };
    const std::vector<Case> cases = {
        {"the same keys and values", held},
        {"other values", {{L"Start", 7}, {L"R2", L"square"}, {L"R3", L"3"}, {L"I17", 1}}},
        {"a key more at the end", {{L"Start", 1}, {L"R2", L"round"}, {L"R3", 3}, {L"I17", 0}, {L"I18", 1}}},
        {"a key more in the middle", {{L"Start", 1}, {L"I18", 1}, {L"R2", L"round"}, {L"R3", 3}, {L"I17", 0}}},
        {"a key fewer", {{L"Start", 1}, {L"R3", 3}, {L"I17", 0}}},
        {"the last keys only", {{L"R3", 3}, {L"I17", 0}}},
        {"the keys turned about", {{L"I17", 0}, {L"R3", 3}, {L"R2", L"round"}, {L"Start", 1}}},
        {"a key repeated after its place", {{L"Start", 1}, {L"R2", L"round"}, {L"Start", 2}, {L"R3", 3}}},
        {"a key repeated in its place", {{L"Start", 1}, {L"Start", 2}, {L"R2", L"round"}, {L"R3", 3}}},
        {"a key before its place, then in it", {{L"R2", L"a"}, {L"Start", 1}, {L"R2", L"b"}}},
        {"a key read empty, then again", {{L"Start", 1}, {L"R2", TXData()}, {L"R3", 3}, {L"R2", L"back"}}},
        {"a value become a map", {{L"Start", 1}, {L"R2", TXData(block)}, {L"R3", 3}, {L"I17", 0}}},
        {"a value become a list",
         {{L"Start", 1}, {L"R2", L"round"}, {L"R3", TXData(TXData::List{L"grille", TXData(block)})}, {L"I17", 0}}},
        {"nothing", {}},
    };
    for (const Case& test : cases) {
        TDbXDataMap over;
        for (const Filed& entry : held) over.SetAt(entry.key, entry.value);
        const TDbXDataMap before = over;
        TDbXDataMap fresh;
        AcDbMemoryFiler undo = FiledMap(AcDb::kUndoFiler, test.read);
        ASSERT_EQ(over.dwgInFields(&undo), Acad::eOk) << test.name;
        AcDbMemoryFiler copy = FiledMap(AcDb::kCopyFiler, test.read);
        ASSERT_EQ(fresh.dwgInFields(&copy), Acad::eOk) << test.name;
        EXPECT_EQ(Walked(over), Walked(fresh)) << test.name;
        for (const auto& [key, value] : Walked(fresh)) EXPECT_EQ(over.Find<TXData>(key), value) << test.name;
        for (const Filed& entry : held) EXPECT_EQ(over.Has(entry.key), fresh.Has(entry.key)) << test.name;
        // Where no key is repeated, each entry comes back as it was filed, in its order.
        std::vector<std::pair<std::wstring, TXData>> filed;
        for (const Filed& entry : test.read) filed.emplace_back(entry.key, entry.value);
        const bool repeats = std::ranges::any_of(filed, [&](const auto& entry) {
            return std::ranges::count(filed, entry.first, &std::pair<std::wstring, TXData>::first) > 1;
        });
        if (!repeats) {
            EXPECT_EQ(Walked(over), filed) << test.name;
        }
        // The map that was read over is no longer the one held, but its copy still holds what it held.
        EXPECT_EQ(Walked(before).size(), held.size()) << test.name;
        EXPECT_EQ(before.Find<CString>(L"R2"), CString(L"round")) << test.name;
    }
}

// A drawing holds millions of these.
static_assert(sizeof(TDbXDataMap::Entry) <= 40);

}  // namespace
