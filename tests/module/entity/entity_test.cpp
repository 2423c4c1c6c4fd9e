// What the pipe, fitting, equipment and part entities do for every family: making their implementations, grips,
// copies, clones and filing.
#include "cad/database/id_mapping.h"
#include "cad/database/memory_filer.h"
#include "core/keys.h"
#include "electrical/electrical_equipment.h"
#include "entity/grips.h"
#include "entity/part_base.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_fitting.h"
#include "support/console_test.h"

namespace {

using testing::SizeIs;

class EntityTest : public ConsoleTest {
protected:
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}})",
           name, start, end);
    }

    /// The grips that the host would be given, which the caller deletes.
    AcDbGripDataPtrArray Grips(const char* name) {
        AcDbGripDataPtrArray grips;
        EXPECT_EQ(Open<AcDbEntity>(name)->getGripPoints(grips, 1, 1, AcGeVector3d::kZAxis, 0), Acad::eOk);
        return grips;
    }
};

/// A new object as the module makes it, outside any drawing.
template <class Class>
std::unique_ptr<Class> Make() {
    return std::unique_ptr<Class>(Class::cast(Class::desc()->create()));
}

const TDb::GripAppData& RecordOf(const AcDbGripData* grip) {
    return *static_cast<const TDb::GripAppData*>(grip->appData());
}

TEST_F(EntityTest, OnlyACreatorServiceMakesImplementations) {
    // The name comes from a file, and the service that tells sibling modules that this one is loaded makes nothing.
    for (const char* service : {"VYXPIPEBASE_DBXSERVICE", "NoSuchService", ""}) {
        EXPECT_THAT(DoFailing(R"({"do": "add", "as": "x", "class": "TDbHvacFitting",
                                  "map": {"FitSrv": "$1", "Runtime": 9}})",
                              service),
                    testing::HasSubstr("kind"))
            << service;
    }
    TDbPartBase part;
    part.GetSpecialtyData()->SetAt(keys::kService, L"VYXPIPEBASE_DBXSERVICE");
    part.GetSpecialtyData()->SetAt(keys::kKind, 2);
    EXPECT_EQ(part.ReCreateByXDataMap(), 0);
    // With a service that knows the kind, but not as a part, the part stays without an implementation too.
    part.GetSpecialtyData()->SetAt(keys::kService, L"HvacFit");
    EXPECT_EQ(part.ReCreateByXDataMap(), 0);
    CString kind;
    part.GetKindName(kind);
    EXPECT_EQ(kind, L"VYX_DBFITTING");
}

TEST_F(EntityTest, EachGripOwnsItsRecordAndNamesItsOwnerById) {
    AddDuct("first", {0, 0, 0}, {4000, 0, 0});
    AddDuct("second", {0, 3000, 0}, {2000, 3000, 0});
    const AcDbGripDataPtrArray first = Grips("first");
    const AcDbGripDataPtrArray second = Grips("second");
    ASSERT_THAT(first, SizeIs(testing::Ge(3)));
    // The second object's grips leave the first's as they were: its start, end and middle.
    EXPECT_THAT(RecordOf(first[0]).point, IsAt(0, 0, 0));
    EXPECT_THAT(RecordOf(first[1]).point, IsAt(4000, 0, 0));
    EXPECT_THAT(RecordOf(second[1]).point, IsAt(2000, 3000, 0));
    for (const AcDbGripData* grip : first) EXPECT_EQ(RecordOf(grip).owner, Id("first"));
    EXPECT_EQ(RecordOf(first[2]).index, 2);
    EXPECT_EQ(CString(first[2]->toolTipFunc()(first[2])), L"移动");
    EXPECT_EQ(CString(first[1]->toolTipFunc()(first[1])), L"改变终点位置");

    // A grip that outlives its object keeps the text that it had.
    Do(R"({"do": "erase", "of": "first"})");
    EXPECT_EQ(CString(first[1]->toolTipFunc()(first[1])), L"改变终点位置");
    EXPECT_EQ(CString(first[0]->toolTipFunc()(first[0])), L"拉伸夹点");
    for (AcDbGripData* grip : first) delete grip;
    for (AcDbGripData* grip : second) delete grip;
}

