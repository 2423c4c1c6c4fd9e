// A sibling built against the first installed headers derives its own filers from those headers' classes, with their
// tables of virtual functions and no more. The host's code reads and writes a duct through such a filer, and an object
// of a newer level is kept as it came, without a call to a place past the sibling's table.
#include <gmock/gmock.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cad/database/filer.h"
#include "cad/editor/host.h"
#include "hvac/hvac_duct.h"
#include "kernel/xdata_map.h"

namespace {

[[noreturn]] void CalledPastTheTable() {
    std::fputs("the host called a virtual function past the end of a sibling's filer's table\n", stderr);
    std::abort();
}

/// Gives `object` a table of virtual functions that holds its class's first `places` and, past them, only functions
/// that stop the program: the table of a class built against headers that declare no more. Puts its own back when it
/// goes.
class CutTable {
public:
    CutTable(void* object, std::size_t places) : object_(object) {
        std::memcpy(&own_, object_, sizeof own_);
        table_.assign(places + 2 + kPast, reinterpret_cast<void*>(&CalledPastTheTable));
        // The offset to the whole object and the class's type come before the functions.
        std::memcpy(table_.data(), own_ - 2, (places + 2) * sizeof(void*));
        void** const cut = table_.data() + 2;
        std::memcpy(object_, &cut, sizeof cut);
    }
    CutTable(const CutTable&) = delete;
    CutTable& operator=(const CutTable&) = delete;
    ~CutTable() { std::memcpy(object_, &own_, sizeof own_); }

private:
    static constexpr std::size_t kPast = 16;
    void* object_;
    void** own_ = nullptr;
    std::vector<void*> table_;
};

// The tables of the first headers: the filer's destructor (two places), then the DXF filer's database and its 17
// others, and the binary filer's kind and its 9 that put and get values.
constexpr std::size_t kDxfFilerPlaces = 20;
constexpr std::size_t kDwgFilerPlaces = 12;

struct Group {
    int code = 0;
    std::wstring text;
    std::int64_t integer = 0;
    double real = 0;
    AcDbObjectId id;
    enum Kind { kText, kInteger, kReal, kId } kind = kText;
};

/// Keeps the groups written in memory and reads them back, overriding only what the first headers declare.
class SiblingDxfFiler : public AcDbDxfFiler {
public:
    AcDbDatabase* database() const override { return nullptr; }
    Acad::ErrorStatus writeString(int code, std::wstring_view value) override {
        groups.push_back({.code = code, .text = std::wstring(value)});
        return Acad::eOk;
    }
    Acad::ErrorStatus writeInt(int code, std::int64_t value) override {
        groups.push_back({.code = code, .integer = value, .kind = Group::kInteger});
        return Acad::eOk;
    }
    Acad::ErrorStatus writeDouble(int code, double value) override {
        groups.push_back({.code = code, .real = value, .kind = Group::kReal});
        return Acad::eOk;
    }
    Acad::ErrorStatus writeObjectId(int code, AcDbObjectId id) override {
        groups.push_back({.code = code, .id = id, .kind = Group::kId});
        return Acad::eOk;
    }
    Acad::ErrorStatus readItem(AcDbDxfItem* item) override {
        item->clear();
        if (at_ == groups.size()) return setFilerStatus(Acad::eEndOfFile);
        starts_.push_back(at_);
        const Group& group = groups[at_++];
        item->code = group.code;
        item->text = group.text;
        item->integer = group.integer;
        item->real = group.real;
        item->id = group.id;
        // A point's x, y and z come as one item, under the code of its x.
        const bool isPointX = group.kind == Group::kReal && group.code >= 10 && group.code < 20;
        if (isPointX && at_ < groups.size() && groups[at_].code == group.code + 10) {
            item->point = {group.real, groups[at_++].real, 0};
            if (at_ < groups.size() && groups[at_].code == group.code + 20) {
                item->point.z = groups[at_++].real;
                item->hasZ = true;
            }
        }
        return Acad::eOk;
    }
    void pushBackItem() override {
        at_ = starts_.back();
        starts_.pop_back();
    }
    bool atSubclassData(std::wstring_view name) override {
        while (at_ < groups.size() && groups[at_].code != kSubclassCode) ++at_;
        if (at_ == groups.size() || groups[at_].text != name) return false;
        ++at_;
        return true;
    }

    std::vector<Group> groups;

private:
    std::size_t at_ = 0;
    std::vector<std::size_t> starts_;
};

struct Value {
    AcDbDwgFiler::Tag tag{};
    std::string fixed;
    std::wstring text;
    std::string bytes;
    AcDbObjectId id;
};

/// Keeps the values written in memory and reads them back, overriding only what the first headers declare.
class SiblingDwgFiler : public AcDbDwgFiler {
public:
    AcDb::FilerType filerType() const override { return AcDb::kCopyFiler; }

