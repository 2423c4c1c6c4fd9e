// The ports of the catalogue's objects, asked inside a pass that keeps their readings, answer as they do when asked
// afresh: also once the map has been written in the pass, as joining an object writes its partners there, and after
// the global tolerance or the UCS has changed, as the undo pass changes the tolerance between its questions.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/curves/circle.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/host.h"
#include "cad/editor/view.h"
#include "cad/geometry/tolerance.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_ports.h"
#include "electrical/cross/cross.h"
#include "electrical/elbow/elbow.h"
#include "electrical/offset/offset.h"
#include "electrical/tee/tee.h"
#include "electrical/tray/tray_run.h"
#include "hvac/duct/duct.h"
#include "hvac/equipment/fan/fan.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/fitting/elbow/elbow.h"
#include "hvac/fitting/reducer/reducer.h"
#include "kernel/xdata_map.h"

namespace {

using P = AcGePoint3d;
using P2 = AcGePoint2d;
using V = AcGeVector3d;

/// What holds an implementation in the drawing: its ports are the implementation's.
class Holder : public TDbInterfacesObj {
public:
    // Borrowed: the fixture owns the implementation and sets this as the last step of SetUp. Both
    // port calls below use it unchecked, so the holder must not be asked for its ports before
    // then.
    TDbImpBase* imp = nullptr;
    int GetInterfaceCount() const override { return imp->GetInterfaceCount(); }
    int GetInterface(int index, TInterface& port) const override { return imp->GetInterface(index, port); }
};

/// A key and what it holds, as the catalogue writes a map.
using Entry = std::pair<TXDataKey, TXData>;

// Only the listed keys are written, in the order given; whatever a case leaves out stays as the
// new holder's map has it.
void Write(TDbXDataMap& map, std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) map.SetAt(key, value);
}

// One row of the suite. It holds a way to build an implementation rather than a built one, because
// the test framework copies its parameters and a unique_ptr cannot be copied, and because each
// test binds an implementation of its own to its own map.
struct Case {
    // Becomes the test's name, so it must be unique and hold only letters, digits and spaces. The
    // test body also compares it with "reducer barely rising" to choose its extra checks: rename
    // that row and they are skipped without a word.
    std::string name;
    std::function<std::unique_ptr<TDbImpBase>()> make;
    // Gets the drawing as well as the map, for a row whose map refers to objects that must exist
    // there first, as the valve's layer and block do.
    std::function<void(TDbXDataMap&, AcDbDatabase&)> fill;
    /// A point of the map moved elsewhere, which moves a port.
    Entry moved;
};

// Found by the framework through its argument's type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case& row, std::ostream* stream) {
    *stream << row.name;
}

/// A port's place and direction, compared to the bit: points and vectors compare within the global tolerance, which
/// is what the cases change.
using Seen = std::array<double, 6>;

// Asks every index afresh, with a new TInterface each time so that nothing carries over from the
// port before. An index that answers 0 is left out, so a port that appears or vanishes changes the
// length of the list and the comparison catches that too.
std::vector<Seen> Answers(const TDbImpBase& imp) {
    std::vector<Seen> seen;
    for (int index = 0; index < imp.GetInterfaceCount(); ++index) {
        TInterface port;
        if (!imp.GetInterface(index, port)) continue;
        const P at = port.GetPosition();
        const V out = port.GetOutDir();
        seen.push_back({at.x, at.y, at.z, out.x, out.y, out.z});
    }
    return seen;
}

// Builds nothing itself: it returns the factory that SetUp calls later, and the unique_ptr to Imp
// converts there to one of the base.
template <class Imp>
std::function<std::unique_ptr<TDbImpBase>()> Make() {
    return [] { return std::make_unique<Imp>(); };
}

/// The gallery block that the catalogue's round valve is drawn from. At 500 long it is shorter than a block that gives
/// a valve its length, so that the valve is "R28" times the nominal length.
AcDbObjectId GalleryBlock(AcDbDatabase& drawing) {
    const AcDbObjectId block = drawing.ensureBlock(L"gallery$00000101");
    auto frame = std::make_unique<AcDbPolyline>();
    // The frame is 500 along X and 1000 along Y, centred on the block's origin.
    const P2 corners[] = {{-250, -500}, {250, -500}, {250, 500}, {-250, 500}};
    for (int i = 0; i < 4; ++i) frame->addVertexAt(i, corners[i]);
    frame->setClosed(true);
    drawing.append(std::move(frame), block);
    drawing.append(std::make_unique<AcDbLine>(P(-250, -500, 0), P(250, 500, 0)), block);
    drawing.append(std::make_unique<AcDbCircle>(P(0, 0, 0), V(0, 0, 1), 120), block);
    return block;
}

