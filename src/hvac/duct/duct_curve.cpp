// The duct as a curve. A straight one is the line of the base class; a bent one answers from its arc.
#include "cad/database/curves/arc.h"
#include "cad/database/curves/polyline.h"
#include "cad/editor/system_variables.h"
#include "cad/geometry/polar.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_keys.h"

using Status = TDbImpBase::Status;

namespace {

/// The end of the duct at which its counter-clockwise arc starts.
DuctEnd ArcStart(const DuctShape& duct) {
    // A positive bulge runs counter-clockwise about the normal from the duct's start to its end.
    // With a negative one the same arc, read counter-clockwise, begins at the duct's end. Ask this
    // only of a bent duct, since a zero bulge would simply give the end.
    return duct.bulge > 0 ? kDuctStart : kDuctEnd;
}

/// Where snaps find the outline: at the axis, and unless the view is from above, at a rectangle's top and bottom too.
std::vector<AcGeVector3d> SnapLevels(const DuctShape& duct) {
    const bool fromAbove = SystemVariable(L"VIEWDIR", AcGeVector3d::kZAxis).isCodirectionalTo(GetUcsZAxis());
    // The zero vector is the level of the axis itself. Seen from above, the top and bottom
    // outlines fall on the one at the axis and would only repeat its snaps.
    if (fromAbove || !duct.IsRectangular()) return {AcGeVector3d()};
    const AcGeVector3d toTop = duct.normal * (duct.height / 2);
    return {AcGeVector3d(), toTop, -toTop};
}

}  // namespace

// Returns 0 and leaves the arc untouched when the duct is not bent, so callers use the result as
// their test for a bend.
int THImpHvacDuct::InitArc(AcDbArc& arc) const {
    const DuctShape duct = Shape();
    if (!duct.IsBent()) return 0;
    const auto angleOf = [&](DuctEnd which) { return ObjectAxes(duct.normal).AngleOf(duct.Radial(duct.At(which))); };
    arc.setNormal(duct.normal);
    arc.setCenter(duct.Center());
    arc.setRadius(duct.Radius());
    // An arc runs counter-clockwise from its start angle, so the ends may have to change places.
    // With a negative bulge, a duct start at 90° and a duct end at 0°, the arc gets 0° as its
    // start and 90° as its end.
    arc.setStartAngle(angleOf(ArcStart(duct)));
    arc.setEndAngle(angleOf(Opposite(ArcStart(duct))));
    return 1;
}

std::unique_ptr<AcDbCurve> THImpHvacDuct::MakeQueryCurve() const {
    if (auto arc = std::make_unique<AcDbArc>(); InitArc(*arc)) return arc;
    return TDbImpPipeBase::MakeQueryCurve();
}

// The pipe base carries these four on past the ends of its line, which an arc must not inherit.

Status THImpHvacDuct::getPointAtParam(double param, AcGePoint3d& point) const {
    // For a bent duct the parameter is the arc's own, an angle in radians. It grows
    // counter-clockwise, so with a negative bulge it runs from the duct's end to its start.
    return Shape().IsBent() ? MakeQueryCurve()->getPointAtParam(param, point)
                            : TDbImpPipeBase::getPointAtParam(param, point);
}

Status THImpHvacDuct::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    return Shape().IsBent() ? MakeQueryCurve()->getParamAtPoint(point, param)
                            : TDbImpPipeBase::getParamAtPoint(point, param);
}

Status THImpHvacDuct::getDistAtParam(double param, double& distance) const {
    return Shape().IsBent() ? MakeQueryCurve()->getDistAtParam(param, distance)
                            : TDbImpPipeBase::getDistAtParam(param, distance);
}

Status THImpHvacDuct::getDistAtPoint(const AcGePoint3d& point, double& distance) const {
    return Shape().IsBent() ? MakeQueryCurve()->getDistAtPoint(point, distance)
                            : TDbImpPipeBase::getDistAtPoint(point, distance);
}

// The offset copy of a duct keeps its bulge, so it is the chord that is offset.
Status THImpHvacDuct::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
    // The qualified call passes over the override above, which would hand back the arc of a bent
    // duct.
    return TDbImpPipeBase::MakeQueryCurve()->getOffsetCurves(distance, curves);
}