    std::vector<Value> values;

private:
    void PutFixed(Tag tag, const void* value, std::size_t size) override {
        values.push_back({.tag = tag, .fixed = std::string(static_cast<const char*>(value), size)});
    }
    void PutString(std::wstring_view value) override {
        values.push_back({.tag = Tag::kString, .text = std::wstring(value)});
    }
    void PutBytes(std::string_view bytes) override {
        values.push_back({.tag = Tag::kBytes, .bytes = std::string(bytes)});
    }
    void PutId(AcDbObjectId id, AcDb::ReferenceType) override { values.push_back({.tag = Tag::kId, .id = id}); }
    bool GetFixed(Tag tag, void* value, std::size_t size) override {
        if (at_ == values.size() || values[at_].tag != tag || values[at_].fixed.size() != size) return false;
        std::memcpy(value, values[at_++].fixed.data(), size);
        return true;
    }
    bool GetString(std::wstring& value) override {
        if (at_ == values.size() || values[at_].tag != Tag::kString) return false;
        value = values[at_++].text;
        return true;
    }
    bool GetBytes(std::string& bytes) override {
        if (at_ == values.size() || values[at_].tag != Tag::kBytes) return false;
        bytes = values[at_++].bytes;
        return true;
    }
    bool GetId(AcDbObjectId& id) override {
        if (at_ == values.size() || values[at_].tag != Tag::kId) return false;
        id = values[at_++].id;
        return true;
    }
    std::size_t BytesRemaining() const override { return values.size() - at_; }

    std::size_t at_ = 0;
};

std::unique_ptr<TDbHvacDuct> Duct() {
    auto duct = std::make_unique<TDbHvacDuct>();
    TDbXDataMap& map = *duct->GetSpecialtyData();
    map.SetAt(L"Start", AcGePoint3d(0, 0, 2600));
    map.SetAt(L"End", AcGePoint3d(2000, 0, 2600));
    map.SetAt(L"Normal", AcGeVector3d(0, 0, 1));
    map.SetAt(L"R2", 500.0);
    map.SetAt(L"R3", 250.0);
    map.SetAt(L"Name", CString(L"supply a"));
    return duct;
}

/// The map's values that the duct was given, as read back.
void ExpectTheDuctsValues(const TDbHvacDuct& duct) {
    const TDbXDataMap& map = *duct.GetSpecialtyData();
    AcGePoint3d end;
    double width = 0;
    CString name;
    EXPECT_TRUE(map.GetAt(L"End", end));
    EXPECT_EQ(end, AcGePoint3d(2000, 0, 2600));
    EXPECT_TRUE(map.GetAt(L"R2", width));
    EXPECT_EQ(width, 500);
    EXPECT_TRUE(map.GetAt(L"Name", name));
    EXPECT_EQ(name, L"supply a");
}

TEST(SiblingFiler, ADxfFilerOfTheFirstHeadersReadsAndWritesADuctAndKeepsANewerLevelAsItCame) {
    const Host host;
    const std::unique_ptr<TDbHvacDuct> duct = Duct();
    SiblingDxfFiler out;
    {
        const CutTable cut(&out, kDxfFilerPlaces);
        ASSERT_EQ(duct->dxfOutFields(&out), Acad::eOk);
    }
    for (const bool newer : {false, true}) {
        SiblingDxfFiler in;
        in.groups = out.groups;
        if (newer) {
            // The duct's own level, of version 9: its version follows its marker.
            const auto marker = std::ranges::find(in.groups, std::wstring(L"TDbHvacDuct"), &Group::text);
            ASSERT_NE(marker, in.groups.end());
            ASSERT_EQ(marker[1].code, 70);
            marker[1].integer = 9;
        }
        TDbHvacDuct read;
        const CutTable cut(&in, kDxfFilerPlaces);
        const Acad::ErrorStatus status = read.dxfInFields(&in);
        if (newer) {
            EXPECT_EQ(status, Acad::eMakeMeProxy);
        } else {
            EXPECT_EQ(status, Acad::eOk);
            ExpectTheDuctsValues(read);
        }
    }
}

TEST(SiblingFiler, ABinaryFilerOfTheFirstHeadersReadsAndWritesADuctAndKeepsANewerLevelAsItCame) {
    const Host host;
    const std::unique_ptr<TDbHvacDuct> duct = Duct();
    SiblingDwgFiler out;
    {
        const CutTable cut(&out, kDwgFilerPlaces);
        ASSERT_EQ(duct->dwgOutFields(&out), Acad::eOk);
    }
    for (const bool newer : {false, true}) {
        SiblingDwgFiler in;
        in.values = out.values;
        if (newer) {
            // The first 16-bit value is the version of the kernel's level.
            const auto version = std::ranges::find(in.values, AcDbDwgFiler::Tag::kUInt16, &Value::tag);
            ASSERT_NE(version, in.values.end());
            const std::uint16_t nine = 9;
            version->fixed.assign(reinterpret_cast<const char*>(&nine), sizeof nine);
        }
        TDbHvacDuct read;
        const CutTable cut(&in, kDwgFilerPlaces);
        const Acad::ErrorStatus status = read.dwgInFields(&in);
        if (newer) {
            EXPECT_EQ(status, Acad::eMakeMeProxy);
        } else {
            EXPECT_EQ(status, Acad::eOk);
            ExpectTheDuctsValues(read);
        }
    }
}

}  // namespace
