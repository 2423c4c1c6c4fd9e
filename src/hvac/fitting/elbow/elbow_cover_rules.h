// What the outline polyline and the hiding faces of an elbow agree on: which outline a style has, how wide it is, and
// the bend that both are built from.
#pragma once

#include <optional>

#include "hvac/fitting/elbow/elbow_shape.h"

class TDbXDataMap;

namespace elbow {

/// The straight piece at each port of the cover: always the full one.
inline constexpr double kCoverStub = 50.0;
inline constexpr const wchar_t* kSilhouetteFailed = L"\n倾斜弯头消隐面计算失败!";

struct HalfWidths {
    double start = 0;
    double end = 0;
};

/// A single-line elbow covers the band of the setting "HideWidth", where that is set.
HalfWidths SingleLineRule(const ElbowParams& params, HalfWidths halves);
/// Half the widths, grown by the silencer margin where the style's family widens its outline.
HalfWidths WidenedHalves(double startWidth, double endWidth, bool widen);

enum class Outline { kArc, kSegmented, kInnerBevel, kInnerArc, kRightAngle };

/// None for a style out of range, or a vertical elbow drawn single-line. Single-line elbows are covered as arcs or
/// as right angles.
std::optional<Outline> ChooseOutline(const ElbowParams& params);

/// What both builders read and build alike.
class CoverBase {
public:
    explicit CoverBase(const TDbXDataMap& map);

protected:
    /// Whether the family's silencer style, which grows its outline, is drawn; `fallback` stands for an absent style.
    bool Widens(Outline outline, int fallback) const;
    /// The style that a family's reader takes where the map has none.
    static int DefaultStyle(Outline outline);
    std::optional<Bend> CoverBend(HalfWidths halves) const {
        return Bend::Make(params_.start, params_.corner, params_.end, kCoverStub, halves.start, halves.end);
    }

    ElbowParams params_;
    AcGeVector3d up_;
};

}  // namespace elbow
