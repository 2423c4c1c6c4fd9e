// The plans and outline polylines that a pass keeps of the catalogue's objects answer as the objects do when asked
// afresh, also after each change that they are kept by: a write of the map, the global tolerance, the UCS, and the
// object's layer, centre line layer, colour and print scale. Each row's change changes what the object draws, so that a
// kept plan which did not follow it would be told apart from a fresh one; where it moves the outline polyline as well,
// the row says so and the kept polyline is told apart too, and so are the faces worked out of what it was made of.
// What is held with a kept plan no longer serves after each change, and is held on by the plan made again. A block's
// measure is kept through a pass, and taken again where it could answer otherwise; a block that holds a valve on
// itself, or on a block that holds one on it, is measured as outside a pass. An edit inside a block moves the recorded
// ports of the valves on it, and on the blocks that hold it.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"
#include "cad/geometry/tolerance.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "connection/working_record.h"
#include "core/curve_chain.h"
#include "core/quad.h"
#include "support/console_test.h"
#include "support/file_bytes.h"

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

/// Each corner of the extents to the bit; empty for none.
using Box = std::vector<std::uint64_t>;

Box Bits(const std::optional<AcDbExtents>& extents) {
    Box seen;
    if (!extents) return seen;
    for (const AcGePoint3d& corner : {extents->minPoint(), extents->maxPoint()}) {
        for (int axis = 0; axis < 3; ++axis) seen.push_back(std::bit_cast<std::uint64_t>(corner[axis]));
    }
    return seen;
}

/// A polyline's plane, closure and each vertex with its bulge and widths, to the bit, then its extents; empty for none.
using Polyline = std::vector<std::uint64_t>;

Polyline Bits(const PolyCurveWithExtents& made) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    Polyline seen;
    if (!made.polyline) return seen;
    const AcDbPolyline& polyline = *made.polyline;
    seen = {bits(polyline.normal().x), bits(polyline.normal().y), bits(polyline.normal().z), bits(polyline.elevation()),
            polyline.isClosed()};
    for (int i = 0; i < polyline.numVerts(); ++i) {
        AcGePoint2d point;
        double bulge = 0, startWidth = 0, endWidth = 0;
        polyline.getPointAt(i, point);
        polyline.getBulgeAt(i, bulge);
        polyline.getWidthsAt(i, startWidth, endWidth);
        seen.insert(seen.end(), {bits(point.x), bits(point.y), bits(bulge), bits(startWidth), bits(endWidth)});
    }
    const Box box = Bits(made.extents);
    seen.insert(seen.end(), box.begin(), box.end());
    return seen;
}

/// The faces' corners to the bit, then what the question answered.
using Faces = std::vector<std::uint64_t>;

Faces Bits(const std::vector<Quad>& faces, int answer) {
    Faces seen;
    for (const Quad& face : faces) {
        for (const AcGePoint3d& corner : face) {
            for (int axis = 0; axis < 3; ++axis) seen.push_back(std::bit_cast<std::uint64_t>(corner[axis]));
        }
    }
    seen.push_back(static_cast<std::uint64_t>(answer));
    return seen;
}

/// The extents that the object answers, which for a duct, tray run or fitting are those of its polyline.
std::optional<AcDbExtents> GeomExtents(const TDbInterfacesObj& object) {
    AcDbExtents extents;
    return object.getGeomExtents(extents) == Acad::eOk && extents.isValid() ? std::optional(extents) : std::nullopt;
}

/// The plan's outline and inner lines, the inner lines that a plan without its outline gives, and those asked alone;
/// the outline polyline with its extents, the object's extents, and the faces of the area that the polyline bounds.
struct Plan {
    Chain outline;
    Chain inner;
    Chain innerWithoutOutline;
    Chain innerAlone;
    Polyline polyline;
    Box extents;
    Faces faces;

    bool operator==(const Plan&) const = default;
};

Plan Kept(const TDbInterfacesObj& object) {
    TComplexCurve outline, inner, innerWithoutOutline, innerAlone;
    PlanCurvesOf(object, &outline, inner);
    PlanCurvesOf(object, nullptr, innerWithoutOutline);
    InnerLinesOf(object, innerAlone);
    PolyCurveWithExtents fresh;
    const Polyline polyline = Bits(PolyCurveOf(object, fresh));
    // The faces come from what the polyline was made of where the polyline just answered was a kept one, as a party of
    // the cover relation asks for them.
    std::vector<Quad> faces;
    int facesAnswer = 0;
    {
        const KeptAnswersOf noting(object);
        PolyCurveWithExtents again;
        PolyCurveOf(object, again);
        facesAnswer = PolyCurveQuadsOf(object, faces);
    }
    return {Bits(outline),           Bits(inner), Bits(innerWithoutOutline),
            Bits(innerAlone),        polyline,    Bits(GeomExtents(object)),
            Bits(faces, facesAnswer)};
}

/// As the object answers when asked afresh; the polyline is made as `MakePolyCurveWithExtents` makes it, which the
/// module does not export.
Plan Fresh(const TDbInterfacesObj& object) {
    TComplexCurve outline, inner, innerWithoutOutline, innerAlone;
    object.MakePlanCurves(&outline, inner);
    object.MakePlanCurves(nullptr, innerWithoutOutline);
    object.GetCurvesInSide(innerAlone);
    PolyCurveWithExtents made{std::unique_ptr<AcDbPolyline>(object.MakePolyCurve()), std::nullopt};
    if (AcDbExtents extents; made.polyline && made.polyline->getGeomExtents(extents) == Acad::eOk)
        made.extents = extents;
    std::vector<Quad> faces;
    const int facesAnswer = object.MakePolyCurveQuads(faces);
    return {Bits(outline), Bits(inner),        Bits(innerWithoutOutline), Bits(innerAlone),
            Bits(made),    Bits(made.extents), Bits(faces, facesAnswer)};
}

