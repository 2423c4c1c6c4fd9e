/*
 * Draws, snaps, sections and grip-edits a tray fitting from its outline, faces and ports.
 * `MakeOutline` feeds the drawn curves, the polyline and the end snaps, but only `MakeCurves`
 * drops the edges at joined ports. Grips rest on one table, `GripOrder`: points are reported in
 * its order, and a dragged index is turned back into a grip through it. A drag then moves the
 * map's keys and, in model space, may announce the move and carries the interface record along.
 */
#include "electrical/common/tray_fitting.h"

#include "cad/database/curves/polyline.h"
#include "core/arcs.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "electrical/common/outlines.h"
#include "electrical/common/solids.h"
#include "entity/edit_messages.h"
#include "entity/sections.h"

using namespace tray;
using Status = Acad::ErrorStatus;

int TEImpTrayFitting::MakeCurves(TComplexCurve& outline) const {
    // Built apart from `outline`, which may already hold elements: the edge count and the removal
    // below must concern this fitting's own elements only.
    TComplexCurve own;
    int edgeCount = MakeOutline(own);
    if (own.isEmpty()) return 0;
    if (HidesJointLines(Map())) {
        const int before = own.length();
        RemoveConnectedEndEdges(own);
        // The width and colour go to the first `edgeCount` elements, so the count must shrink with
        // the removal. With 6 edges and 2 removed, a count left at 6 would restyle the two
        // elements that follow the edges.
        edgeCount -= before - own.length();
    }
    SetEdgeWidth(Map(), edgeCount, own);
    if (HasLineColor()) SetEdgeColor(Map(), edgeCount, own);
    outline.append(own);
    return 1;
}

void TEImpTrayFitting::RemoveConnectedEndEdges(TComplexCurve& outline) const {
    for (const Port& port : PlacePorts()) {
        if (!JoinedObjectAt(*this, port.at).isNull()) RemoveEdgeAt(port.at, outline);
    }
}

std::unique_ptr<AcDbPolyline> TEImpTrayFitting::MakePolyCurve() const {
    TComplexCurve outline;
    // Taken straight from `MakeOutline`, so the polyline keeps its corners at joined ports even
    // when their edges are hidden.
    const int edgeCount = MakeOutline(outline);
    return PolylineFromCurves(outline, edgeCount);
}

int TEImpTrayFitting::GetBodyBox(AcDbExtents& box) const {
    const auto faces = ShellFaces(*this);
    // Without shell faces the answer is 0 and `box` is left as it was.
    return faces && GetFacesBox(*faces, box);
}

std::vector<Quad> TEImpTrayFitting::SectionFaces() const {
    return ShellFaces(*this).value_or(std::vector<Quad>());
}

bool TEImpTrayFitting::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                  TSectionFills&) const {
    SectionWriter(Owner(), {cut, view}, TObjSectionRecord::kTrayFitting, records).AddFaces(SectionFaces());
    return true;
}

std::optional<AcGePoint3d> TEImpTrayFitting::Center() const {
    return Map().Find<AcGePoint3d>(keys::kMid);
}

std::span<const TDb::Position> TEImpTrayFitting::GripOrder() const {
    // Index 0 is the first port, 1 the move grip, 2 the second port, and 3 and 4 the draw grips.
    // The draw grips must stay last: the stretch points leave them out, yet their indices are read
    // through this same table.
    static constexpr TDb::Position kOrder[] = {TDb::kFittingPortGrip, TDb::kMoveGrip, Nth(TDb::kFittingPortGrip, 1),
                                               TDb::kDrawGrip, Nth(TDb::kDrawGrip, 1)};
    return kOrder;
}

TDb::Position TEImpTrayFitting::ExplainGripIndex(int index) const {
    const auto order = GripOrder();
    // An index outside the table counts as the first port's grip.
    return index >= 0 && index < std::ssize(order) ? order[index] : TDb::kFittingPortGrip;
}

// A port's index is its grip's distance from the first grip of its kind. `ports` must not be
// empty, and `at` throws when a grip names a port that the fitting lacks.
AcGePoint3d TEImpTrayFitting::GripPoint(TDb::Position grip, const tray::Ports& ports) const {
    if (grip == TDb::kMoveGrip) return Center().value_or(ports.front().at);
    if (!TDb::IsDrawGrip(grip)) return ports.at(grip - TDb::kFittingPortGrip).at;
    return DrawGripPoint(ports.at(grip - TDb::kDrawGrip));
}

AcGePoint3d TEImpTrayFitting::DrawGripPoint(const Port& port) const {
    // The grip stands off the port against `out`, which is normalised because its length is not
    // fixed.
    return port.at - port.out.normal() * PixelToDrawingSize(kDrawGripPixels);
}

