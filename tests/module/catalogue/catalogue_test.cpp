// The tests that every object of every catalogue must pass, each object alone in a drawing. A family gets them by
// adding its catalogue. They are named CATALOGUE.TEST/OBJECT:
//
//     module_catalogue_tests --gtest_filter='duct.*'
//     module_catalogue_tests --gtest_filter='*.Mirror/*'
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>

#include "cad/geometry/angles.h"
#include "cad/geometry/plane.h"
#include "connection/interfaces_obj.h"
#include "core/curve_chain.h"
#include "core/keys.h"
#include "entity/implemented_entity.h"
#include "kernel/draw_stream.h"
#include "module/catalogue/exceptions.h"
#include "module/catalogue/figure.h"
#include "module/catalogue/hostile_keys.h"
#include "support/catalogue.h"
#include "support/console_test.h"
#include "system/utf8.h"

namespace {

/// Far enough to show a result that depends on the origin. Level, because a move in plan keeps an object's height.
constexpr AcGeVector3d kFarAway(-2.5e6, 1.7e6, 0);
constexpr AcGePoint3d kPivot(1234, -567, 890);
/// How far aside of a port a run starts that is then dragged onto it: clear of the object.
constexpr double kDragDistance = 5000;

/// What can be seen of an object.
struct Appearance {
    Figure plan;
    Figure body;
    std::multiset<std::string> pens;  ///< The layer, colour and linetype of each primitive in plan.
    std::vector<ConsoleTest::Port> ports;

    Appearance Transformed(const AcGeMatrix3d& matrix) const {
        Appearance image{plan.Transformed(matrix), body.Transformed(matrix), pens, ports};
        for (ConsoleTest::Port& port : image.ports) {
            port.at = matrix * port.at;
            port.out = matrix * port.out;
        }
        return image;
    }
};

cadhost::Entities Drawn(const AcDbEntity& entity, bool inPlan) {
    QXGiExplodeDraw stream;
    const TEntityBase& base = *TEntityBase::From(&entity);
    inPlan ? base.ExplodeOrDraw2d(stream) : base.ExplodeOrDraw3d(stream);
    return cadhost::WithoutBlocks(stream.Take(), inPlan ? AcGeVector3d::kZAxis : AcGeVector3d::kXAxis);
}

std::string PortText(const ConsoleTest::Port& port) {
    return PointText(port.at) + " facing " + PointText(port.out.normal()) + Fill(", $1 by $2", port.width, port.height);
}

std::string PortDifference(const std::vector<ConsoleTest::Port>& actual,
                           const std::vector<ConsoleTest::Port>& expected) {
    if (actual.size() != expected.size()) return "has " + std::to_string(actual.size()) + " ports";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const ConsoleTest::Port& a = actual[i];
        const ConsoleTest::Port& b = expected[i];
        const double miss = a.at.distanceTo(b.at) + (a.out.normal() - b.out.normal()).length() +
                            std::abs(a.width - b.width) + std::abs(a.height - b.height);
        if (!(miss <= kNear)) return "port " + std::to_string(i) + " is " + PortText(a) + "\n  and not " + PortText(b);
    }
    return "";
}

/// A chain as two drawings built alike draw it: each element's points and width to the bit, its other fields as they
/// are, and its layer and linetype by handle, since ids differ from drawing to drawing.
using DrawnChain = std::vector<std::array<std::uint64_t, 15>>;

DrawnChain Drawn(const TComplexCurve& chain) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    DrawnChain drawn;
    for (const TDb::TCurveElement& e : chain) {
        drawn.push_back({bits(e.start.x), bits(e.start.y), bits(e.start.z), bits(e.second.x), bits(e.second.y),
                         bits(e.second.z), bits(e.end.x), bits(e.end.y), bits(e.end.z), e.covered,
                         static_cast<std::uint32_t>(e.marker), bits(e.width), e.layer.handle(), e.linetype.handle(),
                         e.color});
    }
    return drawn;
}

