/*
 * Turns a stored map into an elbow's geometry. The code picks the family, the map supplies sizes
 * and directions, and the plane, the right-angle test and the ports are worked out from these on
 * request. A code that is only a name still yields a shape, with family kNone, so a caller must
 * look at the family before using the ports.
 */
#include "electrical/elbow/elbow_shape.h"

#include "core/keys.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace elbow {

std::optional<Code> CodeOf(int code) {
    // Codes count from 1 and the array from 0, so code 1 reads element 0. An absent code arrives
    // here as 0 and gives nothing.
    if (code < 1 || code > static_cast<int>(kCodes.size())) return std::nullopt;
    return kCodes[code - 1];
}

std::optional<ElbowShape> ElbowShape::Read(const TDbXDataMap& map) {
    const int code = map.Get(kCode, 0);
    const auto known = CodeOf(code);
    if (!known) return std::nullopt;
    ElbowShape shape;
    shape.code = code;
    shape.family = known->family;
    shape.style = StyleOf(map);
    shape.mid = map.Get(keys::kMid, AcGePoint3d());
    shape.a = UnitVector(map, kMainBranch);
    shape.b = UnitVector(map, kMinorBranch);
    shape.n = UnitVector(map, kMainOpening);
    shape.m = UnitVector(map, kMinorOpening);
    shape.length = map.Get(kLength, 0.0);
    shape.length1 = map.Get(kLength1, 0.0);
    shape.length2 = map.Get(kLength2, 0.0);
    shape.width = map.Get(kWidth, 0.0);
    shape.height = map.Get(kHeight, 0.0);
    shape.reducing = map.Get(kReducing, 0) != 0;
    shape.mainWidth = map.Get(kMainWidth, 0.0);
    shape.branchWidth = map.Get(kBranchWidth, 0.0);
    shape.corner = map.Get(kCorner, -1);
    shape.covered = map.Get(kCover, -1) == 1;
    return shape;
}

LegPlane ElbowShape::Plane() const {
    const AcGeVector3d normal = LegNormal();
    // Parallel holds for either sense of the normal, so left and right bends give the same plane.
    if (normal.isParallelTo(AcGeVector3d::kZAxis)) return LegPlane::kXY;
    if (normal.isParallelTo(AcGeVector3d::kXAxis)) return LegPlane::kYZ;
    if (normal.isParallelTo(AcGeVector3d::kYAxis)) return LegPlane::kZX;
    return LegPlane::kOblique;
}

bool ElbowShape::IsRightAngled() const {
    const auto ports = PortPoints(*this);
    return (ports[0] - mid).isPerpendicularTo(ports[1] - mid);
}

// The sign before a follows its stored sense: a runs towards Mid in the families that subtract it
// and away from Mid in the others, while b leads out in all of them.
std::array<AcGePoint3d, 2> PortPoints(const ElbowShape& s, PortForm form) {
    const AcGePoint3d& M = s.mid;
    const double B = s.width, H = s.height, L = s.length;
    switch (s.family) {
        case Family::kFlat90:
            // Each arm stops short by half its own width: with L 500 and widths 400 and 200 the
            // ports lie 300 and 400 from Mid.
            if (s.reducing) return {M - s.a * (L - s.mainWidth / 2), M + s.b * (L - s.branchWidth / 2)};
            return {M - s.a * (L - B / 2), M + s.b * (L - B / 2)};
        case Family::kFlat135: return {M + s.a * (L + kTan22 * B / 2), M + s.b * (L + kTan22 * B / 2)};
        case Family::kUp90: return {M - s.a * (L - H), M + s.b * (L - H)};
        // In plan the sloping leg is foreshortened onto a: a length of 500 ends 353.55 beyond Mid.
        case Family::kUp135: return {M - s.a * L, form == PortForm::kReal ? M + s.b * L : M + s.a * (kSin45 * L)};
        case Family::kDown90: return {M + s.a * L, M + s.b * L};
        case Family::kDown135: return {M + s.a * (L + kTan22 * H), M + s.b * (L + kTan22 * H)};
        case Family::kSideDown: return {M + s.a * (s.length1 - B / 2), M + s.b * s.length2 - s.m * (B / 2)};
        case Family::kSideUp: return {M + s.a * (s.length1 - B / 2), M + s.b * (s.length2 - H) - s.m * (B / 2)};
        case Family::kDownOutward: return {M - s.a * (L - H), M + s.b * L};
        case Family::kNone: break;
    }
    return {AcGePoint3d(), AcGePoint3d()};
}

}  // namespace elbow