/// What is held with the object's plan, and whether it serves.
using Holding = std::pair<std::shared_ptr<const void>, bool>;

Holding Held(const TDbInterfacesObj& object) {
    const HeldWithPlan held = HeldWithPlanOf(object, HeldKind::kCoverParty);
    return {held.made, held.serves};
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
    /// Whether the change moves the outline polyline too.
    bool movesPolyline;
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
        {"a write of the map", "duct", "duct-rect", "{}", true,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             // Written while the duct is open for read, as drawing notes values in a map.
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"R2", 800.0);
             compare();
         }},
        {"a write of the map", "tray_cross", "cross-trough", "{}", true,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"B", 500.0);
             compare();
         }},
        {"a write of the map", "tray_run", "tray-trough", "{}", true,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"B", 600.0);
             compare();
         }},
        {"a write of the map", "tray_elbow", "elbow-trough-flat-90", "{}", true,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"B", 500.0);
             compare();
         }},
        {"a write of the map", "duct_tee", "tee-rect-normal", "{}", true,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Open<TDbInterfacesObj>(name)->GetSpecialtyData()->SetAt(L"R5", 700.0);
             compare();
         }},
        // Rising by 1e-7 over a unit, the duct is level within 1e-6, the global tolerance, and made exactly level;
        // within 1e-9 it is not.
        {"a finer tolerance", "duct", "duct-rect", R"({"End": [2000, 0, 3000.0002]})", true,
         [](KeptShape&, const std::string&, const std::function<void()>& compare) {
             const TTempGeTol tolerance(1e-9);
             compare();
         }},
        // Rising by 1e-2 over a unit, the reducer's axis is level seen along the turned UCS's Z axis.
        {"a turned UCS", "duct_reducer", "reducer-rect", R"({"Vt0": [1, 0, 0.0100003333466672]})", true,
         [](KeptShape&, const std::string&, const std::function<void()>& compare) {
             TurnUcs();
             compare();
             WorldUcs();
         }},
        {"another layer", "duct_elbow", "elbow-level-rect-arc-casing", "{}", false,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             const AcDbObjectId layer = TDbEntity::InitLayer(L"elsewhere");
             test.Write(name, [&](TDbInterfacesObj& object) { object.setLayer(layer); });
             compare();
         }},
        {"another centre line layer", "duct", "duct-rect", "{}", false,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             const AcDbObjectId layer = TDbEntity::InitLayer(L"elsewhere");
             test.Write(name, [&](TDbInterfacesObj& object) { object.SetCenterLayer(layer); });
             compare();
         }},
        {"another colour", "tray_cross", "cross-vertical", "{}", false,
         [](KeptShape& test, const std::string& name, const std::function<void()>& compare) {
             test.Write(name, [](TDbInterfacesObj& object) { object.setColorIndex(3); });
             compare();
         }},
        {"another print scale", "duct_flange", "flange-rect-open", "{}", true,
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
    const auto madeOfThem = std::make_shared<const int>(0);
    {
        const auto object = Open<TDbInterfacesObj>(row.name);
        std::optional<KeptAnswersOf::Notes> notes;
        {
            const KeptAnswersOf noting(*object);
            before = Kept(*object);
            notes = noting.Taken();
        }
        ASSERT_FALSE(before.outline.empty());
        ASSERT_FALSE(before.polyline.empty());
        EXPECT_EQ(Fresh(*object), before) << "kept as the object answers";
        EXPECT_EQ(Kept(*object), before);
        ASSERT_TRUE(notes) << "a plan and a polyline, both kept";
        HoldWithPlan(*object, *notes, HeldKind::kCoverParty, madeOfThem);
        EXPECT_EQ(Held(*object), Holding(madeOfThem, true));
    }
    row.change(*this, row.name, [&] {
        const auto object = Open<TDbInterfacesObj>(row.name);
        EXPECT_EQ(Held(*object), Holding(madeOfThem, false)) << "what was made before the change no longer serves";
        const Plan fresh = Fresh(*object);
        EXPECT_NE(fresh, before) << "the change tells the plans apart";
        EXPECT_EQ(fresh.polyline != before.polyline, row.movesPolyline) << "the change moves the polyline";
        EXPECT_EQ(Kept(*object), fresh);
        EXPECT_EQ(Kept(*object), fresh) << "kept again";
        EXPECT_EQ(Held(*object), Holding(madeOfThem, false)) << "held on by the plan made again";
    });
    const auto object = Open<TDbInterfacesObj>(row.name);
    EXPECT_EQ(Kept(*object), Fresh(*object)) << "after the change";
}