/// Where two chains differ in any field of any element.
std::string ChainDifference(const DrawnChain& actual, const DrawnChain& expected) {
    if (actual.size() != expected.size()) {
        return "has " + std::to_string(actual.size()) + " elements, not " + std::to_string(expected.size());
    }
    const auto [a, b] = std::ranges::mismatch(actual, expected);
    return a == actual.end() ? "" : "element " + std::to_string(a - actual.begin()) + " differs";
}

std::string PenDifference(const std::multiset<std::string>& actual, const std::multiset<std::string>& expected) {
    for (const auto* pens : {&actual, &expected}) {
        for (const std::string& pen : *pens) {
            if (actual.count(pen) == expected.count(pen)) continue;
            return std::to_string(actual.count(pen)) + " primitives, not " + std::to_string(expected.count(pen)) +
                   ", have " + pen;
        }
    }
    return "";
}

class ObjectTest : public ConsoleTest {
public:
    struct Kind {
        const char* name;
        void (ObjectTest::*run)();
    };

    ObjectTest(std::string catalogue, std::string object, Kind kind)
        : catalogue_(std::move(catalogue)), object_(std::move(object)), kind_(kind) {}

    void TestBody() override {
        AddFromCatalogue(catalogue_, object_);
        (this->*kind_.run)();
    }

    void Draws() {
        const Appearance first = Look();
        const JsonView map = StoredMap();
        ASSERT_TRUE(first.plan.IsFinite() && first.body.IsFinite()) << object_ << " draws a number that is not finite";
        Expect("plan", first.plan.IsEmpty() ? "draws nothing" : "");
        Expect("body", first.body.IsEmpty() ? "draws nothing" : "");
        kind_.name = "Redraw";
        ExpectUnchanged(first, map);
    }

    void Move() {
        ExpectCarried(Fill(R"({"do": "move", "of": "*", "by": $1})", kFarAway), AcGeMatrix3d::translation(kFarAway),
                      Likeness::kExact);
    }

    void Turn() { ExpectTurned(137, AcGeVector3d::kZAxis); }
    void Tilt() { ExpectTurned(53, {2, -3, 1}); }

    void Mirror() {
        const AcGeVector3d normal(5, 2, 0);
        ExpectCarried(Fill(R"({"do": "mirror", "of": "*", "about": $1, "normal": $2})", kPivot, normal),
                      AcGeMatrix3d::mirroring(AcGePlane(kPivot, normal)), Likeness::kTurned);
    }

    void Join() {
        const std::vector<Port> ports = Look().ports;
        for (int i = 0; i < std::ssize(ports); ++i) {
            if (!ports[i].joined.empty() || IsExempt(std::to_string(i))) continue;
            const std::string run = "run at port " + std::to_string(i);
            Do(MatchingRun(run, ports[i]));
            Expect(std::to_string(i), Joined(run)[0] != object_   ? "a run does not join " + PortText(ports[i])
                                      : Joined(object_)[i] != run ? "the port does not name the run that joined it"
                                                                  : "");
        }
    }

    /// A run dragged onto a port by its move grip is joined while it is still open for the drag. Its grip moves it
    /// across itself and in plan only, so only a level run that lies flat is dragged.
    void Drag() {
        const std::vector<Port> ports = Look().ports;
        for (int i = 0; i < std::ssize(ports); ++i) {
            const bool liesFlat = ports[i].out.isPerpendicularTo(AcGeVector3d::kZAxis) &&
                                  RunNormal(ports[i]).isParallelTo(AcGeVector3d::kZAxis);
            if (!ports[i].joined.empty() || !liesFlat || IsExempt(std::to_string(i))) continue;
            const std::string run = "run dragged to port " + std::to_string(i);
            const AcGeVector3d aside = AcGeVector3d::kZAxis.crossProduct(ports[i].out).normal() * kDragDistance;
            Do(MatchingRun(run, ports[i], aside));
            const std::vector<JsonView> grips = Ask(run, "grips").Items();
            const auto move = std::ranges::find_if(
                grips, [](const JsonView& grip) { return grip["position"].Int() == TDb::kMoveGrip; });
            ASSERT_NE(move, grips.end()) << run << " has no move grip";
            ConsoleTest::Drag(run, static_cast<int>(move - grips.begin()), -aside);
            Expect(std::to_string(i), Joined(run)[0] != object_   ? "a dragged run does not join " + PortText(ports[i])
                                      : Joined(object_)[i] != run ? "the port does not name the run dragged onto it"
                                                                  : "");
        }
    }