TEST_F(EntityTest, CopiesFromAPipeWithoutImplementationOrFromNothing) {
    AddDuct("duct", {0, 0, 0}, {4000, 0, 0});
    TDbPipeBase bare;
    bare.GetSpecialtyData()->SetAt(keys::kStart, AcGePoint3d(1, 2, 3));
    TDbPipeBase copy;
    EXPECT_EQ(copy.copyFrom(&bare), Acad::eOk);
    EXPECT_THAT(copy.StartPoint(), IsAt(1, 2, 3));
    EXPECT_THAT(copy.EndPoint(), IsAt(0, 0, 0));
    EXPECT_EQ(bare.copyFrom(Open<TDbHvacDuct>("duct").get()), Acad::eOk);
    EXPECT_THAT(bare.EndPoint(), IsAt(4000, 0, 0));

    const auto fitting = Make<TDbHvacFitting>();
    const auto equipment = Make<TDbEEquipment>();
    TDbPartBase part;
    for (AcDbObject* object : std::initializer_list<AcDbObject*>{&copy, fitting.get(), equipment.get(), &part}) {
        EXPECT_EQ(object->copyFrom(nullptr), Acad::eOk) << object->isA()->name();
    }
}

TEST_F(EntityTest, AFailedWblockCloneAnswersItsStatus) {
    AddFromCatalogue("duct_flange", "flange-rect-open");
    AddFromCatalogue("tray_accessories", "equipment-cabinet");
    AddDuct("duct", {0, 0, 0}, {4000, 0, 0});
    // A clone has to go into a block; another entity is none.
    for (const char* name : {"flange-rect-open", "equipment-cabinet", "duct"}) {
        AcDbIdMapping idMap;
        AcDbObject* clone = nullptr;
        TDbPartBase notABlock;
        EXPECT_EQ(Open<AcDbEntity>(name)->subWblockClone(&notABlock, clone, idMap), Acad::eWrongObjectType) << name;
        EXPECT_EQ(clone, nullptr);
    }
}

TEST_F(EntityTest, ReadingRefusesImpossibleCountsAndAnswersTheFilersError) {
    AddFromCatalogue("duct_flange", "flange-rect-open");
    AddFromCatalogue("tray_accessories", "equipment-cabinet");
    const auto filed = [&](const char* name) {
        AcDbMemoryFiler filer;
        EXPECT_EQ(Open<AcDbEntity>(name)->dwgOutFields(&filer), Acad::eOk);
        return filer.data();
    };
    const auto read = [](AcDbObject& object, std::string data) {
        AcDbMemoryFiler filer(AcDb::kCopyFiler, std::move(data));
        return object.dwgInFields(&filer);
    };

    // A fitting ends with its count of covered ids, then its class's version: a tag and two bytes.
    std::string fitting = filed("flange-rect-open");
    const auto intact = Make<TDbHvacFitting>();
    EXPECT_EQ(read(*intact, fitting), Acad::eOk);
    EXPECT_EQ(intact->GetInterfaceCount(), 2);
    constexpr std::int32_t kTooMany = 0x7FFFFFFF;
    fitting.replace(fitting.size() - 3 - sizeof kTooMany, sizeof kTooMany, reinterpret_cast<const char*>(&kTooMany),
                    sizeof kTooMany);
    EXPECT_NE(read(*Make<TDbHvacFitting>(), fitting), Acad::eOk);

    // Equipment whose data is cut short.
    const std::string equipment = filed("equipment-cabinet");
    EXPECT_NE(read(*Make<TDbEEquipment>(), equipment.substr(0, equipment.size() / 2)), Acad::eOk);
}

TEST_F(EntityTest, AMoveInPlanKeepsTheHeightUnlessItGoesStraightUp) {
    // The cabinet stands 800 × 400 × 1800 on the floor about (12000, 0, 0).
    AddFromCatalogue("tray_accessories", "equipment-cabinet");
    Do(R"({"do": "move", "of": "equipment-cabinet", "by": [100, 0, 50]})");
    EXPECT_THAT(AskPoints("equipment-cabinet", "bodyBox"), PointsAre({{11700, -200, 0}, {12500, 200, 1800}}));
    Do(R"({"do": "move", "of": "equipment-cabinet", "by": [0, 0, 50]})");
    EXPECT_THAT(AskPoints("equipment-cabinet", "bodyBox"), PointsAre({{11700, -200, 50}, {12500, 200, 1850}}));
    // A copy is a fresh clone until it is transformed, which COPY does at once.
    Do(R"({"do": "copy", "of": "equipment-cabinet", "as": ["copy"], "by": [0, 1000, 30]})");
    EXPECT_THAT(AskPoints("copy", "bodyBox"), PointsAre({{11700, 800, 50}, {12500, 1200, 1850}}));
    EXPECT_EQ(Map("copy").Get(keys::kFreshClone, -1), 0);
}

