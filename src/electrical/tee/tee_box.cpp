// The tee's body box: the corners of its body, for the upright kinds as an equal tee of width "B" whatever its
// reduction, and for the level tee its plan raised by its height.
#include "core/vectors.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

int TEImpCabTee::GetBodyBox(AcDbExtents& box) const {
    const auto kind = tee::KindOf(Map());
    if (!kind || *kind == TeeKind::kUpperCorner) return 0;
    // Kind 7, and a level tee that does not lie in plan, take the box of their body: seen end-on, the outline holds
    // neither the arm that runs towards the eye nor the walls.
    if (*kind == TeeKind::kCornerDown) return GetSolidBox(box);
    if (*kind == TeeKind::kHorizontal) {
        const AcGeVector3d normal = TeeFrame::AsStored(Map()).Plane();
        if (normal.isZeroLength() || !normal.isParallelTo(AcGeVector3d::kZAxis)) return GetSolidBox(box);
        TComplexCurve outline;
        MakeOutline(outline);
        if (outline.isEmpty()) return GetSolidBox(box);
        const AcGeVector3d rise = UnitVector(Map(), keys::kNormal) * Map().Get(kHeight, 0.0);
        std::vector<AcGePoint3d> points;
        for (int i = 0; i < outline.length(); ++i) {
            for (const AcGePoint3d& p : {outline[i].start, outline[i].second, outline[i].end}) {
                points.push_back(p);
                points.push_back(p + rise);
            }
        }
        GetPointsExtents(points, box);
        return 1;
    }
    const tee::UprightRow* row = tee::UprightRowOf(*kind);
    if (!row) return 0;
    GetPointsExtents(tee::UprightVertices(TeeFrame::AsStored(Map()), *row), box);
    return 1;
}