TEST_F(KeptShape, FollowsTheContextsSettingsAndIsAskedAfreshOutsideAPass) {
    AddFromCatalogue("duct", "duct-rect");
    Do(R"({"do": "put", "of": "duct-rect", "map": {"EdageWidth": 0.5}})");
    Plan before;
    Plan fresh;
    {
        const KeepShapes keep;
        before = Kept(*Open<TDbInterfacesObj>("duct-rect"));
        // Showing line widths gives the outline the duct's edge width.
        Do(R"({"do": "set", "context": {"ShowWidth": 1}})");
        {
            const auto object = Open<TDbInterfacesObj>("duct-rect");
            fresh = Fresh(*object);
            ASSERT_NE(fresh, before);
            EXPECT_EQ(Kept(*object), fresh) << "follows the setting";
        }
        Do(R"({"do": "set", "context": {"ShowWidth": 0}})");
    }
    EXPECT_EQ(Kept(*Open<TDbInterfacesObj>("duct-rect")), before) << "asked afresh outside a pass";
}

TEST_F(KeptShape, APolylineFollowsTheContextsSettings) {
    AddFromCatalogue("duct_reducer", "reducer-single-line");
    const KeepShapes keep;
    const Plan before = Kept(*Open<TDbInterfacesObj>("reducer-single-line"));
    // A single line covers a band as wide as "HideWidth" says, 50 unless set.
    Do(R"({"do": "set", "context": {"HideWidth": 80}})");
    const auto object = Open<TDbInterfacesObj>("reducer-single-line");
    const Plan fresh = Fresh(*object);
    ASSERT_NE(fresh.polyline, before.polyline);
    EXPECT_EQ(Kept(*object), fresh) << "follows the setting";
}

/// The plan under a tolerance of its own, and the object's two questions asked one after the other under it: a plan
/// that made both chains from one reading would work out the outline under this tolerance, where the outline alone is
/// worked out under the module's for directions. Under 1.0 a tilted round tee's outline differs from the one worked
/// out under the module's, and a plan read once under it would have no outline at all.
struct ToleranceRow {
    const char* name;
    double tolerance;
};

void PrintTo(const ToleranceRow& row, std::ostream* stream) {
    *stream << row.name << " at " << row.tolerance;
}

class KeptShapeToleranceTest : public KeptShape, public testing::WithParamInterface<ToleranceRow> {};

TEST_P(KeptShapeToleranceTest, APlanAnswersAsItsTwoQuestionsUnderAnyTolerance) {
    const ToleranceRow& row = GetParam();
    AddFromCatalogue("duct_tee", row.name);
    const TTempGeTol tolerance(row.tolerance);
    const auto object = Open<TDbInterfacesObj>(row.name);
    TComplexCurve outline, inner;
    object->MakeCurves(outline);
    object->GetCurvesInSide(inner);
    ASSERT_FALSE(outline.isEmpty());
    TComplexCurve planOutline, planInner;
    object->MakePlanCurves(&planOutline, planInner);
    EXPECT_EQ(Bits(planOutline), Bits(outline)) << "the plan's outline";
    EXPECT_EQ(Bits(planInner), Bits(inner)) << "the plan's inner lines";
    const KeepShapes keep;
    for (int question = 0; question < 2; ++question) {
        TComplexCurve keptOutline, keptInner;
        PlanCurvesOf(*object, &keptOutline, keptInner);
        EXPECT_EQ(Bits(keptOutline), Bits(outline)) << "the kept outline, question " << question;
        EXPECT_EQ(Bits(keptInner), Bits(inner)) << "the kept inner lines, question " << question;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KeptShapeToleranceTest,
                         testing::Values(ToleranceRow{"tee-round-socket-tilted", 1.0},
                                         ToleranceRow{"tee-round-normal-tilted", 1.0}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.name) + "_" + std::to_string(info.index);
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

/// The alerts given since the last call.
int AlertsGiven() {
    const std::vector<TranscriptEntry> given = TakeTranscript();
    return static_cast<int>(std::ranges::count(given, TranscriptEntry::kAlert, &TranscriptEntry::kind));
}

TEST_F(KeptShape, AnswersWhoseMakingAlertsAreMadeAgainAtEveryQuestion) {
    // A duct without a normal alerts the user each time its outline is worked out, and has no polyline.
    Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
      "Start": [0, 0, 3000], "End": [4000, 0, 3000], "R2": 500, "R3": 250}})");
    const auto duct = Open<TDbInterfacesObj>("d");
    // Each question, and the alerts that it gives: one for each making of the outline, none for lines that do not
    // need the normal.
    const struct {
        const char* what;
        int alerts;
        std::function<void()> ask;
    } questions[] = {
        {"polyline", 1,
         [&] {
             PolyCurveWithExtents fresh;
             EXPECT_FALSE(PolyCurveOf(*duct, fresh).polyline);
         }},
        {"plan", 1,
         [&] {
             TComplexCurve outline, inner;
             PlanCurvesOf(*duct, &outline, inner);
         }},
        {"plan without its outline", 0,
         [&] {
             TComplexCurve inner;
             PlanCurvesOf(*duct, nullptr, inner);
         }},
        {"inner lines", 0,
         [&] {
             TComplexCurve inner;
             InnerLinesOf(*duct, inner);
         }},
    };
    for (const auto& [what, alerts, ask] : questions) {
        AlertsGiven();
        ask();
        EXPECT_EQ(AlertsGiven(), alerts) << what << ", alone";
        const KeepShapes keep;
        for (int question = 0; question < 2; ++question) {
            ask();
            EXPECT_EQ(AlertsGiven(), alerts) << what << ", question " << question;
        }
    }
}

