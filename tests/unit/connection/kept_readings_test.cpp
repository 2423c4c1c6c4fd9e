// The ports of the catalogue's objects, asked inside a pass that keeps their readings, answer as they do when asked
// afresh: also after the global tolerance or the UCS has changed in the pass, as the undo pass changes the tolerance
// between its questions.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/host.h"
#include "cad/editor/view.h"
#include "cad/geometry/tolerance.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_ports.h"
#include "hvac/duct/duct.h"
#include "hvac/equipment/fan/fan.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/fitting/elbow/elbow.h"
#include "hvac/fitting/reducer/reducer.h"
#include "kernel/xdata_map.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;

/// What holds an implementation in the drawing: its ports are the implementation's.
class Holder : public TDbInterfacesObj {
public:
    TDbImpBase* imp = nullptr;
    int GetInterfaceCount() const override { return imp->GetInterfaceCount(); }
    int GetInterface(int index, TInterface& port) const override { return imp->GetInterface(index, port); }
};

struct Case {
    std::string name;
    std::function<std::unique_ptr<TDbImpBase>()> make;
    std::function<void(TDbXDataMap&)> fill;
};

void PrintTo(const Case& row, std::ostream* stream) {
    *stream << row.name;
}

/// A port's place and direction, compared to the bit: points and vectors compare within the global tolerance, which
/// is what the cases change.
using Seen = std::array<double, 6>;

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

template <class Imp>
std::function<std::unique_ptr<TDbImpBase>()> Make() {
    return [] { return std::make_unique<Imp>(); };
}

/// Objects whose axes rise a little out of level. The reducer that rises by 1e-7 is level within 1e-6, the global
/// tolerance, and made exactly level; within 1e-8, or in a UCS turned 0.01 about Y, it is not.
const std::vector<Case>& Cases() {
    static const std::vector<Case> kCases = {
        {"reducer", Make<THImpHvacReducer>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"Pt0", P(0, 0, 0));
             map.SetAt(L"Pt2", P(-900, 0, 0));
             map.SetAt(L"Vt0", V(1, 0, 1e-4));
             map.SetAt(L"R0", 5.0);
             map.SetAt(L"R5", 400.0);
             map.SetAt(L"R6", 300.0);
             map.SetAt(L"R7", 300.0);
             map.SetAt(L"R8", 300.0);
         }},
        {"reducer barely rising", Make<THImpHvacReducer>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"Pt0", P(0, 0, 0));
             map.SetAt(L"Pt2", P(-900, 0, 0));
             map.SetAt(L"Vt0", V(1, 0, 1e-7));
             map.SetAt(L"R0", 5.0);
             map.SetAt(L"R5", 400.0);
             map.SetAt(L"R6", 300.0);
             map.SetAt(L"R7", 300.0);
             map.SetAt(L"R8", 300.0);
         }},
        {"duct", Make<THImpHvacDuct>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Start", P(0, 0, 3000));
             map.SetAt(L"End", P(4000, 0, 3000.4));
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"R2", 500.0);
             map.SetAt(L"R3", 250.0);
         }},
        {"elbow", Make<THImpHvacElbow>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"Pt0", P(0, 0, 0));
             map.SetAt(L"Pt1", P(500, 0, 0));
             map.SetAt(L"Pt2", P(500, 500, 0.0001));
             map.SetAt(L"R5", 400.0);
             map.SetAt(L"R6", 300.0);
         }},
        {"fan", Make<THImpHvacFan>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Pt0", P(13000, 2000, 3000));
             map.SetAt(L"Vt5", V(1, 0, 1e-4));
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"R2", 800.0);
             map.SetAt(L"R3", 600.0);
             map.SetAt(L"R28", 1200.0);
         }},
        {"valve", Make<THImpHvacValve>(),
         [](TDbXDataMap& map) {
             map.SetAt(L"Pt0", P(0, 0, 0));
             map.SetAt(L"Vt5", V(1, 0, 1e-4));
             map.SetAt(L"Normal", V(0, 0, 1));
             map.SetAt(L"R2", 500.0);
             map.SetAt(L"R3", 300.0);
             map.SetAt(L"R28", 320.0);
         }},
    };
    return kCases;
}

void TurnUcs() {
    acedSetCurrentUCS({0, 0, 0}, {std::cos(0.01), 0, -std::sin(0.01)}, {0, 1, 0});
}
void WorldUcs() {
    acedSetCurrentUCS({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

class KeptReadingsTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        id = host.Drawing().append(std::make_unique<Holder>());
        holder = std::make_unique<TAcDbObjectPtr<Holder>>(id);
        imp = GetParam().make();
        TDbXDataMap& map = *(*holder)->GetSpecialtyData();
        GetParam().fill(map);
        imp->Bind(map, const_cast<Holder&>(**holder));
        const_cast<Holder&>(**holder).imp = imp.get();
    }
    void TearDown() override {
        WorldUcs();
        holder.reset();
        ForgetDrawing(&host.Drawing());
    }

    Host host;
    AcDbObjectId id;
    std::unique_ptr<TAcDbObjectPtr<Holder>> holder;
    std::unique_ptr<TDbImpBase> imp;
};

TEST_P(KeptReadingsTest, AnswerAsAFreshAskUnderAChangedToleranceAndUcs) {
    const std::vector<Seen> fine = Answers(*imp);
    std::vector<Seen> finer;
    {
        const TTempGeTol tolerance(1e-8);
        finer = Answers(*imp);
    }
    TurnUcs();
    const std::vector<Seen> turned = Answers(*imp);
    WorldUcs();
    ASSERT_FALSE(fine.empty());
    if (GetParam().name == "reducer barely rising") {
        EXPECT_NE(finer, fine) << "the case tells the tolerances apart";
        EXPECT_NE(turned, fine) << "the case tells the UCSs apart";
    }

    const KeepPorts keep;
    EXPECT_EQ(Answers(*imp), fine);
    EXPECT_EQ(Answers(*imp), fine) << "kept";
    {
        const TTempGeTol tolerance(1e-8);
        EXPECT_EQ(Answers(*imp), finer) << "under a finer tolerance";
    }
    EXPECT_EQ(Answers(*imp), fine) << "the tolerance back";
    TurnUcs();
    EXPECT_EQ(Answers(*imp), turned) << "in a turned UCS";
    WorldUcs();
    EXPECT_EQ(Answers(*imp), fine) << "the UCS back";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KeptReadingsTest, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
});

}  // namespace
