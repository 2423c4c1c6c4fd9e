// The plans that a pass keeps of the catalogue's objects answer as the objects do when asked afresh, also after each
// change that they are kept by: a write of the map, the global tolerance, the UCS, and the object's layer, centre line
// layer, colour and print scale. Each row's change changes what the object draws, so that a kept plan which did not
// follow it would be told apart from a fresh one.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/editor/view.h"
#include "cad/geometry/tolerance.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "core/curve_chain.h"
#include "support/console_test.h"

namespace {

/// Each element's points and width to the bit, and its other fields as they are.
using Chain = std::vector<std::array<std::uint64_t, 15>>;

Chain Bits(const TComplexCurve& chain) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    Chain seen;
    for (const TDb::TCurveElement& e : chain) {
        seen.push_back({bits(e.start.x), bits(e.start.y), bits(e.start.z), bits(e.second.x), bits(e.second.y),
                        bits(e.second.z), bits(e.end.x), bits(e.end.y), bits(e.end.z), e.covered,
                        static_cast<std::uint32_t>(e.marker), bits(e.width), e.layer.handle(), e.linetype.handle(),
                        e.color});
    }
    return seen;
}

/// The plan's outline and inner lines, the inner lines that a plan without its outline gives, and those asked alone.
struct Plan {
    Chain outline;
    Chain inner;
    Chain innerWithoutOutline;
    Chain innerAlone;

    bool operator==(const Plan&) const = default;
};

Plan Kept(const TDbInterfacesObj& object) {
    TComplexCurve outline, inner, innerWithoutOutline, innerAlone;
    PlanCurvesOf(object, &outline, inner);
    PlanCurvesOf(object, nullptr, innerWithoutOutline);
    InnerLinesOf(object, innerAlone);
    return {Bits(outline), Bits(inner), Bits(innerWithoutOutline), Bits(innerAlone)};
}

Plan Fresh(const TDbInterfacesObj& object) {
    TComplexCurve outline, inner, innerWithoutOutline, innerAlone;
    object.MakePlanCurves(&outline, inner);
    object.MakePlanCurves(nullptr, innerWithoutOutline);
    object.GetCurvesInSide(innerAlone);
    return {Bits(outline), Bits(inner), Bits(innerWithoutOutline), Bits(innerAlone)};
}

class KeptShape : public ConsoleTest {
public:
    /// Runs `compare` while the change holds.
    using Change = std::function<void(KeptShape& test, const std::string& name, const std::function<void()>& compare)>;

    /// Opens the object for write, changes it and closes it again, so that the pass asks it open for read.
    void Write(const std::string& name, const std::function<void(TDbInterfacesObj&)>& change) {
        change(*Open<TDbInterfacesObj>(name, AcDb::kForWrite));
    }
};

struct Row {
    const char* what;
    const char* catalogue;
    const char* name;
    /// Keys that a `put` step changes before the pass, for a case that the catalogue's object does not show.
    const char* prepared;
    KeptShape::Change change;
};

void PrintTo(const Row& row, std::ostream* stream) {
    *stream << row.what << " of " << row.name;
}

