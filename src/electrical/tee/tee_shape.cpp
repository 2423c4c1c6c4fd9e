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
    const double B = width;
    const AcGePoint3d start = M - a * (l1 / 2), end = M + a * (l1 / 2);
    if (const UprightRow* row = UprightRowOf(kind))
        return {start, end, M + b * BranchEnd(*this, *row) + nb * BranchDepth(*this, *row)[0]};
    switch (kind) {
        case TeeKind::kHorizontal: return {start, end, M + b * (l2 - B / 2)};
        case TeeKind::kCornerDown: return {M + a * (l1 - B / 2), M + b * l2 - nb * (B / 2), M + b2 * (l1 - B / 2)};
        default: break;
    }
    return {M, M, M};
}

namespace {

using enum FrameVector;

// clang-format off
constexpr UprightRow kUprightRows[] = {
    // kind                    rises  flush  main rise         main across    branch across  box flare         opening by H  opening flush
    {TeeKind::kUp,             true,  false, kMainOpening,     kPlane,        kPlane,        kMinorBranch,     true,         false},
    {TeeKind::kDown,           false, false, kMainOpening,     kPlane,        kPlane,        kMinorBranch,     true,         false},
    {TeeKind::kSideMiddleUp,   true,  false, kMainOpening,     kMinorOpening, kMain,         kMainOpeningBack, false,        false},
    {TeeKind::kSideDown,       false, true,  kMainOpening,     kMinorOpening, kMain,         kMinorBranch,     false,        true},
    {TeeKind::kSideMiddleDown, false, false, kMainOpening,     kMinorOpening, kMain,         kMainOpening,     false,        false},
    {TeeKind::kSideUp,         true,  true,  kMinorBranchBack, kMinorOpening, kMain,         kMainOpeningBack, false,        false},
};
// clang-format on

}  // namespace

const UprightRow* UprightRowOf(TeeKind kind) {
    for (const UprightRow& row : kUprightRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

AcGeVector3d VectorOf(const TeeFrame& f, FrameVector v) {
    switch (v) {
        case kMinorBranch: return f.b;
        case kMinorBranchBack: return -f.b;
        case kMainOpening: return f.na;
        case kMainOpeningBack: return -f.na;
        case kPlane: return f.Plane();
        case kMinorOpening: return f.nb;
        case kMain: return f.a;
    }
    return {};
}

double BranchEnd(const TeeFrame& f, const UprightRow& row) {
    return row.rises ? f.l2 - f.height : f.l2;
}

double FlareOffset(const TeeFrame& f, const UprightRow& row) {
    // The middle section lies (L2 − H)/2 or (L2 + H)/2 along MinBr.
    const double middle = row.rises ? (f.l2 - f.height) / 2 : (f.l2 + f.height) / 2;
    return middle - BranchEnd(f, row);
}

std::array<double, 2> BranchDepth(const TeeFrame& f, const UprightRow& row) {
    if (row.flush) return {-f.width / 2, f.height - f.width / 2};
    return {-f.height / 2, f.height / 2};
}

std::array<AcGeVector3d, 3> TeeFrame::ArmDirections() const {
    if (kind == TeeKind::kCornerDown) return {a, b, b2};
    return {-a, a, b};
}

}  // namespace tray::tee
