// The parts of the core that read or change the current drawing.
#include <gmock/gmock.h>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/host.h"
#include "cad/editor/system_variables.h"
#include "core/clip_band.h"
#include "core/oriented_block.h"
#include "core/outline_edge.h"
#include "core/settings.h"
#include "core/temp_zoom.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"
#include "kernel/vyx_export.h"

namespace {

using P = AcGePoint3d;
using testing::ElementsAre;

// googletest builds this fixture afresh for each test, so each has its own Host and drawing. The
// context is reached through a global call instead, so SetUp empties it: a setting left by an
// earlier test would otherwise answer where a test expects a default.
class CoreInADrawing : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.LoadModule(L"vyx_kernal.arx"));
        GetGlobalContext()->Empty();
    }

    // Writes straight to the drawing's fields and leaves the context alone, so a test can make the
    // two disagree and see which one is read.
    static void SetField(const wchar_t* name, const TXData& value) { GetDwgGlobal(AcDb::kForWrite)->SFD(name, value); }
    static TDbXDataMap Fields() { return GetDwgGlobal(AcDb::kForWrite)->FieldMap(); }
    AcDbObjectId Layer(const wchar_t* name) { return host.Drawing().ensureLayer(name); }

    // The order of the layers matters: plain elements are expected on the first, covered ones on
    // the second and center lines on the third.
    QXGiExplodeDraw::Entities Draw(const TComplexCurve& chain, int edgeWeight = 0) {
        QXGiExplodeDraw stream;
        TDbExtentsEdge(chain).ExplodeOrDraw2d(stream, Layer(L"own"), Layer(L"dash"), Layer(L"axis"), nullptr,
                                              edgeWeight, 0, 100);
        return stream.Take();
    }

    // Holds one name for each entity in drawing order, so an element that draws nothing shows up
    // as a missing entry.
    std::vector<CString> LayersDrawn(const TComplexCurve& chain) {
        std::vector<CString> layers;
        for (const auto& entity : Draw(chain)) layers.push_back(entity->layer());
        return layers;
    }

    Host host;
};

// Three cases in one load. The stored extent is divided by the print scale, 25 / 100 = 0.25; the
// string "1" in model space's extended data becomes the int 1; a context value with no field stays
// 50. The first two must reach both the context and the fields.
TEST_F(CoreInADrawing, LoadingBringsOlderSettingsUpToDate) {
    SetField(L"Qolm_HideExtent", 25.0);
    TAcDbObjectPtr<AcDbObject>(host.Drawing().modelSpaceId(), AcDb::kForWrite)
        ->setXData(MakeResbufChain({{1001, L"ShowWidth"}, {1000, L"1"}}).get());
    GetGlobalContext()->SetAt(context::kPipeHideWidth, 50.0);

    GetQolmParamFromDwg();
    EXPECT_EQ(ContextValue(context::kHideExtent, 0.0), 0.25);
    EXPECT_EQ(Fields().Get(L"Qolm_HideExtent", 0.0), 0.25);
    EXPECT_EQ(ContextValue(context::kShowWidth, 0), 1);
    EXPECT_EQ(Fields().Get(L"Qolm_ShowWidth", 0), 1);
    EXPECT_EQ(ContextValue(context::kPipeHideWidth, 0.0), 50);
}

TEST_F(CoreInADrawing, AnOlderExtentStaysAsItIsUnderAPrintScaleOfZero) {
    // With no scale to divide by, the stored length is the best there is: it is neither lost nor made infinite.
    DocSetPScale(0);
    SetField(L"Qolm_HideExtent", 25.0);
    GetQolmParamFromDwg();
    EXPECT_EQ(ContextValue(context::kHideExtent, 0.0), 25.0);
    EXPECT_EQ(Fields().Get(L"Qolm_HideExtent", 0.0), 25.0);
}

// With an empty context there is nothing to save, so no field appears. The first
// MakeSureDwgHasQolmParams then writes all five with HideDraw at 1; the second finds them there
// and must not replace that 1 with the context's newer 0.
TEST_F(CoreInADrawing, SavingFillsInSettingsOnce) {
    SetQolmParamToDwg(L"HideExtent");
    EXPECT_TRUE(Fields().IsEmpty());

    SetGlobalContext(L"HideDraw", 1);
    MakeSureDwgHasQolmParams();
    SetGlobalContext(L"HideDraw", 0);
    MakeSureDwgHasQolmParams();
    EXPECT_EQ(Fields().Length(), 5);
    EXPECT_EQ(DrawingSetting(context::kHideDraw, 7), 1);
}

