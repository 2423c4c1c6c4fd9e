/*
 * Holds the elbow styles as one constant table and answers lookups by code, by section or as a
 * whole list. FindElbowStyle hands out a copy of a row, while ElbowStyles gives a view of the
 * static table itself.
 */
#include "hvac/fitting/elbow/elbow_style.h"

#include <span>

namespace {

using enum ElbowFamily;
using enum ElbowSections;
using enum ElbowInsert;

// A row's place must be its code less one, because FindElbowStyle indexes by position and does not
// compare codes. New rows go at the end, without gaps.
constexpr ElbowStyle kStyles[] = {
    {1, L"内外圆弧", kArc, kAny, false, kNone, false},
    {2, L"内外圆弧消声", kArc, kAny, true, kNone, true},
    {3, L"分段拟合", kSegmented, kRound, false, kNone, false},
    {4, L"内斜线", kInnerBevel, kRectangular, false, kNone, false},
    {5, L"内斜线消声", kInnerBevel, kRectangular, true, kNone, true},
    {6, L"内斜线隔板消声", kInnerBevel, kRectangular, false, kPartitions, false},
    {7, L"内斜线导流", kInnerBevel, kRectangular, false, kVanes, false},
    {8, L"内弧线", kInnerArc, kRectangular, false, kNone, false},
    {9, L"内弧线消声", kInnerArc, kRectangular, true, kNone, true},
    {10, L"内弧线隔板消声", kInnerArc, kRectangular, false, kPartitions, false},
    {11, L"内弧线筛板消声", kInnerArc, kRectangular, false, kScreens, false},
    {12, L"内弧线导流", kInnerArc, kRectangular, false, kVanes, false},
    {13, L"内外直角", kRightAngle, kRectangular, false, kNone, false},
    {14, L"内外直角消声", kRightAngle, kRectangular, true, kNone, true},
    {15, L"内外直角导流", kRightAngle, kRectangular, false, kVanes, false},
    // Drawn as style 1 with a lining, and its casing is not drawn; but its body reaches as far as a silencer's.
    {16, L"消声弯头", kArc, kAny, false, kLining, true},
};

}  // namespace

bool ElbowStyle::Offers(SectionShape section) const {
    switch (sections) {
        case kAny: return true;
        case kRound: return section == SectionShape::kRound;
        case kRectangular: return section == SectionShape::kRectangular;
    }
    // Reached only by a value outside the enumeration, which offers nothing.
    return false;
}

std::optional<ElbowStyle> FindElbowStyle(int code) {
    // The upper limit follows the table's length, so 0 and 17 both come back empty.
    if (code < 1 || code > static_cast<int>(std::size(kStyles))) return std::nullopt;
    return kStyles[code - 1];
}

std::span<const ElbowStyle> ElbowStyles() {
    return kStyles;
}