Status TEImpTrayFitting::subGetGripPoints(AcGePoint3dArray& points) const {
    const tray::Ports ports = GripPorts();
    if (ports.empty()) return Acad::eOk;
    for (const TDb::Position grip : GripOrder()) points.append(GripPoint(grip, ports));
    return Acad::eOk;
}

Status TEImpTrayFitting::subGetStretchPoints(AcGePoint3dArray& points) const {
    const tray::Ports ports = GripPorts();
    for (const TDb::Position grip : GripOrder()) {
        if (!ports.empty() && !TDb::IsDrawGrip(grip)) points.append(GripPoint(grip, ports));
    }
    return Acad::eOk;
}

bool TEImpTrayFitting::AnnouncesDrag(TDb::Position, const AcGeVector3d& offset) const {
    // With `out` along X, offsets (10,0,0) and (0,0,10) are announced, but (10,10,0) is not.
    return IsAlongOrAcross(offset, GripPorts().front().out);
}

std::optional<TInterfaceModifyMsg> TEImpTrayFitting::DrawingMessage(int port) const {
    // Copied, because the list that `PlacePorts` returns is gone after this statement.
    const Port from = PlacePorts().at(port);
    return StartDrawingMessage(*this, from.at, Nth(TDb::kDrawGrip, port), from.out);
}

Status TEImpTrayFitting::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // A drag is told from where the port was, wherever its grip is shown.
    const tray::Ports ports = PlacePorts();
    if (indices.isEmpty() || ports.empty()) return Acad::eOk;
    // Only the first index counts, since the fitting moves whole whichever of its grips is
    // dragged.
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    if (TDb::IsDrawGrip(grip)) {
        // A draw grip starts a new drawing and leaves the fitting where it is. It is handled
        // before the test for a zero offset, so it works without any movement.
        if (const auto message = DrawingMessage(grip - TDb::kDrawGrip)) StartDrawing(*message, context::kCabGripCmd);
        return Acad::eOk;
    }
    if (offset.isZeroLength()) return Acad::eOk;

    // Must be read before `TransformKeys`, which moves the keys that the ports are placed by.
    const AcGePoint3d from = GripPoint(grip, DragPorts());
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    TransformKeys(move);
    // Outside model space just the fitting itself moves: no message is written and no record is
    // updated.
    if (!IsInModelSpace()) return Acad::eOk;
    if (AnnouncesDrag(grip, offset)) WriteMovedMessage(OwnerId(), DragMessagePoint(from), grip, offset);
    UpdateIntfRecordTransform(move);
    return Acad::eOk;
}

Status TEImpTrayFitting::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

bool TEImpTrayFitting::MakeSnapCurves(TComplexCurve& curves) const {
    // These are the curves as drawn, so an edge hidden at a joint offers no near or perpendicular
    // snap.
    if (!MakeCurves(curves)) return false;
    GetCurvesInSide(curves);
    return true;
}

int TEImpTrayFitting::GetNearestOsnap(const AcGePoint3d& pick, AcGePoint3d& nearest) const {
    TComplexCurve curves;
    return MakeSnapCurves(curves) && FindNearestSegment(curves, pick, nearest);
}

int TEImpTrayFitting::GetPerpendicularOsnap(const AcGePoint3d& pick, const AcGePoint3d& last, AcGePoint3d& foot) const {
    TComplexCurve curves;
    return MakeSnapCurves(curves) && FindNearestSegmentEx(curves, pick, last, foot);
}

Status TEImpTrayFitting::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                           AcGePoint3dArray& points) const {
    AcGePoint3d found;
    if (mode == AcDb::kOsModeEnd) {
        TComplexCurve outline;
        // The full outline is used here, so corners at a joint can still be snapped to when the
        // edge between them is hidden.
        const int edgeCount = MakeOutline(outline);
        for (const AcGePoint3d& corner : StartPoints(outline, edgeCount)) points.append(corner);
        for (const Port& port : SnapPorts()) points.append(port.at);
    } else if (mode == AcDb::kOsModeMid) {
        // The middle snap is the fitting's centre, not the midpoints of its edges; a map without
        // that point gives none.
        if (const auto center = Center()) points.append(*center);
    } else if ((mode == AcDb::kOsModePerp && GetPerpendicularOsnap(pick, last, found)) ||
               (mode == AcDb::kOsModeNear && GetNearestOsnap(pick, found))) {
        points.append(found);
    }
    return Acad::eNotImplementedYet;
}

Status TEImpTrayFitting::subGetClassID(CLSID* classId) const {
    *classId = {0x80EE38A0, 0xC6A9, 0x458C, {0x84, 0xFF, 0x64, 0x55, 0xEF, 0x49, 0x94, 0x8D}};
    return Acad::eOk;
}