    void Drw() { ExpectSurvives("drw"); }
    void Dxf() { ExpectSurvives("dxf"); }

    void Copy() {
        // A first transform may complete the map, and that is no fault of copying.
        Do(R"({"do": "move", "of": "*", "by": $1} {"do": "move", "of": "*", "by": $2})", kFarAway, -kFarAway);
        const Appearance before = Look();
        const JsonView map = StoredMap();
        std::string names;
        std::string handles;
        for (const JsonView& object : Ask("", "objects").Items()) {
            const char* comma = names.empty() ? "" : ", ";
            names += comma + object["id"].Dump();
            handles += comma + ToUtf8(Format(L"\"#%I64X\"", Id(object["id"].Text()).handle()));
        }
        // The copies take over the names, and then the places, of their originals.
        Do(R"({"do": "copy", "of": [$1], "as": [$1], "by": $3} {"do": "erase", "of": [$2]}
              {"do": "move", "of": "*", "by": $4})",
           names, handles, kFarAway, -kFarAway);
        ExpectUnchanged(before, map);
    }

    void Undo() {
        const Appearance before = Look();
        const JsonView map = StoredMap();
        Do(R"({"do": "move", "of": "$1", "by": [700, 300, 0]}
              {"do": "rotate", "of": "$1", "about": [0, 0, 0], "degrees": 25}
              {"do": "erase", "of": "$1"} {"do": "undo"} {"do": "undo"} {"do": "undo"} {"do": "redo"} {"do": "undo"})",
           object_);
        ExpectUnchanged(before, map);
    }

    /// An object may have no XML at all.
    void Xml() {
        const std::string text = Ask(object_, "xml").Text();
        if (text.empty()) return;
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_string(text.c_str());
        Expect("text", !parsed                                           ? parsed.description() + (" in " + text)
                       : document.first_child() != document.last_child() ? "has several roots: " + text
                       : HasNonNumber(text)                              ? "has a number that is not finite: " + text
                                                                         : "");
    }

    void Hostile() { ExpectSurvivesHostileKeys(Id(object_), object_); }

    /// A plan asks for its outline and inner lines at once, and is given what the two questions give one after the
    /// other, appended to what the chains held. Each way asks the object as the catalogue builds it afresh, so that
    /// what a first drawing notes in its map is not there already for the next.
    void PlanCurves() {
        if (!Id(object_).objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) return;
        const auto [outline, inner] =
            AskedAfresh([](const TDbInterfacesObj& object, TComplexCurve& first, TComplexCurve& second) {
                object.MakeCurves(first);
                object.GetCurvesInSide(second);
            });
        const auto [outlineAtOnce, innerAtOnce] =
            AskedAfresh([](const TDbInterfacesObj& object, TComplexCurve& first, TComplexCurve& second) {
                object.MakePlanCurves(&first, second);
            });
        const DrawnChain innerAlone =
            AskedAfresh([](const TDbInterfacesObj& object, TComplexCurve&, TComplexCurve& second) {
                object.MakePlanCurves(nullptr, second);
            })[1];
        Expect("outline", ChainDifference(outlineAtOnce, outline));
        Expect("inner", ChainDifference(innerAtOnce, inner));
        Expect("inner alone", ChainDifference(innerAlone, inner));
    }

    /// Whether a port lies at a point is what looking it up there answers: at each port, and off it by steps on both
    /// sides of the reaches that ports are looked up within (0.001 mm, and a valve's 0.16 mm).
    void PortsAt() {
        if (!Id(object_).objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) return;
        std::vector<AcGePoint3d> points{AcGePoint3d::kOrigin};
        for (const Port& port : Ports(object_)) {
            points.push_back(port.at);
            for (const double step : {0.0009, 0.0011, 0.15, 0.17, 5.0}) {
                for (const AcGeVector3d& axis : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis}) {
                    points.insert(points.end(), {port.at + axis * step, port.at - axis * step});
                }
            }
        }
        const auto object = Open<TDbInterfacesObj>(object_);
        std::string complaint;
        for (const AcGePoint3d& point : points) {
            TInterface port;
            const bool found = object->GetInterface(point, port) != 0;
            if ((object->HasInterfaceAt(point) != 0) != found) {
                complaint += Fill("at $1 the lookup finds $2 port; ", point, found ? "a" : "no");
            }
        }
        Expect("ports at", complaint);
    }

    /// The snap markers' positions of the ports, which a fitting works out from one reading of them, are where each
    /// port answers, to the bit: free, and with a run joined at each port, where the record gives the position.
    void PortPositions() {
        if (!Id(object_).objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) return;
        ExpectPortPositions("free positions");
        const std::vector<Port> ports = Look().ports;
        for (int i = 0; i < std::ssize(ports); ++i) {
            if (ports[i].joined.empty() && !IsExempt(std::to_string(i))) {
                Do(MatchingRun("run at port " + std::to_string(i), ports[i]));
            }
        }
        ExpectPortPositions("joined positions");
    }

