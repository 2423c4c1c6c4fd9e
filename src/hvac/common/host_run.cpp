/*
 * Tests a point against one straight segment made from up to two ducts. An id yields its duct's
 * segment or nothing, two segments merge into the one between their far ends, and the point is
 * then measured against that.
 */
#include "hvac/common/host_run.h"

#include <optional>

#include "cad/database/curves/line.h"
#include "cad/database/open.h"
#include "core/keys.h"
#include "core/tolerance.h"
#include "entity/object_kind.h"
#include "hvac/hvac_duct.h"

namespace {

struct Run {
    AcGePoint3d start;
    AcGePoint3d end;

    AcGePoint3d EndFartherFrom(const AcGePoint3d& point) const {
        return end.distanceTo(point) > start.distanceTo(point) ? end : start;
    }
};

std::optional<Run> RunOf(AcDbObjectId id) {
    const TAcDbObjectPtr<TDbHvacDuct> duct(id);
    // A duct with no stored kind counts as a run.
    if (!duct || duct->GetSpecialtyData()->Get(keys::kKind, TDb::kRun) != TDb::kRun) return std::nullopt;
    return Run{duct->StartPoint(), duct->EndPoint()};
}

// Ducts from 0 to 10 and from 12 to 20 on one axis give 0 to 20, gap included, whichever way
// either was drawn.
std::optional<Run> Spanning(const std::optional<Run>& first, const std::optional<Run>& second) {
    if (!first || !second) return first ? first : second;
    return Run{first->EndFartherFrom(second->start), second->EndFartherFrom(first->end)};
}

}  // namespace

bool LiesOnHostRun(AcDbObjectId firstDuct, AcDbObjectId secondDuct, const AcGePoint3d& point, double clearance) {
    const auto run = Spanning(RunOf(firstDuct), RunOf(secondDuct));
    if (!run || run->start.isEqualTo(run->end, g_globalTol)) return false;
    double param = 0;
    // The curve refuses a point that is off it, so the distances only have to guard the ends.
    return AcDbLine(run->start, run->end).getParamAtPoint(point, param) == Acad::eOk &&
           point.distanceTo(run->start) > clearance && point.distanceTo(run->end) > clearance;
}
