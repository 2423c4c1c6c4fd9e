/*
 * Picks the kind of plan from how the chord lies to the UCS Z axis, and holds the geometry that
 * the plans share. DuctPlan::Of tests for a riser first, then for a level run, and what is left is
 * sloped. The helpers build on each other: PlanLeft gives the side of a straight duct, BesideAxis
 * shifts the axis by it or along an arc's radii, and BandCorners joins two such lines into a band.
 */
#include "hvac/duct/duct_plan.h"

#include "cad/database/curves/polyline.h"
#include "cad/editor/transcript.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/duct/duct_keys.h"
#include "kernel/xdata_map.h"

namespace {

/// A key of the global context.
constexpr keys::Key kAlwaysEndLines = L"I22";

}  // namespace

DuctLook DuctLook::Read(const TDbXDataMap& map, AcDbObjectId centerLayer) {
    return {.lines = LineStyles::Read(map, centerLayer),
            .lining = {.layer = map.Get(duct_keys::kLiningLayer, AcDbObjectId()),
                       .linetype = map.Get(duct_keys::kLiningLinetype, AcDbObjectId())},
            .singleLine = IsSingleLine(map),
            .centerLine = ShowsCenterLine(map),
            .lined = map.Get(duct_keys::kLined, 0) != 0,
            .soft = map.Get(duct_keys::kSoft, 0) != 0,
            .alwaysEndLines = ContextValue(kAlwaysEndLines, 0) != 0,
            .riserMark = map.Get(duct_keys::kRiserMark, RiserMark::kOld)};
}

std::unique_ptr<DuctPlan> DuctPlan::Of(const DuctShape& duct, const DuctLook& look, const DuctJoints& joints) {
    // Has to come first: without a chord there is no direction for the tests below. The empty plan
    // draws nothing and covers nothing.
    if (!duct.HasKnownType() || duct.start == duct.end) return std::make_unique<DuctPlan>();
    if (duct.IsRiser()) return look.singleLine ? std::make_unique<DuctPlan>() : MakeRiserPlan(duct, look);
    if (duct.IsLevelRun()) {
        // Level ends do not make a level arc: it may lean, or lie upside down.
        const bool leans = duct.IsBent() && !duct.normal.isCodirectionalTo(GetUcsZAxis());
        return MakeLevelPlan(leans ? duct.Flattened() : duct, look, joints);
    }
    // The default joints have no duct, so each question about an end answers no and leaves the
    // notes in the map untouched.
    if (duct.type == DuctType::kArc) return MakeLevelPlan(duct.Flattened(), look, DuctJoints());
    return MakeSlopedPlan(duct, look);
}

std::unique_ptr<AcDbPolyline> DuctPlan::Boundary() const {
    return nullptr;
}

bool HasNormal(const DuctShape& duct) {
    return duct.hasStoredNormal && !duct.normal.isZeroLength();
}

// A stored normal of zero length also answers false, but without the message.
bool CheckNormal(const DuctShape& duct) {
    if (!duct.hasStoredNormal) acedAlert(L"Get Normal Failed!");
    return HasNormal(duct);
}

AcGeVector3d PlanLeft(const DuctShape& duct) {
    // Plans are drawn on the world's XY plane. Only a duct that stands on it has to take its sides from the UCS.
    const bool upright = duct.Chord().isParallelTo(AcGeVector3d::kZAxis);
    // The cross product with Z drops the chord's rise, so a sloped duct gets a level side too: (3,
    // 0, 4) gives (0, 3, 0) and then (0, 1, 0).
    return (upright ? GetUcsZAxis() : AcGeVector3d::kZAxis).crossProduct(duct.Chord()).normal();
}

TDb::TCurveElement BesideAxis(const DuctShape& duct, double offset, const ElementStyle& style) {
    if (!duct.IsBent()) {
        const AcGeVector3d shift = PlanLeft(duct) * -offset;
        return LineElement(duct.start + shift, duct.end + shift, style);
    }
    // Moving all three points along their own radii keeps the arc concentric. A negative offset
    // has to stay smaller than the radius, or the points pass the centre.
    const auto beside = [&](const AcGePoint3d& onAxis) { return onAxis + duct.Radial(onAxis) * offset; };
    return ArcElement(beside(duct.start), beside(duct.Middle()), beside(duct.end), style);
}

// For a duct from (0, 0) to (10, 0) and a width of 4 the corners are (0, -2), (10, -2), (10, 2)
// and (0, 2).
Quad BandCorners(const DuctShape& duct, double width) {
    const TDb::TCurveElement out = BesideAxis(duct, width / 2);
    const TDb::TCurveElement back = BesideAxis(duct, -width / 2);
    return {out.start, out.end, back.end, back.start};
}

// The centre fills the first and last corner, which makes each quad a triangle. The fan closes
// only if the rim repeats its first point at the end; fewer than two points give no faces.
std::vector<Quad> Fan(const AcGePoint3d& center, std::span<const AcGePoint3d> rim) {
    std::vector<Quad> faces;
    for (std::size_t j = 1; j < rim.size(); ++j) faces.push_back({center, rim[j], rim[j - 1], center});
    return faces;
}