TEST_F(CoreInADrawing, ADrawingsOwnSettingHoldsOverTheContextAtEveryReading) {
    // The five settings that a drawing holds, and a key of the context that it does not.
    for (const std::wstring_view key : {context::kHideDraw, context::kHideExtent, context::kShowWidth,
                                        context::kPipeHideWidth, context::kPipeDuctBreak, context::kCableHideExtent}) {
        SCOPED_TRACE(testing::Message() << std::wstring(key));
        const std::wstring field = L"Qolm_" + std::wstring(key);
        // Nothing is set for this key yet, as earlier rounds wrote only their own keys; the
        // fallback 7 therefore answers. The steps below build on each other: context over
        // fallback, then field over context.
        EXPECT_EQ(DrawingSetting(key, 7), 7);
        GetGlobalContext()->SetAt(key, 2);
        EXPECT_EQ(DrawingSetting(key, 7), 2);
        SetField(field.c_str(), 5);
        EXPECT_EQ(DrawingSetting(key, 7), 5);
        EXPECT_EQ(DrawingSetting(field, 7), 5);  // named as the field itself
        SetField(field.c_str(), 4.5);
        EXPECT_EQ(DrawingSetting(key, 0.0), 4.5);
        // The fallback's type decides which values count. The field now holds 4.5, which an int
        // reading passes over, so the context's 2 answers, not a rounded 4 and not the fallback.
        EXPECT_EQ(DrawingSetting(key, 7), 2);  // a real is no int
    }
}

TEST_F(CoreInADrawing, ElementsFindTheirLayers) {
    TComplexCurve chain;
    chain.append(LineElement({0, 0, 0}, {1, 0, 0}));
    chain.append(LineElement({0, 0, 0}, {0, 0, 9}));  // a point in plan
    chain.append(LineElement({0, 0, 0}, {1, 0, 0}, {.marker = kCenterLineMarker}));
    chain.append(LineElement({0, 0, 0}, {1, 0, 0}, {.layer = Layer(L"lining")}));
    chain.append(LineElement({0, 0, 0}, {1, 0, 0}, {.marker = kOwnColorMarker, .layer = Layer(L"lining"), .color = 3}));
    // The index that append returns leads back to the stored arc, so that it is marked as covered
    // inside the chain.
    chain.atByRef(chain.append(ArcElement({0, 0, 0}, {1, 1, 0}, {2, 0, 0}))).covered = 1;

    SetGlobalContext(L"HideDraw", 0);
    // Six elements give four entities: the point in plan draws nothing, and the covered arc is
    // left out while HideDraw is 0. The last entity is then the element with its own color, 3.
    EXPECT_THAT(LayersDrawn(chain), ElementsAre(L"own", L"axis", L"lining", L"own"));
    EXPECT_EQ(Draw(chain).back()->colorIndex(), 3);
    // The field overrules the context's 0, so the covered arc now comes last, on the dash layer.
    // Its color 256 is AutoCAD's index for ByLayer.
    SetField(L"Qolm_HideDraw", 1);
    EXPECT_THAT(LayersDrawn(chain), ElementsAre(L"own", L"axis", L"lining", L"own", L"dash"));
    EXPECT_EQ(Draw(chain).back()->colorIndex(), 256);
}

TEST_F(CoreInADrawing, AWeightedArcBecomesAWidePolylineOnTheSameSide) {
    TComplexCurve chain;
    chain.append(ArcElement({0, 0, 30}, {100, 100, 30}, {200, 0, 30}, {.width = 0.5}));
    EXPECT_TRUE(AcDbArc::cast(Draw(chain).front().get()));

    // The entities stay in a variable because the polyline below is a reference into them. The
    // width 0.5 comes out as 50, and the height 30 is dropped. A bulge of the wrong sign would put
    // the middle at (100, -100, 0).
    const auto drawn = Draw(chain, 1);
    const auto& polyline = dynamic_cast<const AcDbPolyline&>(*drawn.front());
    double width = 0;
    polyline.getConstantWidth(width);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(polyline.SegmentAt(0).Middle(), P(100, 100, 0));
}

TEST_F(CoreInADrawing, APipeHidesABandOfTheDrawingsWidth) {
    const AcDbLine line({0, 0, 0}, {1000, 0, 200});
    EXPECT_TRUE(MakeCurveClipFaces(line).empty());
    GetGlobalContext()->SetAt(context::kPipeHideWidth, 50.0);
    // The field's 25 wins over the context's 50 and is laid off to each side of the line. The face
    // lies at the mean height, (0 + 200) / 2 = 100, and stops 0.1 short of both ends.
    SetField(L"Qolm_PipeHideWidth", 25.0);
    EXPECT_THAT(MakeCurveClipFaces(line),
                ElementsAre(Quad{P(0.1, 25, 100), P(999.9, 25, 100), P(999.9, -25, 100), P(0.1, -25, 100)}));
    // A vertical line is a point in plan and has no direction to lay a band along.
    EXPECT_TRUE(MakeCurveClipFaces(AcDbLine({0, 0, 0}, {0, 0, 900})).empty());

    // 50° to each side of the middle: three steps of 15° and the rest.
    const AcDbArc arc({0, 0, 0}, 1000, 0, Radians(100));
    const std::vector<Quad> faces = MakeCurveClipFaces(arc);
    // Each side takes 15 + 15 + 15 + 5 degrees, four faces, so eight in all. The last one reaches
    // the arc's start at angle 0, where the outer edge is 1000 + 25 and the inner one, checked on
    // the boundary, 1000 - 25.
    ASSERT_EQ(faces.size(), 8U);
    EXPECT_EQ(faces.back()[1], P(1025, 0, 0));
    TComplexCurve boundary;
    MakeCurveClipBoundary(arc, boundary);
    ASSERT_EQ(boundary.length(), 4);
    EXPECT_EQ(boundary[2].end, P(975, 0, 0));
}

