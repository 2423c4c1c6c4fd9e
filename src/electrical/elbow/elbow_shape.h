// What a tray elbow is: its code, the family of shapes that the code belongs to, its sizes and directions, and where
// its two ports lie. Every drawing, body and answer of the elbow starts from an `ElbowShape`.
//
// Fifteen codes make nine families: left and right hands share one shape, which the stored vectors turn, and codes 11
// to 14 are names without a shape.
#pragma once

#include <array>
#include <optional>

#include "cad/geometry/point.h"
#include "electrical/common/tray_keys.h"

class TDbXDataMap;

namespace elbow {

inline constexpr tray::Key kCode = tray::kElbowKind;
inline constexpr tray::Key kAppearance = L"EAppType";  ///< kAllEdges: every line is an edge, joined ends dropped
inline constexpr int kAllEdges = 3;
inline constexpr tray::Key kCenterArcPoint = L"DblArc_Elbow_CenterLine_pt";
inline constexpr tray::Key kCornerArcPoint = L"DblArc_Elbow_CorArc_pt";

enum class Family {
    kNone,  ///< a name only
    kFlat90,
    kFlat135,
    kUp90,
    kUp135,
    kDown90,
    kDown135,
    kSideDown,
    kSideUp,
    kDownOutward,
};

struct Code {
    const wchar_t* troughName;
    Family family;
};

/// By code, from 1.
inline constexpr std::array<Code, 15> kCodes = {{
    {L"槽式水平等径弯通", Family::kFlat90},
    {L"槽式135度水平等径弯通", Family::kFlat135},
    {L"槽式垂直等径上弯通", Family::kUp90},
    {L"槽式135度垂直等径上弯通", Family::kUp135},
    {L"槽式垂直等径下弯通(向内开口)", Family::kDown90},
    {L"槽式135度垂直等径下弯通", Family::kDown135},
    {L"槽式垂直等径左下弯通", Family::kSideDown},
    {L"槽式垂直等径右下弯通", Family::kSideDown},
    {L"槽式垂直等径左上弯通", Family::kSideUp},
    {L"槽式垂直等径右上弯通", Family::kSideUp},
    {L"槽式垂直等径转动弯通", Family::kNone},
    {L"槽式水平Z字右偏弯通", Family::kNone},
    {L"槽式水平Z字左偏弯通", Family::kNone},
    {L"槽式垂直高低等径弯通", Family::kNone},
    {L"槽式垂直等径左下弯通(向外开口)", Family::kDownOutward},
}};

/// Nothing for a code outside 1 to 15.
std::optional<Code> CodeOf(int code);

/// The plane in which the two legs lie, by the world axis that it is square to.
enum class LegPlane { kXY, kYZ, kZX, kOblique };

// tan 22.5°, the mitre of a 135° bend, and sin 45° = cos 45°.
inline constexpr double kTan22 = 0.41421356237309503;
inline constexpr double kSin45 = 0.70710678118654757;

struct ElbowShape {
    int code = 0;
    Family family = Family::kNone;
    tray::Style style = tray::Style::kTrough;
    AcGePoint3d mid;
    /// The legs: a along the first, b from "Mid" out along the second; n and m open the trays of the first and second.
    AcGeVector3d a, b, n, m;
    double length = 0, length1 = 0, length2 = 0, width = 0, height = 0;
    /// A reducing elbow of code 1 or 2, with the widths of its two arms.
    bool reducing = false;
    double mainWidth = 0, branchWidth = 0;
    int corner = -1;
    bool covered = false;

    /// Nothing for a code outside 1 to 15. Absent sizes and directions read as zero.
    static std::optional<ElbowShape> Read(const TDbXDataMap& map);

    /// The unit normal of the legs' plane; zero when they are parallel.
    AcGeVector3d LegNormal() const { return a.crossProduct(b).normal(); }
    LegPlane Plane() const;
    /// Square to a leg within the legs' plane: a and b turned a quarter clockwise about the legs' normal.
    AcGeVector3d SideOfA() const { return a.crossProduct(LegNormal()); }
    AcGeVector3d SideOfB() const { return b.crossProduct(LegNormal()); }
    bool IsRightAngled() const;
};

/// Both ports, in index order. A code-4 elbow's second port ends its sloping leg; `InPlan` puts it level with "Mid".
enum class PortForm { kReal, kInPlan };
std::array<AcGePoint3d, 2> PortPoints(const ElbowShape& shape, PortForm form = PortForm::kReal);

}  // namespace elbow
