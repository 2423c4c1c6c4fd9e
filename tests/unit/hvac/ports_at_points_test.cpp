// A duct fitting whose layout says that its ports lie at the map's points (`FittingLayout::portsAtPoints`) finds a
// port at a point from those points alone. That holds only while `ReadPorts` puts each port exactly there, which no
// compiler checks: this test does, for every duct fitting of the catalogue, as it is added and after each edit that
// moves or resizes it, and checks that the quick answer is the full look-up's at each port and at the tolerance's edge.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/host.h"
#include "cad/geometry/plane.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "hvac/common/duct_fitting.h"
#include "hvac/hvac_service.h"
#include "kernel/xdata_map.h"
#include "system/utf8.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;
using nlohmann::json;

/// What holds a fitting in the drawing: its ports are the implementation's.
class Holder : public TDbInterfacesObj {
public:
    TDbImpBase* imp = nullptr;
    int GetInterfaceCount() const override { return imp->GetInterfaceCount(); }
    int GetInterface(int index, TInterface& port) const override { return imp->GetInterface(index, port); }
};

/// A duct fitting of the catalogue: its name and its map's plain values (numbers, texts, points).
struct Fitting {
    std::string name;
    json map;
};

/// The catalogue's scripts are JSON objects one after another, with whole-line comments.
std::vector<Fitting> CatalogueFittings() {
    std::vector<Fitting> fittings;
    for (const char* file : {"duct.json", "duct_cross.json", "duct_elbow.json", "duct_flange.json", "duct_offset.json",
                             "duct_reducer.json", "duct_tee.json"}) {
        std::ifstream in(std::string("examples/catalogue/") + file);
        std::string text;
        for (std::string line; std::getline(in, line);) {
            if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' '), 2) == "//")
                continue;
            text += line + "\n";
        }
        std::istringstream steps(text);
        for (json step; steps >> std::ws, steps.peek() != EOF;) {
            steps >> step;
            if (step.value("do", "") == "add" && step.value("class", "") == "TDbHvacFitting") {
                fittings.push_back({step.at("as").get<std::string>(), step.at("map")});
            }
        }
    }
    return fittings;
}

void Fill(TDbXDataMap& map, const json& values) {
    for (const auto& [key, value] : values.items()) {
        const std::wstring name = FromUtf8(key);
        if (value.is_number_integer()) {
            map.SetAt(name.c_str(), TXData(value.get<int>()));
        } else if (value.is_number()) {
            map.SetAt(name.c_str(), TXData(value.get<double>()));
        } else if (value.is_string()) {
            map.SetAt(name.c_str(), TXData(FromUtf8(value.get<std::string>()).c_str()));
        } else if (value.is_array() && value.size() == 3) {
            map.SetAt(name.c_str(), TXData(P(value[0].get<double>(), value[1].get<double>(), value[2].get<double>())));
        }
    }
}

/// The edits that move, turn, reshape or resize a fitting, each on the fitting as the catalogue adds it.
struct Edit {
    const char* name;
    std::function<void(DuctFitting&)> apply;
};

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> kEdits = {
        {"as added", [](DuctFitting&) {}},
        {"rotated about Z",
         [](DuctFitting& f) {
             f.subTransformBy(AcGeMatrix3d::rotation(std::numbers::pi * 37.5 / 180, V(0, 0, 1), P(100, 200, 0)));
         }},
        {"rotated about X",
         [](DuctFitting& f) {
             f.subTransformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, V(1, 0, 0), P(0, 0, 3000)));
         }},
        {"mirrored in a slanted plane",
         [](DuctFitting& f) { f.subTransformBy(AcGeMatrix3d::mirroring(AcGePlane(P(10, 20, 30), V(1, 2, 0.5)))); }},
        {"scaled", [](DuctFitting& f) { f.subTransformBy(AcGeMatrix3d::scaling(1.37, P(5, 5, 5))); }},
        {"grip 0", [](DuctFitting& f) { f.subMoveGripPointsAt(AcDbIntArray{0}, V(0.0004, 0, 0)); }},
        {"grip 1", [](DuctFitting& f) { f.subMoveGripPointsAt(AcDbIntArray{1}, V(0, 300, 0)); }},
        {"grip of the last port",
         [](DuctFitting& f) { f.subMoveGripPointsAt(AcDbIntArray{f.GetInterfaceCount() - 1}, V(-70, 0, 20)); }},
        {"stretch of the first two ports",
         [](DuctFitting& f) {
             f.subMoveStretchPointsAt(AcDbIntArray{0, 1}, V(250, -120, 0));
         }},
        {"stretch of every port",
         [](DuctFitting& f) {
             AcDbIntArray all;
             for (int i = 0; i < f.GetInterfaceCount(); ++i) all.append(i);
             f.subMoveStretchPointsAt(all, V(250, -120, 7));
         }},
        {"new sizes",
         [](DuctFitting& f) {
             for (const keys::Key key : f.Layout().shape.sizes) {
                 f.Map().SetAt(key, TXData(f.Map().Get(key, 0.0) * 1.37 + 10));
             }
         }},
        {"port points put off",
         [](DuctFitting& f) {
             const std::vector<keys::Key>& points = f.Layout().portPoints;
             for (std::size_t i = 0; i < points.size(); ++i) {
                 const V off = i == 0 ? V(0, 0, 0.0007) : V(3.0 * i, -2.0, 1.0);
                 f.Map().SetAt(points[i], TXData(f.Map().Get(points[i], P()) + off));
             }
         }},
    };
    return kEdits;
}