/// A UCS turned by 0.01 about Y.
void TurnUcs() {
    acedSetCurrentUCS({0, 0, 0}, {std::cos(0.01), 0, std::sin(0.01)}, {0, 1, 0});
}
void WorldUcs() {
    acedSetCurrentUCS({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> kRows = {
        {"a write of the map", "duct", "duct-rect", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             // Written while the duct is open for read, as drawing notes values in a map.
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"R2", 800.0);
             compare();
         }},
        {"a write of the map", "tray_cross", "cross-trough", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"B", 500.0);
             compare();
         }},
        // Rising by 1e-7 over a unit, the duct is level within 1e-6, the global tolerance, and made exactly level;
        // within 1e-9 it is not.
        {"a finer tolerance", "duct", "duct-rect", R"({"End": [2000, 0, 3000.0002]})",
         [](KeptShape&, const std::string&, const std::function<void()>& compare) {
             const TTempGeTol tolerance(1e-9);
             compare();
         }},
        // Rising by 1e-2 over a unit, the reducer's axis is level seen along the turned UCS's Z axis.
        {"a turned UCS", "duct_reducer", "reducer-rect", R"({"Vt0": [1, 0, 0.0100003333466672]})",
         [](KeptShape&, const std::string&, const std::function<void()>& compare) {
             TurnUcs();
             compare();
             WorldUcs();
         }},
        {"another layer", "duct_elbow", "elbow-level-rect-arc-casing", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             const AcDbObjectId layer = TDbEntity::InitLayer(L"elsewhere");
             test.Write(name, [&](TDbInterfacesObj& object) { object.setLayer(layer); });
             compare();
         }},
        {"another centre line layer", "duct", "duct-rect", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             const AcDbObjectId layer = TDbEntity::InitLayer(L"elsewhere");
             test.Write(name, [&](TDbInterfacesObj& object) { object.SetCenterLayer(layer); });
             compare();
         }},
        {"another colour", "tray_cross", "cross-vertical", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Write(name, [](TDbInterfacesObj& object) { object.setColorIndex(3); });
             compare();
         }},
        {"another print scale", "duct_flange", "flange-rect-open", "{}",
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Write(name, [](TDbInterfacesObj& object) { object.SetPrintScale(50); });
             compare();
         }},
    };
    return kRows;
}

class KeptShapeTest : public KeptShape, public testing::WithParamInterface<Row> {};

TEST_P(KeptShapeTest, AnswersAsTheObjectDoesAfreshAfterAChangeThatItIsKeptBy) {
    const Row& row = GetParam();
    AddFromCatalogue(row.catalogue, row.name);
    Do(R"({"do": "put", "of": "$1", "map": $2})", row.name, row.prepared);

    const KeepShapes keep;
    Plan before;
    {
        const auto object = Open<TDbInterfacesObj>(row.name);
        before = Kept(*object);
        ASSERT_FALSE(before.outline.empty());
        EXPECT_EQ(Fresh(*object), before) << "kept as the object answers";
        EXPECT_EQ(Kept(*object), before);
    }
    row.change(*this, row.name, [&] {
        const auto object = Open<TDbInterfacesObj>(row.name);
        const Plan fresh = Fresh(*object);
        EXPECT_NE(fresh, before) << "the change tells the plans apart";
        EXPECT_EQ(Kept(*object), fresh);
        EXPECT_EQ(Kept(*object), fresh) << "kept again";
    });
    const auto object = Open<TDbInterfacesObj>(row.name);
    EXPECT_EQ(Kept(*object), Fresh(*object)) << "after the change";
}

TEST_F(KeptShape, IsKeptOverWhatThePassLeavesAsItIsAndAskedAfreshOutsideIt) {
    AddFromCatalogue("duct", "duct-rect");
    Do(R"({"do": "put", "of": "duct-rect", "map": {"EdageWidth": 0.5}})");
    Plan before;
    Plan fresh;
    {
        const KeepShapes keep;
        before = Kept(*Open<TDbInterfacesObj>("duct-rect"));
        // The drawing's settings are among what a pass leaves as they are: showing line widths widens the outline.
        Do(R"({"do": "set", "context": {"ShowWidth": 1}})");
        const auto object = Open<TDbInterfacesObj>("duct-rect");
        fresh = Fresh(*object);
        ASSERT_NE(fresh, before);
        EXPECT_EQ(Kept(*object), before) << "kept";
    }
    EXPECT_EQ(Kept(*Open<TDbInterfacesObj>("duct-rect")), fresh) << "asked afresh outside a pass";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KeptShapeTest, testing::ValuesIn(Rows()), [](const auto& info) {
    std::string name = std::string(info.param.what) + "_" + info.param.name;
    for (char& c : name) {
        if (c == ' ' || c == '-') c = '_';
    }
    return name;
});

}  // namespace