/// One object or more of each family whose ports a pass keeps. The first five rise a little out of level: the reducer
/// that rises by 1e-7 is level within 1e-6, the global tolerance, and made exactly level; within 1e-8, or in a UCS
/// turned 0.01 about Y, it is not. The valve and the trays are the catalogue's own.
const std::vector<Case>& Cases() {
    // Built at the first call and shared after that. The key in each row's "moved" must also be
    // among those its fill writes, since the test reads the value to put back from the map without
    // checking that it is there.
    static const std::vector<Case> kCases = {
        {"reducer",
         Make<THImpHvacReducer>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             Write(map, {{L"Normal", V(0, 0, 1)},
                         {L"Pt0", P(0, 0, 0)},
                         {L"Pt2", P(-900, 0, 0)},
                         {L"Vt0", V(1, 0, 1e-4)},
                         {L"R0", 5.0},
                         {L"R5", 400.0},
                         {L"R6", 300.0},
                         {L"R7", 300.0},
                         {L"R8", 300.0}});
         },
         {L"Pt2", P(-1200, 0, 0)}},
        {"reducer barely rising",
         Make<THImpHvacReducer>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // The same as the row above but for Vt0, so that only the size of the rise sets them
             // apart: 1e-7 lies between the two tolerances that the test asks under, 1e-8 and
             // 1e-6, while 1e-4 lies above both.
             Write(map, {{L"Normal", V(0, 0, 1)},
                         {L"Pt0", P(0, 0, 0)},
                         {L"Pt2", P(-900, 0, 0)},
                         {L"Vt0", V(1, 0, 1e-7)},
                         {L"R0", 5.0},
                         {L"R5", 400.0},
                         {L"R6", 300.0},
                         {L"R7", 300.0},
                         {L"R8", 300.0}});
         },
         {L"Pt2", P(-1200, 0, 0)}},
        {"duct",
         Make<THImpHvacDuct>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // Rises 0.4 over 4000, a slope of 1e-4. With End moved to 5000 the slope is 8e-5,
             // still well above 1e-6.
             Write(map, {{L"Start", P(0, 0, 3000)},
                         {L"End", P(4000, 0, 3000.4)},
                         {L"Normal", V(0, 0, 1)},
                         {L"R2", 500.0},
                         {L"R3", 250.0}});
         },
         {L"End", P(5000, 0, 3000.4)}},
        {"elbow",
         Make<THImpHvacElbow>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // Pt2 stands 0.0001 above Pt1: as a height that is a hundred times the global
             // tolerance, yet over the 500 between them the slope is only 2e-7. The moved Pt0
             // stays on the line of the first leg and lengthens it from 500 to 800.
             Write(map, {{L"Normal", V(0, 0, 1)},
                         {L"Pt0", P(0, 0, 0)},
                         {L"Pt1", P(500, 0, 0)},
                         {L"Pt2", P(500, 500, 0.0001)},
                         {L"R5", 400.0},
                         {L"R6", 300.0}});
         },
         {L"Pt0", P(-300, 0, 0)}},
        {"fan",
         Make<THImpHvacFan>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             Write(map, {{L"Pt0", P(13000, 2000, 3000)},
                         {L"Vt5", V(1, 0, 1e-4)},
                         {L"Normal", V(0, 0, 1)},
                         {L"R2", 800.0},
                         {L"R3", 600.0},
                         {L"R28", 1200.0}});
         },
         {L"Pt0", P(13000, 2500, 3000)}},
        {"valve",
         Make<THImpHvacValve>(),
         [](TDbXDataMap& map, AcDbDatabase& drawing) {
             // Made before the map is written, because Id3 and Id4 both name this one block.
             const AcDbObjectId gallery = GalleryBlock(drawing);
             Write(map, {{L"FitSrv", L"HvacFit"},
                         {L"Runtime", 6},
                         {L"Pt0", P(6000, 0, 3000)},
                         {L"Vt5", V(1, 0, 0)},
                         {L"Normal", V(0, 0, 1)},
                         {L"R28", 0.6},
                         {L"R2", 0.3},
                         {L"R3", 300.0},
                         {L"I0", 1},
                         {L"I8", 0},
                         {L"I15", 1},
                         {L"Id0", drawing.ensureLayer(L"equipment-end")},
                         {L"Id3", gallery},
                         {L"Id4", gallery},
                         {L"S4", L"风阀"},
                         {L"S5", L"圆形调节阀"}});
         },
         {L"Pt0", P(6000, 500, 3000)}},
        {"tray run",
         Make<TEImpCabletry>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             Write(map, {{L"FitSrv", L"CabFit"},
                         {L"Runtime", 1},
                         {L"Style", 0},
                         {L"Start", P(0, 0, 3000)},
                         {L"End", P(4000, 0, 3000)},
                         {L"Normal", V(0, 0, 1)},
                         {L"B", 400.0},
                         {L"H", 150.0},
                         {L"El", 3.0},
                         {L"Cover", 1},
                         {L"HasCenLine", 1},
                         {L"Type", L"XQJ-C-1A"}});
         },
         {L"End", P(5000, 0, 3000)}},
        {"tray elbow",
         Make<TEImpCabElbow>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             Write(map, {{L"FitSrv", L"CabFit"},
                         {L"Runtime", 2},
                         {L"Elbow", 1},
                         {L"Style", 0},
                         {L"Mid", P(0, 0, 3000)},
                         {L"MajBr", V(1, 0, 0)},
                         {L"MinBr", V(0, 1, 0)},
                         {L"MajNor", V(0, 0, 1)},
                         {L"L", 1000.0},
                         {L"Corner", 0},
                         {L"B", 300.0},
                         {L"H", 100.0},
                         {L"Normal", V(0, 0, 1)},
                         {L"Cover", 1},
                         {L"Type", L"XQJ-C-01"}});
         },
         {L"Mid", P(0, 500, 3000)}},
        {"tray tee rising",
         Make<TEImpCabTee>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // MinBr runs straight down, along the line of Normal, so MinNor has to be a level
             // vector to stand at right angles to it, while MajNor stays vertical.
             Write(map, {{L"FitSrv", L"CabFit"},
                         {L"Runtime", 5},
                         {L"Tee", 2},
                         {L"Style", 0},
                         {L"Mid", P(0, -1500, 3000)},
                         {L"L1", 600.0},
                         {L"L2", 500.0},
                         {L"B", 200.0},
                         {L"H", 100.0},
                         {L"Cover", 0},
                         {L"MajBr", V(1, 0, 0)},
                         {L"MinBr", V(0, 0, -1)},
                         {L"MajNor", V(0, 0, 1)},
                         {L"MinNor", V(-1, 0, 0)},
                         {L"Normal", V(0, 0, 1)}});
         },
         {L"Mid", P(0, -1000, 3000)}},
        {"tray cross inclined",
         Make<TEImpCabCross>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // MinBr is the unit vector at 60 degrees to MajBr, (cos 60, sin 60), so the branches
             // do not cross at a right angle.
             Write(map, {{L"FitSrv", L"CabFit"},
                         {L"Runtime", 7},
                         {L"Mid", P(4000, -2000, 3000)},
                         {L"Mndir", V(1, 0, 0)},
                         {L"MajBr", V(1, 0, 0)},
                         {L"MinBr", V(0.5, 0.8660254037844386, 0)},
                         {L"InclineFit", 1},
                         {L"Normal", V(0, 0, 1)},
                         {L"L", 1000.0},
                         {L"B", 300.0},
                         {L"H", 100.0},
                         {L"Style", 0},
                         {L"Corner", 0},
                         {L"Cover", 0}});
         },
         {L"Mid", P(4000, -1500, 3000)}},
        {"tray offset rising",
         Make<TEImpCabOffset>(),
         [](TDbXDataMap& map, AcDbDatabase&) {
             // Climbs 300 over a run of 1000 while Mndir stays level; the moved End makes the
             // climb 500 over the same run.
             Write(map, {{L"FitSrv", L"CabFit"},
                         {L"Runtime", 10},
                         {L"Offset", 3},
                         {L"Start", P(0, -2000, 3000)},
                         {L"End", P(1000, -2000, 3300)},
                         {L"Mndir", V(1, 0, 0)},
                         {L"Normal", V(0, 0, 1)},
                         {L"B", 200.0},
                         {L"H", 100.0},
                         {L"Style", 0},
                         {L"Cover", 1}});
         },
         {L"End", P(1000, -2000, 3500)}},
    };
    return kCases;
}