private:
    void ExpectPortPositions(const std::string& aspect) const {
        const auto object = Open<TDbInterfacesObj>(object_);
        const auto* implemented = dynamic_cast<const ImplementedEntity*>(object.get());
        if (!implemented) return;
        const auto bits = [](const AcGePoint3d& point) {
            return std::array{std::bit_cast<std::uint64_t>(point.x), std::bit_cast<std::uint64_t>(point.y),
                              std::bit_cast<std::uint64_t>(point.z)};
        };
        std::vector<std::array<std::uint64_t, 3>> expected;
        for (const TInterface& port : implemented->Ports()) expected.push_back(bits(port.GetPosition()));
        std::vector<std::array<std::uint64_t, 3>> actual;
        for (const AcGePoint3d& position : implemented->PortPositions()) actual.push_back(bits(position));
        Expect(aspect, actual == expected ? ""
                                          : "gives " + std::to_string(actual.size()) + " positions, not those of its " +
                                                std::to_string(expected.size()) + " ports");
    }

    bool IsExempt(const std::string& aspect) const {
        return IsExcepted(catalogue_, object_, kind_.name + ("." + aspect));
    }

    void Expect(const std::string& aspect, const std::string& complaint) const {
        if (complaint.empty() || IsExempt(aspect)) return;
        ADD_FAILURE() << catalogue_ << " | " << object_ << " | " << kind_.name << "." << aspect << " | " << complaint;
    }

    Appearance Look() {
        Appearance appearance;
        if (Id(object_).objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) appearance.ports = Ports(object_);
        const auto entity = Open<AcDbEntity>(object_);
        const cadhost::Entities plan = Drawn(*entity, true);
        appearance.plan = Figure(plan);
        appearance.body = Figure(Drawn(*entity, false));
        for (const auto& part : plan) {
            appearance.pens.insert(ToUtf8(
                Format(L"layer %s, colour %d, linetype %s", part->layer(), part->colorIndex(), part->linetype())));
        }
        return appearance;
    }

    /// Less the two keys in which the framework keeps notes of its own. Drawing caches values, so `Look` comes first.
    JsonView StoredMap() {
        std::string fields;
        for (const JsonView& field : Ask(object_, "map").Fields()) {
            const std::wstring key = FromUtf8(field.Name());
            if (key == keys::kThisId || key == keys::kFreshClone) continue;
            fields += Fill(R"($1"$2": $3)", fields.empty() ? "" : ", ", field.Name(), field);
        }
        return JsonView::Parse("{" + fields + "}");
    }

    void ExpectUnchanged(const Appearance& before, const JsonView& map, bool pensToo = true) {
        const Appearance now = Look();
        Expect("ports", PortDifference(now.ports, before.ports));
        Expect("plan", FirstDifference(now.plan, before.plan, Likeness::kExact));
        Expect("body", FirstDifference(now.body, before.body, Likeness::kExact));
        if (pensToo) Expect("pens", PenDifference(now.pens, before.pens));
        testing::StringMatchResultListener difference;
        SameJson(map).MatchAndExplain(StoredMap(), &difference);
        Expect("map", difference.str());
    }

    void ExpectSurvives(std::string_view format) {
        const Appearance before = Look();
        const JsonView map = StoredMap();
        SaveAndOpen(format);
        // DXF does not hold an object's dash and centre layers.
        ExpectUnchanged(before, map, format != "dxf");
        ExpectJointsSurvive(format, before.ports);
    }

    /// The object joined to a run at each free port survives with every joint on both sides and in the record, whether
    /// the runs come after it in the file or before it: a file without a record is joined again in the order it is
    /// read.
    void ExpectJointsSurvive(std::string_view format, const std::vector<Port>& ports) {
        std::string runs;
        for (int i = 0; i < std::ssize(ports); ++i) {
            if (ports[i].joined.empty() && !IsExcepted(catalogue_, object_, "Join." + std::to_string(i))) {
                runs += MatchingRun("run at port " + std::to_string(i), ports[i]);
            }
        }
        for (const bool runsFirst : {false, true}) {
            if (runsFirst) Restart();
            if (!runs.empty()) Do(runs);
            if (runsFirst) AddFromCatalogue(catalogue_, object_);
            const std::string saved = Joints();
            SaveAndOpen(format);
            const std::string opened = Joints();
            Expect("joints", opened == saved
                                 ? ""
                                 : std::string(runsFirst ? "with the runs first" : "with the object first") +
                                       ", the joints were\n" + saved + "and are\n" + opened);
        }
    }

    /// The partners at every object's ports, and the record's entries, which are a set and so are sorted.
    std::string Joints() {
        std::string text;
        for (const JsonView& object : Ask("", "objects").Items()) {
            const std::string name = object["id"].Text();
            if (!Id(name).objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) continue;
            text += "  " + name + ":";
            for (const std::string& partner : Joined(name)) text += " " + (partner.empty() ? "-" : partner);
            text += "\n";
        }
        std::vector<std::string> entries;
        for (const JsonView& entry : Ask("", "record").Items()) entries.push_back("  " + entry.Dump() + "\n");
        std::ranges::sort(entries);
        for (const std::string& entry : entries) text += entry;
        return text;
    }

    void ExpectCarried(const std::string& edit, const AcGeMatrix3d& matrix, Likeness likeness) {
        const Appearance expected = Look().Transformed(matrix);
        CheckRecordAfterSteps(!IsExempt("record"));
        Do(edit);
        const Appearance now = Look();
        const bool staysLevel = matrix.column(2).isCodirectionalTo(AcGeVector3d::kZAxis);
        Expect("ports", PortDifference(now.ports, expected.ports));
        if (staysLevel) Expect("plan", FirstDifference(now.plan, expected.plan, likeness));
        Expect("body", FirstDifference(now.body, expected.body, likeness));
        ASSERT_TRUE(now.plan.IsFinite()) << object_ << " draws a number that is not finite";
    }

    void ExpectTurned(double degrees, const AcGeVector3d& axis) {
        ExpectCarried(
            Fill(R"({"do": "rotate", "of": "*", "about": $1, "degrees": $2, "axis": $3})", kPivot, degrees, axis),
            AcGeMatrix3d::rotation(Radians(degrees), axis, kPivot), Likeness::kTurned);
    }

    /// The step that adds a run of the port's section from the port outwards, made while the object is there.
    std::string MatchingRun(const std::string& name, const Port& port, const AcGeVector3d& aside = {}) {
        const AcGeVector3d along = port.out.normal();
        const bool isTray = Map(object_).Get(keys::kService, L"") == L"CabFit";
        const std::string section =
            isTray ? Fill(R"("FitSrv": "CabFit", "B": $1, "H": $2)", port.width, port.height)
                   : Fill(R"("FitSrv": "HvacFit", "R2": $1, "R3": $2, "I0": $3)", port.width, port.height, port.type);
        return Fill(
            R"({"do": "add", "as": "$1", "class": "$2", "map": {"Runtime": 1, "Start": $3, "End": $4, "Normal": $5, $6}})",
            name, isTray ? "TDbECabletry" : "TDbHvacDuct", port.at + aside, port.at + aside + along * 1000,
            RunNormal(port), section);
    }

    /// The normal of a run from the port outwards: the object's, square to the run.
    AcGeVector3d RunNormal(const Port& port) {
        const AcGeVector3d along = port.out.normal();
        const AcGeVector3d up = Open<TDbInterfacesObj>(object_)->normal().orthoProject(along).normal();
        return up.isZeroLength() ? along.perpVector() : up;
    }

    /// The two chains, each begun with one element, that a way of asking for a plan gives of a fresh object.
    template <class Way>
    std::array<DrawnChain, 2> AskedAfresh(Way way) {
        Restart();
        AddFromCatalogue(catalogue_, object_);
        const TDb::TCurveElement held{.start = {1, 2, 3}, .second = {4, 5, 6}, .end = {4, 5, 6}, .marker = 7};
        TComplexCurve first, second;
        first.append(held);
        second.append(held);
        way(*Open<TDbInterfacesObj>(object_), first, second);
        return {Drawn(first), Drawn(second)};
    }

    std::string catalogue_;
    std::string object_;
    Kind kind_;
};