/// The layer of the duct's line across its end at y, and of its side at x = 5800, among its plan's lines.
std::pair<std::uint64_t, std::uint64_t> EndAndSideLayers(const Plan& plan, double y) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    std::optional<std::uint64_t> end;
    std::optional<std::uint64_t> side;
    for (const Chain* chain : {&plan.outline, &plan.inner}) {
        for (const auto& e : *chain) {
            if (e[1] == bits(y) && e[4] == bits(y)) end = e[12];
            if (e[0] == bits(5800.0) && e[3] == bits(5800.0)) side = e[12];
        }
    }
    EXPECT_TRUE(end && side);
    return {end.value_or(0), side.value_or(0)};
}

/// A side grille whose port lies R3 = 50 along its normal from (6000, -6300), at (6000, -6250), where the duct d
/// starts. The duct draws a joined end on its layer "ends", a free one as its sides.
constexpr const char* kDuctAtAGrille = R"({"do": "block", "name": "grille-side", "entities": [
      {"type": "polyline", "points": [[0, -0.5, 0], [1, -0.5, 0], [1, 0.5, 0], [0, 0.5, 0]], "closed": true},
      {"type": "line", "points": [[0, 0, 0], [1, 0, 0]]}]}
    {"do": "add", "as": "d", "class": "TDbHvacDuct", "layer": "duct", "map": {"Id0": {"layer": "ends"},
     "FitSrv": "HvacFit", "Runtime": 1, "Start": [6000, -6250, 3000], "End": [6000, -4250, 3000], "Normal": [0, 0, 1],
     "R2": 400.0, "R3": 200.0}}
    {"do": "add", "as": "o", "class": "TDbHvacEquipment", "layer": "equipment",
     "map": {"FitSrv": "HvacFit", "Runtime": 11, "Pt0": [6000, -6300, 3000], "Vt5": [0, 0, 1], "Normal": [0, 1, 0],
             "Vt7": [1, 1, 1], "R28": 200.0, "R2": 400.0, "R3": 50.0, "I0": 0, "I11": 0, "R27": 250.0,
             "HVAC_ENTVER": "8.5", "Id3": {"block": "grille-side"}, "Id4": {"block": "grille-side"}}})";

TEST_F(KeptShape, FollowsANeighbourWhosePortMovesAsItIsFirstDrawn) {
    Do(kDuctAtAGrille);
    const KeepShapes keep;
    const auto duct = Open<TDbInterfacesObj>("d");
    // Asked twice: the first answer notes in the map whether each end is joined, so that the second is made afresh.
    Kept(*duct);
    std::optional<KeptAnswersOf::Notes> notes;
    Plan settled;
    {
        const KeptAnswersOf noting(*duct);
        settled = Kept(*duct);
        notes = noting.Taken();
    }
    const auto [joinedEnd, side] = EndAndSideLayers(settled, -6250);
    EXPECT_NE(joinedEnd, side) << "drawn joined";
    EXPECT_EQ(duct->GetSpecialtyDataReadOnly()->Get(L"I17", -1), 1);
    ASSERT_TRUE(notes);
    const auto madeOfThem = std::make_shared<const int>(0);
    HoldWithPlan(*duct, *notes, HeldKind::kCoverParty, madeOfThem);
    EXPECT_EQ(Held(*duct), Holding(madeOfThem, true));

    // As an outlet of an older drawing takes its thickness from its block's scale when it is first drawn, written
    // while it is open for read: R3 = R28 * 1 / 1 = 200, and its port moves to (6000, -6100), away from the duct.
    Open<TDbInterfacesObj>("o")->GetSpecialtyData()->SetAt(L"R3", 200.0);
    EXPECT_EQ(Held(*duct), Holding(madeOfThem, false)) << "made of the plan that saw the port before";
    const Plan kept = Kept(*duct);
    EXPECT_EQ(duct->GetSpecialtyDataReadOnly()->Get(L"I17", -1), 0) << "the start is free";
    const auto [freeEnd, freeSide] = EndAndSideLayers(kept, -6250);
    EXPECT_EQ(freeEnd, freeSide) << "drawn free";
    EXPECT_EQ(kept, Fresh(*duct));
}

// Something held with a plan serves only while the plan kept for the object is the one that it was made of, and so is
// the polyline. Each case but the first breaks one of the two alone.
TEST_F(KeptShape, WhatIsHeldWithAPlanServesOnlyWhileItsPlanAndItsPolylineAreTheKeptOnes) {
    Do(kDuctAtAGrille);
    {
        // The first answer notes in the map whether each end is joined, which no noting may see.
        const KeepShapes keep;
        Kept(*Open<TDbInterfacesObj>("d"));
    }
    const auto plan = [](const TDbInterfacesObj& duct) {
        TComplexCurve outline, inner;
        PlanCurvesOf(duct, &outline, inner);
    };
    const auto innerLines = [](const TDbInterfacesObj& duct) {
        TComplexCurve inner;
        InnerLinesOf(duct, inner);
    };
    const auto polyline = [](const TDbInterfacesObj& duct) {
        PolyCurveWithExtents fresh;
        PolyCurveOf(duct, fresh);
    };
    const auto writeNeighbour = [this](const TDbInterfacesObj&) {
        // A key that the grille does not read: nothing moves, but the duct's surroundings are written.
        Open<TDbInterfacesObj>("o")->GetSpecialtyData()->SetAt(L"Unread", 1.0);
    };
    using Step = std::function<void(const TDbInterfacesObj&)>;
    const struct {
        const char* what;
        /// Asked while the notes are taken, then after the thing is held.
        std::vector<Step> noted;
        std::vector<Step> after;
        bool serves;
    } cases[] = {
        {"nothing changed", {plan, polyline}, {plan, polyline}, true},
        // The plan kept without its outline is made again when the outline is asked for.
        {"the plan made again", {innerLines, polyline}, {plan}, false},
        // The neighbour's write lets the polyline go, whose surroundings it changes; the plan is made after it.
        {"the polyline no longer the kept one", {polyline, writeNeighbour, plan}, {}, false},
    };
    for (const auto& [what, noted, after, serves] : cases) {
        const KeepShapes keep;
        const auto duct = Open<TDbInterfacesObj>("d");
        std::optional<KeptAnswersOf::Notes> notes;
        {
            const KeptAnswersOf noting(*duct);
            for (const Step& step : noted) step(*duct);
            notes = noting.Taken();
        }
        ASSERT_TRUE(notes) << what;
        const auto madeOfThem = std::make_shared<const int>(0);
        HoldWithPlan(*duct, *notes, HeldKind::kCoverParty, madeOfThem);
        for (const Step& step : after) step(*duct);
        EXPECT_EQ(Held(*duct), Holding(madeOfThem, serves)) << what;
    }
}

