#include <gmock/gmock.h>

#include <limits>

#include "cad/geometry/matrix.h"
#include "core/friction.h"
#include "core/text.h"
#include "kernel/xdata_map.h"

namespace {

using testing::ElementsAre;

TEST(Text, AnyCharacterServesAsTheDecimalMark) {
    const std::pair<const wchar_t*, double> cases[] = {
        {L"12.5", 12.5},     {L"-0.25", -0.25}, {L"3,75", 3.75}, {L"1.5e3", 1500},
        {L"1.5e-3", 0.0015}, {L"2E+2", 200},    {L"12abc", 12},  {L" 5", 0.5},
        {L"+5", 0.5},        {L"1.2.3", 1.2},   {L"", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(_wtof(text), value) << text;
    EXPECT_TRUE(std::isfinite(_wtof(L"9e99999999999999999999")));
    // Tiny values run on below the normal range down to zero, as dividing by ten once for each unit would.
    EXPECT_NEAR(_wtof(L"5e-320") / 5e-320, 1, 1e-3);
    EXPECT_EQ(_wtof(L"1e-400"), 0);
    EXPECT_EQ(_wtof(L"1e-99999999999999999999"), 0);
    // However many digits a number has, leading zeros count for nothing and the others for their place.
    const std::wstring zeros(400, L'0');
    EXPECT_EQ(_wtof((zeros + L"5").c_str()), 5);
    EXPECT_EQ(_wtof((zeros + L"5.25").c_str()), 5.25);
    EXPECT_EQ(_wtof((L"1.5e" + zeros + L"2").c_str()), 150);
    EXPECT_EQ(_wtof((L"1" + zeros).c_str()), std::numeric_limits<double>::max());
    EXPECT_EQ(_wtof(L"1e400"), std::numeric_limits<double>::max());
}

TEST(Text, SplitsAndFormats) {
    TDbXDataMap map;
    map.SetAt(L"S", L"100*2;200.5;300*1");
    EXPECT_THAT(GetRealsFromXDataString(map, L"S"), ElementsAre(100, 200.5));
    EXPECT_THAT(GetRealsFromXDataString(map, L"absent"), ElementsAre());

    CStringArray pieces;
    EXPECT_EQ(SplitString(L",a, ;bc", L",; ", pieces), 2);
    EXPECT_THAT(pieces, ElementsAre(L"a", L"bc"));

    EXPECT_EQ(FormatDouble(3.14159, 2), L"3.14");
    EXPECT_EQ(MatrixToString(AcGeMatrix3d::translation({1234567, 0.5, 0})),
              L"1 0 0 1.23457e+06 0 1 0 0.5 0 0 1 0 0 0 0 1 ");
}

TEST(Friction, FollowsTheMoodyChart) {
    EXPECT_DOUBLE_EQ(CalcFrictionFactor(0.15, 500, 1000), 0.064);
    EXPECT_NEAR(CalcFrictionFactor(0.15, 500, 1e5), 0.01947, 1e-5);
    // 750 × 375 is 500 across; 3 m/s then gives Re = 1e5, and λ · 10 m / 0.5 m · 1.2 · 3² / 2 is 2.103 Pa.
    EXPECT_NEAR(CalcRectDuctFrictionLoss({1.2, 15}, 0.15, 750, 375, 10, 3), 2.103, 0.001);
    EXPECT_EQ(CalcDuctFrictionLoss({}, 0.15, 500, 10, 3), 0);
}

}  // namespace