constexpr ObjectTest::Kind kKinds[] = {
    {"Draws", &ObjectTest::Draws},     {"Move", &ObjectTest::Move},
    {"Turn", &ObjectTest::Turn},       {"Mirror", &ObjectTest::Mirror},
    {"Tilt", &ObjectTest::Tilt},       {"Join", &ObjectTest::Join},
    {"Drag", &ObjectTest::Drag},       {"Drw", &ObjectTest::Drw},
    {"Dxf", &ObjectTest::Dxf},         {"Copy", &ObjectTest::Copy},
    {"Undo", &ObjectTest::Undo},       {"Xml", &ObjectTest::Xml},
    {"Hostile", &ObjectTest::Hostile}, {"PlanCurves", &ObjectTest::PlanCurves},
    {"PortsAt", &ObjectTest::PortsAt}, {"PortPositions", &ObjectTest::PortPositions},
};

/// The catalogue runs as the script it is, without a warning, and each of its objects has a name of its own.
class ScriptTest : public ConsoleTest {
public:
    explicit ScriptTest(std::string catalogue) : catalogue_(std::move(catalogue)) {}

    void TestBody() override {
        const Catalogue& catalogue = Catalogue::Named(catalogue_);
        std::set<std::string> names{""};
        for (const std::string& name : catalogue.Objects()) {
            EXPECT_TRUE(names.insert(name).second) << "an object needs a name of its own, not \"" << name << '"';
        }
        for (const JsonView& step : catalogue.Steps()) {
            const JsonView answer = RunStep(step, std::source_location::current());
            // Every key that a catalogue gives an object is one that the object reads, as the type given.
            if (answer.Has("warnings")) ADD_FAILURE() << step << "\nwarns " << answer["warnings"].Dump();
        }
    }

private:
    std::string catalogue_;
};

template <class Test, class... Arguments>
void Register(const std::string& catalogue, const std::string& name, const Arguments&... arguments) {
    testing::RegisterTest(catalogue.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [=]() -> ConsoleTest* { return new Test(catalogue, arguments...); });
}

/// A catalogue that cannot be read has no objects to test, and its `Script` test says why.
std::vector<std::string> ObjectsOf(const std::string& catalogue) {
    try {
        return Catalogue::Named(catalogue).Objects();
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    for (const std::string& catalogue : Catalogue::Names()) {
        Register<ScriptTest>(catalogue, "Script");
        const std::vector<std::string> objects = ObjectsOf(catalogue);
        for (const ObjectTest::Kind& kind : kKinds) {
            for (const std::string& object : objects)
                Register<ObjectTest>(catalogue, kind.name + ("/" + object), object, kind);
        }
    }
    return RUN_ALL_TESTS();
}