Status THImpHvacDuct::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                       AcGePoint3dArray& points) const {
    return Shape().IsBent() ? Intersect(*MakeQueryCurve(), other, type, projection, points)
                            : TDbImpPipeBase::subIntersectWith(other, type, projection, points);
}

Status THImpHvacDuct::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                        AcGePoint3dArray& points) const {
    const DuctShape duct = Shape();
    AcDbIntArray geometryIds;
    const auto snapTo = [&](const AcDbEntity& curve) {
        curve.getOsnapPoints(mode, 0, pick, last, {}, points, geometryIds);
    };
    // The axis is offered first and does not depend on the outline, so a duct without an outline
    // still gets these snaps.
    if (duct.HasKnownType()) snapTo(*MakeQueryCurve());

    const auto outline = MakePolyCurve();
    if (!outline) return Acad::eOk;
    for (const AcGeVector3d& level : SnapLevels(duct)) {
        for (int i = 0; i < outline->SegmentCount(); ++i) {
            const GeSegment edge = outline->SegmentAt(i).Transformed(AcGeMatrix3d::translation(level));
            // An edge that has shrunk to a point has no direction and makes no curve to snap to.
            if (!edge.IsPoint()) snapTo(*MakeCurve(edge));
        }
    }
    return Acad::eOk;
}

Status THImpHvacDuct::extend(bool atStart, const AcGePoint3d& to) {
    if (!Shape().IsBent()) return TDbImpPipeBase::extend(atStart, to);
    AcGePoint3d onCircle;
    // The last argument lets the curve run on past its ends, so the point found may lie beyond the
    // present arc.
    const Status status = getClosestPointTo(to, onCircle, true);
    if (status == Acad::eOk) ExtendArc(atStart ? kDuctStart : kDuctEnd, onCircle);
    return status;
}

Status THImpHvacDuct::extend(double param) {
    AcDbArc arc;
    if (!InitArc(arc)) return TDbImpPipeBase::extend(param);
    // Must be read before arc.extend, which moves the start angle. On an arc from 0.5 to 1.5 a
    // parameter of 0.2 moves the arc's start, and one of 2.0 its end.
    const bool beforeStart = param < arc.startAngle();
    const Status status = arc.extend(param);
    if (status != Acad::eOk) return status;

    const DuctEnd arcStart = ArcStart(Shape());
    const GeSegment extended = arc.SegmentAt(0);
    ExtendArc(beforeStart ? arcStart : Opposite(arcStart), beforeStart ? extended.Start() : extended.End());
    return Acad::eOk;
}

// Moves one end along the circle and works out the bulge anew, so that centre and radius stay as
// they were. The point must already lie on that circle.
void THImpHvacDuct::ExtendArc(DuctEnd which, const AcGePoint3d& onCircle) const {
    const DuctShape before = Shape();
    if (onCircle.isEqualTo(before.At(Opposite(which)), g_globalTol)) return;

    // The new end goes in first, because the sweep below is measured between StartPoint() and
    // EndPoint(), while the centre still comes from the shape before the change.
    SetEnd(which, onCircle);
    // Angles about this axis grow from the duct's start towards its end whichever way it bends, so
    // the sweep comes out right even beyond half a circle.
    const AcGeVector3d axis = before.bulge > 0 ? before.normal : -before.normal;
    const double sweep = before.Radial(StartPoint()).angleTo(before.Radial(EndPoint()), axis);
    // A bulge is the tangent of a quarter of the sweep, signed by the direction of the bend. A
    // sweep of 90° gives tan 22.5°, about 0.414, and with a negative bulge before, -0.414.
    Map().SetAt(duct_keys::kBulge, std::copysign(std::tan(sweep / 4), before.bulge));
    if (const auto& direction = before.storedPortDirections[which]) {
        // The port turns with its end and so keeps its angle to the arc. An end drawn back by 10°
        // gives a turn of 350°, which is the same rotation.
        const double turn = before.Radial(before.At(which)).angleTo(before.Radial(onCircle), axis);
        Map().SetAt(duct_keys::kPortDirection[which], Rotated(*direction, turn, axis));
    }
    RecordPorts(before);
    Owner().UpdateCoverDisplay();
}
