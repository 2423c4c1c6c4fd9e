// The fields of a duct label's format, and how a format is split into its four parts.
#include <gmock/gmock.h>

#include <numbers>

#include "annotation/duct_label/duct_fields.h"
#include "cad/editor/host.h"
#include "kernel/xdata_map.h"

namespace {

TDbXDataMap Duct(int section, double width, double height, const AcGePoint3d& end = {3000, 0, 2600}) {
    TDbXDataMap duct;
    duct.SetAt(L"I0", section);
    duct.SetAt(L"R2", width);
    duct.SetAt(L"R3", height);
    duct.SetAt(L"Start", AcGePoint3d(0, 0, 2600));
    duct.SetAt(L"End", end);
    return duct;
}

CString Translated(const TDbXDataMap& duct, const wchar_t* format, int elevationKind = 0, Air air = {}) {
    const DuctFieldSource source{.duct = &duct, .elevationKind = elevationKind, .air = air};
    return TranslateDuctFormat(format, source).value_or(L"(none)");
}

TEST(DuctFields, SizesOfRectangularAndRoundDucts) {
    const Host host;
    const TDbXDataMap rectangular = Duct(0, 1000, 500);
    const TDbXDataMap round = Duct(1, 630, 630);
    const struct {
        const TDbXDataMap& duct;
        const wchar_t* format;
        const wchar_t* expected;
    } kCases[] = {
        {rectangular, L"DV_WIDTH0xDV_HEIGH0|||", L"1000x500|||"},
        {round, L"DV_WIDTH0xDV_HEIGH0|||", L"%%C630|||"},
        // The switch token after the sizes chooses the sign and goes; a rectangular duct just loses it.
        {round, L"DV_WIDTH0xDV_HEIGH0(DV_THICK1)|||", L"D630|||"},
        {round, L"DV_WIDTH0xDV_HEIGH0(DV_THICK0)|||", L"%%C630|||"},
        {rectangular, L"DV_WIDTH0xDV_HEIGH0(DV_THICK1)|||", L"1000x500|||"},
        // The first digit sets the decimals of every occurrence; the second stays.
        {rectangular, L"DV_WIDTH1/DV_WIDTH2|||", L"1000.0/1000.02|||"},
        // Only a digit is a precision: anything else stays in the text, and the value has no decimals.
        {rectangular, L"DV_WIDTH%s|DV_WIDTH*|DV_HEIGH|", L"1000%s|1000*|500|"},
        {rectangular, L"DV_DIAMETER1|||", L"1000.0|||"},
    };
    for (const auto& row : kCases) EXPECT_EQ(Translated(row.duct, row.format), row.expected) << row.format;
}

TEST(DuctFields, LengthElevationAndVelocity) {
    const Host host;
    // Ends at z 2600 and a height of 400: the top is 2.80 m, the bottom 2.40 m, the length 3 m.
    const TDbXDataMap duct = Duct(0, 1000, 400);
    EXPECT_EQ(Translated(duct, L"DV_LENGTH2|DV_ELEVATION2||"), L"3.00|2.80||");
    EXPECT_EQ(Translated(duct, L"DV_ELEVATION2|||", 1), L"2.60|||");
    EXPECT_EQ(Translated(duct, L"DV_ELEVATION2|||", 2), L"2.40|||");
    EXPECT_EQ(Translated(duct, L"DV_ELEVATION2|||", 7), L"0.00|||");

    TDbXDataMap withAir = duct;
    withAir.SetAt(L"R27", 7200.0);  // 2 m³/s through 0.4 m²
    EXPECT_EQ(Translated(withAir, L"DV_VELOCITY1|DV_AIRVOL0||"), L"5.0|7200||");
    TDbXDataMap flatOval = Duct(2, 600, 250);
    flatOval.SetAt(L"R27", 7200.0);
    EXPECT_EQ(Translated(flatOval, L"DV_VELOCITY1|||"), L"0.0|||");
}

TEST(DuctFields, FrictionLossOfLaminarFlow) {
    const Host host;
    // A round duct of 100 mm carrying air at 0.2 m/s over 10 m: Re = 0.2 · 0.1 / 15e-6 = 1333, so λ = 64 / Re = 0.048
    // and the loss is λ · L / D · ρ v² / 2 = 0.048 · 100 · 1.2 · 0.04 / 2 = 0.1152 Pa.
    TDbXDataMap duct = Duct(1, 100, 100, {10000, 0, 2600});
    duct.SetAt(L"R27", 0.2 * std::numbers::pi / 4 * 0.01 * 3600);
    EXPECT_EQ(Translated(duct, L"DV_WAYRESIS4|DV_VELOCITY2||", 0, {.density = 1.2, .viscosity = 15}), L"0.1152|0.20||");
    // Without air there is no loss, and no number that is not one.
    EXPECT_EQ(Translated(duct, L"DV_WAYRESIS2|||"), L"0.00|||");
}

TEST(DuctFields, WithoutADuctEveryFieldIsNought) {
    const Host host;
    const DuctFieldSource none;
    EXPECT_EQ(TranslateDuctFormat(L"DV_WIDTH0xDV_HEIGH0|DV_MATERIAL|DV_LENGTH1|", none), L"0x0||0.0|");
}

TEST(DuctFields, FourPartsAroundTheFirstThreeSeparators) {
    const std::optional<LabelParts> parts = SplitLabelParts(L"a||c|d|e");
    ASSERT_TRUE(parts);
    EXPECT_THAT(*parts, testing::ElementsAre(L"a", L"", L"c", L"d|e"));
    EXPECT_EQ(JoinLabelParts(*parts), L"a||c|d|e");
    EXPECT_FALSE(SplitLabelParts(L"a|b|c"));
    EXPECT_FALSE(TranslateDuctFormat(L"DV_WIDTH0|", {}));
}

}  // namespace
