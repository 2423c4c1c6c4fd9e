/*
 * Grows a closed outline by a margin from the settings and converts it to a boundary polygon. The
 * sign of the offset depends on which way the outline runs, so that is found first from its signed
 * area. The outline itself is used when the offset yields nothing.
 */
#include "hvac/common/clip_boundary.h"

#include "cad/database/curves/polyline.h"
#include "core/settings.h"
#include "kernel/globals.h"
#include "kernel/vyx_export.h"

namespace {

bool RunsClockwise(const AcDbPolyline& outline) {
    std::vector<AcGePoint3d> points;
    AcGeVector3d bulging;
    for (int i = 0; i < outline.SegmentCount(); ++i) {
        const GeSegment segment = outline.SegmentAt(i);
        points.insert(points.end(), {segment.Start(), segment.End()});
        // Chords alone cannot tell the direction of a circle made of two half circles, since they
        // enclose no area.
        bulging += segment.AreaOverChord();
    }
    return (AreaNormal(points) / 2 + bulging).dotProduct(outline.normal()) < 0;
}

}  // namespace

Acad::ErrorStatus MakeClipBoundary(const AcDbPolyline* outline, QXGePoly2D& boundary) {
    if (!outline) return Acad::eNotImplementedYet;
    AcDbVoidPtrArray offsets;
    if (const double margin = DrawingSetting(context::kPipeHideWidth, 0.0); std::abs(margin) > g_fZero) {
        outline->getOffsetCurves(RunsClockwise(*outline) ? -margin : margin, offsets);
    }
    const AcDbPolyline* grown = offsets.isEmpty() ? nullptr : AcDbPolyline::cast(static_cast<AcDbEntity*>(offsets[0]));
    VyxExport2::PolyConvert(grown ? *grown : *outline, boundary);
    // `grown` points into `offsets`, so these are released only after the conversion.
    VyxExport::ReleaseEntSet(offsets);
    return Acad::eOk;
}