// The Z axis that follows from these two is (sin 0.01, 0, cos 0.01). A direction along world X
// then leans out of the UCS plane by about 0.01, ten thousand times the global tolerance of 1e-6.
void TurnUcs() {
    acedSetCurrentUCS({0, 0, 0}, {std::cos(0.01), 0, -std::sin(0.01)}, {0, 1, 0});
}
void WorldUcs() {
    acedSetCurrentUCS({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

class KeptReadingsTest : public testing::TestWithParam<Case> {
protected:
    // The order matters: the map belongs to the holder, so the holder is appended and opened
    // first; the map is filled before the implementation is bound to it; and the holder learns of
    // the implementation last.
    void SetUp() override {
        id = host.Drawing().append(std::make_unique<Holder>());
        holder = std::make_unique<TAcDbObjectPtr<Holder>>(id);
        imp = GetParam().make();
        GetParam().fill(Map(), host.Drawing());
        // The holder is open for read and so gives const access, while Bind and the pointer set
        // below need it non-const.
        imp->Bind(Map(), const_cast<Holder&>(**holder));
        const_cast<Holder&>(**holder).imp = imp.get();
    }
    // Runs even when the body stops at its ASSERT. The holder is closed before the drawing's state
    // is dropped, and both happen while the host still has the drawing.
    void TearDown() override {
        WorldUcs();
        holder.reset();
        ForgetDrawing(&host.Drawing());
    }
    /// Written while the holder is open for read, as drawing writes it, which changes nothing else of the holder.
    TDbXDataMap& Map() const { return *(*holder)->GetSpecialtyData(); }

    // Declared first and so destroyed last: the members below refer to its drawing.
    Host host;
    AcDbObjectId id;
    // Held through a pointer so that TearDown can close the object before the fixture itself is
    // destroyed.
    std::unique_ptr<TAcDbObjectPtr<Holder>> holder;
    std::unique_ptr<TDbImpBase> imp;
};

// The first half asks with no pass open and records the expected answers; the second repeats each
// change inside one pass and compares. Each change is undone before the next, so a difference
// points to one cause.
TEST_P(KeptReadingsTest, AnswerAsAFreshAskOnceTheMapIsWrittenOrTheToleranceOrUcsChanges) {
    TDbXDataMap& map = Map();
    const TXDataKey key = GetParam().moved.first;
    const TXData& moved = GetParam().moved.second;
    // A copy, not a reference: the moves below write over this key, and this value must survive
    // them to be put back.
    const TXData placed = *map.Lookup(key);
    const auto move = [&](const TXData& value) { map.SetAt(key, value); };

    const std::vector<Seen> fine = Answers(*imp);
    std::vector<Seen> finer;
    {
        // In force for this block only; the previous tolerance returns at its end.
        const TTempGeTol tolerance(1e-8);
        finer = Answers(*imp);
    }
    TurnUcs();
    const std::vector<Seen> turned = Answers(*imp);
    WorldUcs();
    move(moved);
    const std::vector<Seen> elsewhere = Answers(*imp);
    move(placed);
    // Two empty lists are equal, so without a port every comparison below would pass and prove
    // nothing.
    ASSERT_FALSE(fine.empty());
    // If the move changed no port, a reading kept from before the write would pass the check after
    // it unnoticed.
    EXPECT_NE(elsewhere, fine) << "the case tells the map's writes apart";
    // Only this row is built to answer differently under both changes; for the others, equal
    // answers are no failure.
    if (GetParam().name == "reducer barely rising") {
        EXPECT_NE(finer, fine) << "the case tells the tolerances apart";
        EXPECT_NE(turned, fine) << "the case tells the UCSs apart";
    }

    // Opens the pass only now, so that no expected answer above comes from a kept reading; it
    // lasts to the end of the test.
    const KeepPorts keep;
    EXPECT_EQ(Answers(*imp), fine);
    // The same question with nothing changed in between, so this one may be answered from what the
    // first left.
    EXPECT_EQ(Answers(*imp), fine) << "kept";
    {
        const TTempGeTol tolerance(1e-8);
        EXPECT_EQ(Answers(*imp), finer) << "under a finer tolerance";
    }
    // Answers given under 1e-8 must not outlive it.
    EXPECT_EQ(Answers(*imp), fine) << "the tolerance back";
    TurnUcs();
    EXPECT_EQ(Answers(*imp), turned) << "in a turned UCS";
    WorldUcs();
    EXPECT_EQ(Answers(*imp), fine) << "the UCS back";
    move(moved);
    EXPECT_EQ(Answers(*imp), elsewhere) << "the map written";
    move(placed);
    // The map holds its first values again, but was written twice since they were last read: the
    // answers for the moved point must not linger.
    EXPECT_EQ(Answers(*imp), fine) << "the map written back";
}

// The framework accepts only letters, digits and underscores here, so "tray tee rising" becomes
// "tray_tee_rising". The parameter is const, hence the copy.
INSTANTIATE_TEST_SUITE_P(Catalogue, KeptReadingsTest, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
});

}  // namespace