// The faces of a kept polyline's area are given only while that polyline is the one that the duct would be answered:
// not after a polyline that could not be kept, of the duct open for write with its width written, nor after a write of
// its width once the kept polyline is answered. Both times the duct's own faces are given. The write widens the faces,
// so that those of the area kept before would be told apart.
TEST_F(KeptShape, FacesComeFromAKeptAreaOnlyWhileItsPolylineWouldBeAnswered) {
    using Step = std::function<void(TDbInterfacesObj & duct)>;
    const Step polyline = [](TDbInterfacesObj& duct) {
        PolyCurveWithExtents fresh;
        PolyCurveOf(duct, fresh);
    };
    const Step writeWidth = [](TDbInterfacesObj& duct) { duct.GetSpecialtyData()->SetAt(L"R2", 800.0); };
    const struct {
        const char* what;
        AcDb::OpenMode mode;
        /// Asked under a noting of the duct's answers, before its faces.
        std::vector<Step> steps;
    } cases[] = {
        {"a polyline not kept, of the duct open for write", AcDb::kForWrite, {writeWidth, polyline}},
        {"a write of the map after the kept polyline", AcDb::kForRead, {polyline, writeWidth}},
    };
    for (const auto& [what, mode, steps] : cases) {
        SCOPED_TRACE(what);
        Restart();
        AddFromCatalogue("duct", "duct-rect");
        const KeepShapes keep;
        const Faces before = Kept(*Open<TDbInterfacesObj>("duct-rect")).faces;
        const auto duct = Open<TDbInterfacesObj>("duct-rect", mode);
        std::vector<Quad> faces;
        int answer = 0;
        {
            const KeptAnswersOf noting(*duct);
            for (const Step& step : steps) step(*duct);
            answer = PolyCurveQuadsOf(*duct, faces);
        }
        std::vector<Quad> own;
        const int ownAnswer = duct->MakePolyCurveQuads(own);
        ASSERT_NE(Bits(own, ownAnswer), before) << "the write moves the faces";
        EXPECT_EQ(Bits(faces, answer), Bits(own, ownAnswer));
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KeptShapeTest, testing::ValuesIn(Rows()), [](const auto& info) {
    std::string name = std::string(info.param.what) + "_" + info.param.name;
    for (char& c : name) {
        if (c == ' ' || c == '-') c = '_';
    }
    return name;
});

/// How often `CountedMeasure` measured, and what it answers: the block's handle, so that each block answers its own.
int g_measured = 0;
bool g_measureAlerts = false;

double CountedMeasure(AcDbObjectId block) {
    ++g_measured;
    if (g_measureAlerts) acedAlert(L"measured");
    return static_cast<double>(block.handle());
}

double OtherMeasure(AcDbObjectId block) {
    ++g_measured;
    return -static_cast<double>(block.handle());
}

// A block is measured once a pass for each measure, and again wherever the answer kept could differ from a fresh one:
// outside a pass, under another tolerance, or where measuring told the user something.
TEST_F(KeptShape, ABlocksMeasureIsTakenOnceAPassAndAgainWhereItCouldAnswerOtherwise) {
    Do(R"({"do": "block", "name": "a", "entities": [{"type": "line", "points": [[0, 0, 0], [1, 0, 0]]}]}
          {"do": "block", "name": "b", "entities": [{"type": "line", "points": [[0, 0, 0], [2, 0, 0]]}]}
          {"do": "block", "name": "c", "entities": [{"type": "line", "points": [[0, 0, 0], [3, 0, 0]]}]})");
    const AcDbObjectId a = acdbCurDwg()->findBlock(L"a");
    const AcDbObjectId b = acdbCurDwg()->findBlock(L"b");
    const AcDbObjectId c = acdbCurDwg()->findBlock(L"c");
    ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
    const auto measures = [&](AcDbObjectId block, double (*measure)(AcDbObjectId)) {
        const int before = g_measured;
        const double value = KeptBlockMeasure(block, measure);
        EXPECT_EQ(value, measure(block)) << "as measured afresh";
        return g_measured - before - 1;
    };

    EXPECT_EQ(measures(a, CountedMeasure), 1) << "outside a pass";
    EXPECT_EQ(measures(a, CountedMeasure), 1) << "outside a pass, again";
    const KeepShapes keep;
    EXPECT_EQ(measures(a, CountedMeasure), 1) << "first in the pass";
    EXPECT_EQ(measures(a, CountedMeasure), 0) << "kept";
    EXPECT_EQ(measures(b, CountedMeasure), 1) << "another block";
    EXPECT_EQ(measures(a, OtherMeasure), 1) << "another measure";
    EXPECT_EQ(measures(a, CountedMeasure), 0) << "kept beside the other measure";
    {
        const TTempGeTol tolerance(1e-9);
        EXPECT_EQ(measures(a, CountedMeasure), 1) << "under another tolerance";
    }
    EXPECT_EQ(measures(a, CountedMeasure), 1) << "under the first tolerance again";
    EXPECT_EQ(measures(b, CountedMeasure), 0) << "the other block still kept";
    g_measureAlerts = true;
    AlertsGiven();
    EXPECT_EQ(measures(c, CountedMeasure), 1) << "alerting";
    EXPECT_EQ(measures(c, CountedMeasure), 1) << "alerting, again";
    // Each question alerts twice: once kept or made, once measured afresh beside it.
    EXPECT_EQ(AlertsGiven(), 4) << "every measure that alerted told it";
    g_measureAlerts = false;
}

// A valve's length is its "R28" times its plan block's width, and a block that cannot be measured, such as one met
// again inside its own measure, is 500 wide. The fixture's block "self" holds a line across x -1200 to 1200 and a valve
// at x 5000 whose plan block is "self"; block "a" a line across -900 to 900 and a valve at 4000 on "b"; block "b" a
// line across -1500 to 1500 and a valve at 3000 on "a". Model space holds a valve on each block, at x 0. Every valve
// has "R28" 0.6 and its ports at its ends along x. So, measured at the top: "self" reaches to 5000 + 0.6 * 500 / 2,
// 6350 wide; "a" to 4000 + 0.6 * (1500 + 3000 + 150) / 2, the width of "b" measured inside "a", 6295 wide; "b" likewise
// to 3000 + 0.6 * (900 + 4000 + 150) / 2, 6015 wide. Opening the file and editing the valves in "self" and "a" to
// "R28" 0.7 run the cover pass over them; each valve then answers as outside a pass, also when asked again in one.
TEST_F(KeptShape, AValveInsideTheBlockThatItsPlanMeasuresAnswersAsOutsideAPass) {
    struct Valve {
        const char* handle;
        double x;
        /// Its half length: 0.6 or 0.7 times its plan block's width, halved; opened, then edited.
        double opened, edited;
    };
    const std::array<Valve, 6> valves = {{
        {"#15", 0, 1905, 1912.5},         // on "self": 6350 * 0.3; edited, 6375 * 0.3
        {"#18", 5000, 1905, 2231.25},     // inside "self": 6350 * 0.3; edited, 6375 * 0.35
        {"#16", 0, 1888.5, 1958.25},      // on "a": 6295 * 0.3; edited, (900 + 4000 + 0.7 * 4650 / 2) * 0.3
        {"#1A", 3000, 1888.5, 1958.25},   // inside "b", on "a"
        {"#17", 0, 1804.5, 1806.75},      // on "b": 6015 * 0.3; edited, (1500 + 3000 + 0.6 * 5075 / 2) * 0.3
        {"#19", 4000, 1804.5, 2107.875},  // inside "a", on "b"; edited, 6022.5 * 0.35
    }};
    const auto expectPorts = [&](bool edited, const char* when) {
        for (const Valve& valve : valves) {
            const double half = edited ? valve.edited : valve.opened;
            const std::vector<Port> ports = Ports(valve.handle);
            ASSERT_EQ(ports.size(), 2U) << valve.handle << " " << when;
            EXPECT_EQ(ports[0].at.x, valve.x - half) << valve.handle << " " << when;
            EXPECT_EQ(ports[1].at.x, valve.x + half) << valve.handle << " " << when;
        }
    };
    // Asked twice in a pass, so that a measure kept from the first question answers the second. Then, in another pass,
    // asked after each block has been measured as a gallery measures its sub-blocks or a frame its source block, by
    // adding the block's extents without asking for a kept measure: the valves inside are measured meanwhile, and what
    // they are answered there is cut short. The blocks are as wide as worked out above, or edited: "self" to
    // 5000 + 0.7 * 500 / 2, 6375 wide; "a" 900 + 4000 + 0.7 * 4650 / 2, 6527.5; "b" 1500 + 3000 + 0.6 * 5075 / 2,
    // 6022.5.
    const auto expectInAndOutOfAPass = [&](bool edited, const char* when) {
        expectPorts(edited, when);
        {
            const KeepShapes keep;
            expectPorts(edited, when);
            expectPorts(edited, when);
        }
        struct Block {
            const wchar_t* name;
            double opened, edited;
        };
        const std::array<Block, 3> blocks = {{{L"self", 6350, 6375}, {L"a", 6295, 6527.5}, {L"b", 6015, 6022.5}}};
        const KeepShapes keep;
        for (const Block& block : blocks) {
            const TAcDbObjectPtr<AcDbBlockTableRecord> record(acdbCurDwg()->findBlock(block.name));
            ASSERT_TRUE(record) << when;
            AcDbExtents extents;
            ASSERT_EQ(extents.addBlockExt(record.get()), Acad::eOk) << when;
            EXPECT_DOUBLE_EQ(extents.maxPoint().x - extents.minPoint().x, edited ? block.edited : block.opened)
                << std::string(block.name, block.name + std::wcslen(block.name)) << " " << when;
        }
        expectPorts(edited, when);
    };

    Do(R"({"do": "open", "path": "tests/fixtures/valves_on_their_own_blocks.dxf"})");
    expectInAndOutOfAPass(false, "opened");
    Do(R"({"do": "put", "of": "#18", "map": {"R28": 0.7}}
          {"do": "put", "of": "#19", "map": {"R28": 0.7}})");
    expectInAndOutOfAPass(true, "edited");
    SaveAndOpen("drw");
    expectInAndOutOfAPass(true, "saved and opened");
}

// The same blocks, with "b" holding a reference to "a" and model space one more (#2B). Measuring or drawing #2B walks
// "a" and, through the valve on "b" inside it, "b", which meets "a" again and leaves it out: the valve on "b" is
// answered there by a measure of "b" cut short, which must not be kept for the rest of the pass. With the reference,
// "b" reaches from -1500 to 20000 + 4150, where "a" ends: 25650 wide, so that its valve #17, at R28 0.6, reaches
// 0.6 * 25650 / 2 = 7695 to each side of its middle, at x 0 (cut short, "b" is 6015 wide and the valve 1804.5).
TEST_F(KeptShape, AValveMeasuredInsideAWalkedReferenceAnswersAsOutsideAPass) {
    Do(R"({"do": "open", "path": "tests/fixtures/valves_in_a_walked_reference.dxf"})");
    CheckRecordAfterSteps(false);
    const std::vector<Port> outside = Ports("#17");
    ASSERT_EQ(outside.size(), 2U);
    EXPECT_DOUBLE_EQ(outside[0].at.x, -7695);
    EXPECT_DOUBLE_EQ(outside[1].at.x, 7695);
    for (const char* ask : {"geomExtents", "draw2d"}) {
        const KeepShapes keep;
        Do(R"({"do": "ask", "of": "#2B", "what": "$1"})", ask);
        const std::vector<Port> inside = Ports("#17");
        ASSERT_EQ(inside.size(), 2U) << ask;
        EXPECT_EQ(inside[0].at, outside[0].at) << ask;
        EXPECT_EQ(inside[1].at, outside[1].at) << ask;
    }
}

// A valve is as long as its plan block is wide, so an edit of a valve inside a block moves the ports of the valves on
// that block, and on any block that holds it, and the record follows them; the record is compared with the ports after
// every step. To the fixture above (model space's valves at y 0, 5000 and 10000) a block "c" is added that holds a line
// across x -3000 to -2000 and a reference to "self" at its origin, with a valve on "c" at y 15000, "R28" 0.6. The
// reference walks "self" without measuring it, so that the valve #18 inside it measures "self" at its full 6350: #18
// reaches to 5000 + 0.6 * 6350 / 2 = 6905, and "c" is 9905 wide. Typed in the palette as 0.7 * 500:
// - #18 to "R28" 0.7: "self" becomes 6375 wide (above), and "c" reaches to 5000 + 0.7 * 6375 / 2 = 7231.25, 10231.25
//   wide. So the valves on "self" and on "c" move; those on "a" and "b" stay.
// - then the valve #1A inside "b", on "a", to "R28" 0.7: "b" measures "a" inside itself at 5050 wide (above), and so
//   reaches to 3000 + 0.7 * 5050 / 2 = 4767.5, 6267.5 wide. "a", which holds a valve on "b", measures "b" inside itself
//   with #1A on "a" cut short to 0.7 * 500, so to 3000 + 175 = 3175, 4675 wide; #19 then reaches to
//   4000 + 0.6 * 4675 / 2 = 5402.5 and "a" is 6302.5 wide. So the valves on "b" and on "a" move.
// Each valve's half length is 0.3 times the width of its block. Two ducts meet the valve on "self" at its ends as
// opened, x -1905 and 1905; nothing moves them, so its ends take their joints along, held apart.
TEST_F(KeptShape, TheRecordFollowsTheValvesOnABlockThatAnEditInsideItChanges) {
    struct Valve {
        const char* name;
        double y;
        /// Its half length when opened, after the edit of #18, and after that of #1A.
        std::array<double, 3> half;
    };
    const std::array<Valve, 4> valves = {{
        {"#15", 0, {1905, 1912.5, 1912.5}},            // on "self": 6350, 6375
        {"#16", 5000, {1888.5, 1888.5, 1890.75}},      // on "a": 6295, 6302.5
        {"#17", 10000, {1804.5, 1804.5, 1880.25}},     // on "b": 6015, 6267.5
        {"onC", 15000, {2971.5, 3069.375, 3069.375}},  // on "c": 9905, 10231.25
    }};
    const auto expectPorts = [&](int edits, const char* when) {
        for (const Valve& valve : valves) {
            const double half = valve.half[edits];
            const std::vector<Port> ports = Ports(valve.name);
            ASSERT_EQ(ports.size(), 2U) << valve.name << " " << when;
            TInterfaces recorded;
            ASSERT_TRUE(GetInterfacePtr()->Find(Id(valve.name), recorded)) << valve.name << " " << when;
            ASSERT_EQ(recorded.length(), 2) << valve.name << " " << when;
            for (int end = 0; end < 2; ++end) {
                const AcGePoint3d at((end == 0 ? -1 : 1) * half, valve.y, 3000);
                EXPECT_DOUBLE_EQ(ports[end].at.x, at.x) << valve.name << " " << when;
                EXPECT_EQ(recorded[end].GetPosition().x, ports[end].at.x) << valve.name << " recorded, " << when;
                EXPECT_EQ(recorded[end].GetPosition().y, at.y) << valve.name << " recorded, " << when;
            }
        }
        EXPECT_EQ(Joined("#15"), (std::vector<std::string>{"left", "right"})) << when;
        EXPECT_EQ(Ends("left")[1], AcGePoint3d(-1905, 0, 3000)) << when;
        EXPECT_EQ(Ends("right")[0], AcGePoint3d(1905, 0, 3000)) << when;
    };

    Do(R"({"do": "open", "path": "tests/fixtures/valves_on_their_own_blocks.dxf"}
          {"do": "block", "name": "c", "entities": [{"type": "line", "points": [[-3000, 0, 0], [-2000, 0, 0]]},
                                                    {"type": "insert", "block": "self", "at": [0, 0, 0]}]}
          {"do": "add", "as": "onC", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 6,
             "Pt0": [0, 15000, 3000], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 0.6, "R2": 0.5, "R3": 250,
             "Id3": {"block": "c"}}}
          {"do": "add", "as": "left", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [-5000, 0, 3000], "End": [-1905, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
          {"do": "add", "as": "right", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [1905, 0, 3000], "End": [5000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}})");
    expectPorts(0, "opened");
    Do(R"({"do": "palette", "of": "#18", "key": "R28", "value": 350})");
    expectPorts(1, "#18 edited");
    Do(R"({"do": "palette", "of": "#1A", "key": "R28", "value": 350})");
    expectPorts(2, "#1A edited");
    Do(R"({"do": "undo"})");
    expectPorts(1, "#1A's edit undone");
    Do(R"({"do": "undo"})");
    expectPorts(0, "both undone");
    Do(R"({"do": "redo"})");
    expectPorts(1, "#18's edit redone");
    Do(R"({"do": "redo"})");
    expectPorts(2, "both redone");
    for (const char* format : {"drw", "dxf"}) {
        SaveAndOpen(format);
        expectPorts(2, format);
    }
}

// An edit inside "self" that moves a port of the valve on it onto another duct's end: #15, opened 6350 wide at "R28"
// 0.6, has its ends at x ±1905, where "left" and "right" meet it. With #18 at 0.7 "self" is 6375 wide and #15 reaches
// to ±1912.5: its start takes its joint with "left" along, held apart, and its end leaves "right", whose start stays at
// 1905, for "d2", which starts at 1912.5. The record keeps #15's entries at its head, where the fixture entered them,
// and undo gives back the whole record in its order, so that a save after undo is the save before the edit.
TEST_F(KeptShape, UndoGivesBackTheRecordInItsOrderWhereTheValveOnAChangedBlockMeetsANewPartner) {
    const auto entry = [](const char* owner, double x, double y, const char* joined) {
        return Fill("$1 ($2, $3, 3000) $4", owner, x, y, joined);
    };
    const auto record = [&] {
        std::vector<std::string> entries;
        for (const JsonView& item : Ask("", "record").Items()) {
            const AcGePoint3d at = item["at"].Point();
            EXPECT_EQ(at.z, 3000);
            entries.push_back(entry(item["owner"].Text().c_str(), at.x, at.y,
                                    item["joined"].IsNull() ? "free" : item["joined"].Text().c_str()));
        }
        return entries;
    };
    // #16 on "a" and #17 on "b" keep their halves of 0.3 * 6295 and 0.3 * 6015.
    const std::vector<std::string> others = {
        entry("#16", -1888.5, 5000, "free"), entry("#16", 1888.5, 5000, "free"), entry("#17", -1804.5, 10000, "free"),
        entry("#17", 1804.5, 10000, "free"), entry("left", -5000, 0, "free"),    entry("left", -1905, 0, "#15"),
    };
    const auto withOthers = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), others.begin(), others.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<std::string> opened = withOthers({entry("#15", -1905, 0, "left"), entry("#15", 1905, 0, "right")},
                                                       {entry("right", 1905, 0, "#15"), entry("right", 1910, 0, "free"),
                                                        entry("d2", 1912.5, 0, "free"), entry("d2", 5000, 0, "free")});
    const std::vector<std::string> edited =
        withOthers({entry("#15", -1912.5, 0, "left"), entry("#15", 1912.5, 0, "d2")},
                   {entry("right", 1905, 0, "free"), entry("right", 1910, 0, "free"), entry("d2", 1912.5, 0, "#15"),
                    entry("d2", 5000, 0, "free")});

    Do(R"({"do": "open", "path": "tests/fixtures/valves_on_their_own_blocks.dxf"}
          {"do": "add", "as": "left", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [-5000, 0, 3000], "End": [-1905, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
          {"do": "add", "as": "right", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [1905, 0, 3000], "End": [1910, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
          {"do": "add", "as": "d2", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
             "Start": [1912.5, 0, 3000], "End": [5000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}})");
    EXPECT_EQ(record(), opened);
    const std::string before = TempPath("before.drw");
    const std::string undone = TempPath("undone.drw");
    Do(R"({"do": "save", "path": "$1"})", before);
    Do(R"({"do": "palette", "of": "#18", "key": "R28", "value": 350})");
    EXPECT_EQ(record(), edited);
    Do(R"({"do": "undo"} {"do": "save", "path": "$1"})", undone);
    EXPECT_EQ(record(), opened);
    EXPECT_TRUE(FileBytes(undone) == FileBytes(before)) << "a save after undo differs from one before the edit";
    Do(R"({"do": "redo"})");
    EXPECT_EQ(record(), edited);
}

}  // namespace
