/*
 * Checks what curves give to the outside: their filing in both formats and the numbers that they
 * hand to a drawing interface. Tilted curves go through a saved file and must come back with the
 * same class and course. A recorder then stands in for the display and keeps the angles that arcs
 * and ellipses pass on.
 */
#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/ray.h"
#include "cad/database/database.h"
#include "cad/files/drawing_file.h"
#include "cad/graphics/world_draw.h"
#include "platform/geometry/shapes.h"

namespace {

/// One of each, none of them in plan, so that object and world coordinates differ.
Curves TiltedCurves() {
    // Its length is 5, not 1, so a curve must cope with a normal that is not a unit vector. It is
    // square to kX, the ellipses' major direction.
    const V normal(0, 3, -4);
    auto polyline = std::make_unique<AcDbPolyline>(Closed({{0, 0}, {20, 0, -0.5}, {20, 10}}));
    polyline->setNormal(normal);
    polyline->setElevation(7);
    polyline->setWidthsAt(1, 2, 3);

    Curves curves;
    curves.push_back(std::move(polyline));
    curves.push_back(std::make_unique<AcDbLine>(P(1, 2, 3), P(4, 5, 6)));
    curves.push_back(std::make_unique<AcDbRay>(P(1, 2, 3), normal));
    curves.push_back(std::make_unique<AcDbCircle>(P(1, 2, 3), normal, 5));
    // Runs from 5 through zero to 1, a sweep of 1 - 5 + 2 pi, about 2.28.
    curves.push_back(std::make_unique<AcDbArc>(P(1, 2, 3), normal, 5, 5, 1));
    // A full turn that starts at 1: reducing the end angle by a turn would leave it with no sweep.
    curves.push_back(std::make_unique<AcDbArc>(P(1, 2, 3), normal, 5, 1, 1 + kTwoPi));
    curves.push_back(std::make_unique<AcDbEllipse>(P(1, 2, 3), normal, kX * 4, 0.5));
    // With a ratio of 1.5 the second axis is longer than the first, 6 against 4.
    curves.push_back(std::make_unique<AcDbEllipse>(P(1, 2, 3), normal, kX * 4, 1.5, 5, 1));
    return curves;
}

TEST(CurveFiling, EveryCurveSurvivesBothFormats) {
    const Curves originals = TiltedCurves();
    AcDbDatabase drawing;
    // The drawing takes ownership of its curves, so it gets a second set and the originals stay
    // for comparison.
    for (auto& curve : TiltedCurves()) drawing.append(std::move(curve));

    for (const DrawingFormat format : {DrawingFormat::kDrw, DrawingFormat::kDxf}) {
        FileReport report;
        const auto reopened = DecodeDrawing(EncodeDrawing(drawing, format, report), format, report);
        ASSERT_TRUE(reopened) << report.error;
        const std::vector<AcDbObjectId> ids = reopened->modelSpaceIds();
        ASSERT_EQ(ids.size(), originals.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const TAcDbObjectPtr<AcDbCurve> curve(ids[i], AcDb::kForRead);
            ASSERT_TRUE(curve);
            EXPECT_EQ(curve->isA(), originals[i]->isA());
            EXPECT_EQ(Course(*curve.get()), Course(*originals[i])) << "curve " << i;
        }
        double widths[2] = {};
        TAcDbObjectPtr<AcDbPolyline>(ids[0], AcDb::kForRead)->getWidthsAt(1, widths[0], widths[1]);
        EXPECT_THAT(widths, testing::ElementsAre(2, 3));
    }
}

/// Keeps the numbers of the round primitive last drawn.
class RoundRecorder : public AcGiWorldDraw, public AcGiWorldGeometry {
public:
    std::vector<double> numbers;

private:
    AcGiWorldGeometry& geometry() const override { return *const_cast<RoundRecorder*>(this); }
    // Drawing a curve here must not ask for traits; one that did would end the whole run.
    AcGiSubEntityTraits& subEntityTraits() const override { std::abort(); }

    bool circularArc(const P&, double radius, const V&, const V& start, double sweep, AcGiArcType) override {
        numbers = {radius, start.x, start.y, sweep};
        return true;
    }
    bool ellipticalArc(const P&, const V&, double major, double minor, double start, double end, double tilt,
                       AcGiArcType) override {
        numbers = {major, minor, start, end, tilt};
        return true;
    }
};

TEST(CurveDrawing, AnglesAreThoseOfTheObjectCoordinates) {
    const auto drawn = [](const AcDbCurve& curve) {
        RoundRecorder recorder;
        curve.worldDraw(&recorder);
        return recorder.numbers;
    };
    const auto near = [](std::vector<double> numbers) {
        return testing::Pointwise(testing::DoubleNear(1e-9), numbers);
    };
    // About -Z the object X axis is world -X, so the start angle pi points to world (1, 0). The
    // sweep is pi / 2 - pi + 2 pi, three quarters of a turn.
    EXPECT_THAT(drawn(AcDbArc(P(), -kZ, 5, kPi, kHalfPi)), near({5, 1, 0, 3 * kHalfPi}));
    // The major axis is sqrt(9 + 9) long and the minor half that, sqrt(4.5). In object axes (3, 3)
    // becomes (-3, 3), a tilt of 135 degrees.
    EXPECT_THAT(drawn(AcDbEllipse(P(), -kZ, {3, 3, 0}, 0.5, 1, 2)),
                near({std::sqrt(18.0), std::sqrt(4.5), 1, 2, 0.75 * kPi}));
}

}  // namespace