TEST_F(CoreInADrawing, ABlockIsTurnedOnceForEachOrientation) {
    const AcDbObjectId fan = host.Drawing().ensureBlock(L"fan");
    host.Drawing().append(std::make_unique<AcDbLine>(P(0, 0, 0), P(10, 20, 30)), fan);
    const auto frame = [&](AcGeScale3d& scale, AcDbExtents* extents) {
        return MakeSpecEquipmentFrame(fan, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, scale, extents);
    };

    // Seen along Y, the block makes three quarter turns about X, which swaps its depth and its height.
    AcGeScale3d scale(2, 3, 4);
    AcDbExtents extents;
    // The scale is read and written: its Y and Z factors come back swapped. The turn takes (10,
    // 20, 30) to (10, 30, -20), and scaling by (2, 4, 3) gives (20, 120, -60), hence the lowest
    // corner at z = -60.
    const AcDbObjectId copy = frame(scale, &extents);
    EXPECT_EQ(acdbSymbolName(copy), L"fan_027001.0000000.0000000.000000");
    EXPECT_EQ(P(scale.sx, scale.sy, scale.sz), P(2, 4, 3));
    EXPECT_EQ(extents.minPoint(), P(0, 0, -60));
    // The same orientation finds the existing copy even though the scale passed in has changed by
    // now. The single entity counted below shows that the line was not added to it a second time.
    EXPECT_EQ(frame(scale, nullptr), copy);
    EXPECT_EQ(TAcDbObjectPtr<AcDbBlockTableRecord>(copy)->entityIds().size(), 1U);
}

TEST_F(CoreInADrawing, ATemporaryZoomShowsTheWindowAndPutsAllBack) {
    // The UCS is a quarter turn from the world, so its X axis tells whether a zoom has switched to
    // world axes.
    acedSetCurrentUCS({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    const double corner[3] = {0, 0, 0};
    const double near[3] = {100, 100, 0};
    const double far[3] = {45000, 0, 0};  // along the world's Y axis
    {
        const TTempZoom unneeded(corner, near, 1);
        EXPECT_EQ(GetUcsXAxis(), AcGeVector3d::kYAxis);
    }
    {
        // The far corner does not fit the present view, so the UCS becomes the world's and 10
        // pixels grow from 100 to 500 units. The destructor puts both back, which is why each zoom
        // sits in its own braces.
        const TTempZoom zoom(corner, far, 1);
        EXPECT_EQ(GetUcsXAxis(), AcGeVector3d::kXAxis);
        EXPECT_DOUBLE_EQ(PixelToDrawingSize(10), 500);
    }
    EXPECT_EQ(GetUcsXAxis(), AcGeVector3d::kYAxis);
    EXPECT_DOUBLE_EQ(PixelToDrawingSize(10), 100);
}

// The matrix stands in for the translation of each point where many are turned at once, so it must answer to the bit.
TEST_F(CoreInADrawing, TheWorldToUcsMatrixAnswersAsTheTranslationDoes) {
    acedSetCurrentUCS({100, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    // Less the origin, the point is (0, 50, 7). Along the UCS axes (0, 1, 0) and (-1, 0, 0) that
    // is x = 50 and y = 0, with z unchanged.
    const P turned = WcsToUcsTransform() * P(100, 50, 7);
    EXPECT_DOUBLE_EQ(turned.x, 50);
    EXPECT_NEAR(turned.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(turned.z, 7);

    // These axes are tilted unit vectors at right angles, with parts that binary fractions cannot
    // hold exactly, so a different order of arithmetic could show in the last bit.
    acedSetCurrentUCS({123.25, -40.5, 3000}, {0.6, 0.8, 0}, {-0.48, 0.36, 0.8});
    for (const P& point : {P(0, 0, 0), P(1e5 / 3, -2e4 / 7, 3000.1), P(-12345.678, 98765.4321, -0.001)}) {
        const P byMatrix = WcsToUcsTransform() * point;
        const P translated = WcsToUcs(point);
        // Coordinates are compared one by one with ==, leaving no tolerance to hide a difference.
        EXPECT_TRUE(byMatrix.x == translated.x && byMatrix.y == translated.y && byMatrix.z == translated.z);
    }
}

}  // namespace