class PortsAtPoints : public testing::Test {
protected:
    void TearDown() override { ForgetDrawing(&host.Drawing()); }

    Host host;
};

TEST_F(PortsAtPoints, AFittingFindsAPortFromItsPointsWhereItsFullLookUpDoes) {
    EXPECT_EQ(DuctFitting::Of(nullptr), nullptr);
    const std::vector<Fitting> fittings = CatalogueFittings();
    ASSERT_GT(fittings.size(), 100U);
    TDbHImpFittingCreatorService service;
    int flagged = 0;
    int comparedPositions = 0;
    std::set<TDb::ObjectKind> kinds;
    // The fittings whose ports each edit moved or resized from what they were as added, so that every edit counts.
    std::map<std::string, int> moved;
    for (const Fitting& fitting : fittings) {
        std::vector<std::array<double, 5>> added;
        for (const Edit& edit : Edits()) {
            const AcDbObjectId id = host.Drawing().append(std::make_unique<Holder>());
            const TAcDbObjectPtr<Holder> holder(id, AcDb::kForWrite);
            ASSERT_TRUE(holder);
            TDbXDataMap& map = *holder->GetSpecialtyData();
            Fill(map, fitting.map);
            std::unique_ptr<TImpSpecFitting> made = service.CreateSpecialFitting(&map, holder.get());
            auto* duct = dynamic_cast<DuctFitting*>(made.get());
            ASSERT_NE(duct, nullptr) << fitting.name;
            // Told by its type once a fitting of that type has been cast, after fittings of every other type.
            EXPECT_EQ(DuctFitting::Of(made.get()), duct) << fitting.name;
            holder->imp = duct;
            edit.apply(*duct);

            const std::string aspect = fitting.name + ", " + edit.name;
            const FittingLayout& layout = duct->Layout();
            const DuctPorts ports = duct->ReadPorts();
            ASSERT_EQ(ports.size(), layout.portPoints.size()) << aspect;
            kinds.insert(layout.kind);
            std::vector<std::array<double, 5>> positions;
            for (const DuctPort& port : ports) {
                positions.push_back({port.at.x, port.at.y, port.at.z, port.width, port.height});
            }
            if (added.empty()) added = positions;
            if (positions != added) ++moved[edit.name];
            if (layout.portsAtPoints) {
                ++flagged;
                for (std::size_t i = 0; i < ports.size(); ++i) {
                    const P point = map.Get(layout.portPoints[i], P());
                    // To the bit: the quick test measures from the map's point what the full one measures from the
                    // port.
                    EXPECT_TRUE(ports[i].at.x == point.x && ports[i].at.y == point.y && ports[i].at.z == point.z)
                        << aspect << ", port " << i;
                }
            }
            for (const DuctPort& port : ports) {
                // At the port, just inside the tolerance, at it and beyond it.
                for (const double off : {0.0, 0.0009, 0.00099999, 0.001, 0.0010000001, 0.0011, 5.0}) {
                    const P at = port.at + V(off, 0, 0);
                    TInterface found;
                    EXPECT_EQ(duct->HasInterfaceAt(at), duct->GetInterface(at, found)) << aspect << ", " << off;
                }
            }
            // The hook's own answer: each port's position, to the bit, as the full look-up gives it.
            const std::vector<AcGePoint3d> quick = duct->PortPositions();
            ASSERT_EQ(quick.size(), std::size_t(duct->GetInterfaceCount())) << aspect;
            for (int i = 0; i < duct->GetInterfaceCount(); ++i) {
                TInterface full;
                ASSERT_TRUE(duct->GetInterface(i, full)) << aspect << ", port " << i;
                const AcGePoint3d at = full.GetPosition();
                EXPECT_TRUE(quick[i].x == at.x && quick[i].y == at.y && quick[i].z == at.z) << aspect << ", port " << i;
                ++comparedPositions;
            }
            holder->imp = nullptr;
            made.reset();
        }
    }
    EXPECT_GT(flagged, 0);
    EXPECT_GT(comparedPositions, 0);
    EXPECT_EQ(kinds, (std::set<TDb::ObjectKind>{TDb::kElbow, TDb::kReducer, TDb::kFlange, TDb::kOffset,
                                                TDb::kBreakSymbol, TDb::kTee, TDb::kCross}));
    for (const Edit& edit : Edits()) {
        if (edit.name != std::string("as added")) {
            EXPECT_GT(moved[edit.name], 0) << edit.name;
        }
    }
}

}  // namespace
