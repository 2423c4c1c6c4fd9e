#include "electrical/tee/tee_shape.h"

#include "electrical/common/tray_keys.h"

namespace tray::tee {

constexpr Key kTeeKind = L"Tee";

std::optional<TeeKind> KindOf(const TDbXDataMap& map) {
    const int code = map.Get(kTeeKind, 0);
    if (code < 1 || code > 9) return std::nullopt;
    return static_cast<TeeKind>(code);
}

std::optional<TeeFrame> TeeFrame::Read(const TDbXDataMap& map) {
    const auto kind = KindOf(map);
    if (!kind || *kind == TeeKind::kUpperCorner) return std::nullopt;
    if (!HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kMinorOpening, kLength1, kLength2, kWidth, kHeight}))
        return std::nullopt;
    return AsStored(map);
}

TeeFrame TeeFrame::AsStored(const TDbXDataMap& map) {
    TeeFrame f;
    f.kind = KindOf(map).value_or(TeeKind::kUpperCorner);
    f.mid = map.Get(keys::kMid, AcGePoint3d());
    f.a = UnitVector(map, kMainBranch);
    f.b = UnitVector(map, kMinorBranch);
    f.b2 = UnitVector(map, kMinorBranch2);
    f.na = UnitVector(map, kMainOpening);
    f.nb = UnitVector(map, kMinorOpening);
    f.nb2 = UnitVector(map, kMinorOpening2);
    f.l1 = map.Get(kLength1, 0.0);
    f.l2 = map.Get(kLength2, 0.0);
    f.width = map.Get(kWidth, 0.0);
    f.height = map.Get(kHeight, 0.0);
    return f;
}

std::array<AcGePoint3d, 3> TeeFrame::Ports() const {
    const AcGePoint3d& M = mid;
    const double B = width, H = height;
    const AcGePoint3d start = M - a * (l1 / 2), end = M + a * (l1 / 2);
    switch (kind) {
        case TeeKind::kHorizontal: return {start, end, M + b * (l2 - B / 2)};
        case TeeKind::kUp:
        case TeeKind::kSideMiddleUp: return {start, end, M + b * (l2 - H) - nb * (H / 2)};
        case TeeKind::kDown:
        case TeeKind::kSideMiddleDown: return {start, end, M + b * l2 - nb * (H / 2)};
        case TeeKind::kSideDown: return {start, end, M + b * l2 - nb * (B / 2)};
        case TeeKind::kSideUp: return {start, end, M + b * (l2 - H) - nb * (B / 2)};
        case TeeKind::kCornerDown: return {M + a * (l1 - B / 2), M + b * l2 - nb * (B / 2), M + b2 * (l1 - B / 2)};
        case TeeKind::kUpperCorner: break;
    }
    return {M, M, M};
}

std::array<AcGeVector3d, 3> TeeFrame::ArmDirections() const {
    if (kind == TeeKind::kCornerDown) return {a, b, b2};
    return {-a, a, b};
}

}  // namespace tray::tee