TEST_F(EntityTest, EquipmentOnALayerThatIsOffDrawsNoPlanAndTheThirdDimensionOnlyHasNoXml) {
    const char* hanger =
        R"({"do": "add", "as": "$1", "class": "TDbEEquipment", "layer": "$2", "map": {"FitSrv": "CabFit",
        "Runtime": 26, "Type": 2, "Start": [0, 0, 3000], "End": [600, 0, 3000], "Normal": [0, 0, 1],
        "IsDrawPedestal": 0}})";
    Do(R"({"do": "layer", "name": "hidden", "off": true})");
    Do(hanger, "hidden", "hidden");
    Do(hanger, "shown", "shown");
    EXPECT_THAT(Ask("hidden", "draw2d").Items(), SizeIs(0));
    EXPECT_THAT(Ask("shown", "draw2d"),
                JsonNear(R"([{"type": "polyline", "points": [[0, 0, 3000], [600, 0, 3000]]}])"));

    EXPECT_THAT(Ask("shown", "xml").Text(), testing::StartsWith("<VYX_EQUIPMENT"));
    Do(R"({"do": "put", "of": "shown", "map": {"I14": 2}})");
    EXPECT_EQ(Ask("shown", "xml").Text(), "");
}

TEST_F(EntityTest, TheOlderFilingKeepsTheMapAtEachLevelAndNotesTheObjectsOwnId) {
    AddFromCatalogue("duct_flange", "flange-rect-open");
    AddFromCatalogue("tray_accessories", "support");
    const std::vector<Port> flangePorts = Ports("flange-rect-open");
    const JsonView supportPlan = Ask("support", "draw2d");
    Do(R"({"do": "set", "saveVersion": 9})");
    SaveAndOpen("drw");
    for (const char* name : {"flange-rect-open", "support"}) {
        EXPECT_EQ(Map(name).Get(keys::kThisId, AcDbObjectId()), Id(name)) << name;
    }
    ASSERT_THAT(Ports("flange-rect-open"), SizeIs(flangePorts.size()));
    EXPECT_THAT(Ports("flange-rect-open")[1].at, IsAt(flangePorts[1].at));
    EXPECT_THAT(Ask("support", "draw2d"), JsonNear(supportPlan.Dump()));
}

TEST_F(EntityTest, NormalsPlacementsAndCurveAnswersWithoutAnImplementation) {
    // A fitting falls back on its main branch, a part on the world's Z axis.
    const auto fitting = Make<TDbHvacFitting>();
    TDbPartBase part;
    for (TDbInterfacesObj* object : std::initializer_list<TDbInterfacesObj*>{fitting.get(), &part}) {
        object->GetSpecialtyData()->SetAt(keys::kMainBranch, AcGeVector3d(1, 0, 0));
    }
    EXPECT_THAT(fitting->normal(), IsAt(1, 0, 0));
    EXPECT_THAT(part.normal(), IsAt(0, 0, 1));
    EXPECT_EQ(part.transformBy(AcGeMatrix3d::translation({1, 0, 0})), Acad::eNotApplicable);

    // Storing a placement answers 6 all the same.
    const auto equipment = Make<TDbEEquipment>();
    EXPECT_TRUE(equipment->GetTransform().isEqualTo(AcGeMatrix3d()));
    const AcGeMatrix3d placement = AcGeMatrix3d::translation({10, 20, 30});
    EXPECT_EQ(equipment->SetTransform(placement), Acad::eOutOfMemory);
    EXPECT_TRUE(equipment->GetTransform().isEqualTo(placement));
    // Equipment is no curve, but says it has a length.
    AcGePoint3d start(7, 8, 9);
    EXPECT_EQ(equipment->getStartPoint(start), Acad::eOk);
    EXPECT_THAT(start, IsAt(7, 8, 9));
    double length = 0;
    EXPECT_EQ(equipment->getDistAtParam(3, length), Acad::eOk);
    EXPECT_EQ(length, 0.1);
}

TEST_F(EntityTest, AFittingTakesAnyExtensionByParameterAsDone) {
    AddFromCatalogue("duct_flange", "flange-rect-open");
    EXPECT_EQ(Open<TDbFittingBase>("flange-rect-open", AcDb::kForWrite)->extend(0.5), Acad::eOk);
}

}  // namespace
