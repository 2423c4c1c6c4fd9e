/*
 * Answers for an elbow's ports, plan outline, cover, grips, snaps, drags, sections and envelope,
 * each worked out afresh from the map through `Shape()`. That result is optional and is tested
 * before use, but what an empty one leads to differs from call to call. `PlacePorts` gives the
 * ports where they lie in space, while snaps and drags take the in-plan form of the same two
 * points, and the lookups by point turn the second kind into the first. Working out the outline
 * also writes its points to the map, so plan calls change stored data although they are const.
 */
#include "electrical/elbow/elbow.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/elbow/elbow_body.h"
#include "electrical/elbow/elbow_faces.h"
#include "electrical/elbow/elbow_inner.h"
#include "electrical/elbow/elbow_shell.h"
#include "entity/cover_area.h"
#include "entity/edit_messages.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"

using namespace elbow;
using namespace tray;
using Status = TDbImpBase::Status;

namespace {

/// What grips and snaps answer for an elbow whose code has no place in the table.
constexpr Status kUnknownCode = Acad::eInvalidInput;

}  // namespace

CString TEImpCabElbow::GetElbowName() const {
    // A missing code reads as 0, which has no place in the table and so gives the empty name.
    const auto code = CodeOf(Map().Get(kCode, 0));
    return code ? StyledName(code->troughName, Map()) : CString();
}

void TEImpCabElbow::GetKindName(CString& name) const {
    name = L"VYX_EELBOW";
}

std::span<const Key> TEImpCabElbow::VectorKeys() const {
    // The array is static because the returned span only points at it, and the elements must
    // outlive the call.
    static constexpr Key kKeys[] = {kMainBranch, kMinorBranch, kPartitionDirection, kPartitionDirection2};
    return kKeys;
}

tray::Ports TEImpCabElbow::PlacePorts() const {
    const auto shape = Shape();
    if (!shape) return {};
    tray::Ports ports;
    // `out` is the whole vector from "Mid" to the port, so its length is the port's distance and
    // not 1.
    for (const AcGePoint3d& at : PortPoints(*shape)) ports.push_back({at, at - shape->mid});
    return ports;
}

std::optional<AcGePoint3d> TEImpCabElbow::SlopedPortInPlan() const {
    const auto shape = Shape();
    if (!shape || shape->family != Family::kUp135) return std::nullopt;
    return PortPoints(*shape, PortForm::kInPlan)[1];
}

AcGePoint3d TEImpCabElbow::RealPortPoint(const AcGePoint3d& at) const {
    const auto inPlan = SlopedPortInPlan();
    // Index 1 is the second port in both forms, so a point matched in plan leads to the same port
    // in space. A match implies a shape, hence the list from `PlacePorts` is not empty here.
    return inPlan && IsAtPort(at, *inPlan) ? PlacePorts()[1].at : at;
}

int TEImpCabElbow::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    return TEImpTrayFitting::GetInterface(RealPortPoint(at), port);
}

int TEImpCabElbow::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    // In plan, the sloping end faces the way that it lies from "Mid".
    const auto inPlan = SlopedPortInPlan();
    // `isParallelTo` accepts either sense, so a direction towards "Mid" matches as well as one
    // away from it.
    if (inPlan && IsAtPort(at, *inPlan)) return (at - Map().Get(keys::kMid, AcGePoint3d())).isParallelTo(direction);
    return TEImpTrayFitting::HasInterface(at, direction);
}

int TEImpCabElbow::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    return TEImpTrayFitting::SetInterfaceRelation(RealPortPoint(at), partner);
}

Status TEImpCabElbow::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    // Both corners start at "Mid", so without a shape, or with a code that is only a name, the box
    // has no height and the answer is still eOk.
    low = high = mid;
    const auto shape = Shape();
    if (!shape) return Acad::eOk;
    const double H = shape->height, L = shape->length;
    // A second length above the tolerance is that of the upright leg; otherwise the common length
    // stands in. With H 100 and a leg of 300, kUp90 and kSideUp span from 200 below "Mid" to 100
    // above it, 300 in all.
    const double leg = shape->length2 > kPortTolerance ? shape->length2 : L;
    switch (shape->family) {
        case Family::kFlat90:
        case Family::kFlat135: high.z += H; break;
        case Family::kUp90:
        case Family::kSideUp:
            low.z -= leg - H;
            high.z += H;
            break;
        case Family::kUp135:
            // A leg that slopes at 45° covers about 0.707 of its length in height: 400 gives about
            // 283.
            low.z -= kSin45 * L;
            high.z += H;
            break;
        case Family::kDown90:
        case Family::kSideDown:
        case Family::kDownOutward: high.z += leg; break;
        case Family::kDown135: high.z += kSin45 * L + H; break;
        case Family::kNone: break;
    }
    return Acad::eOk;
}

elbow::Outline TEImpCabElbow::Outline() const {
    const auto shape = Shape();
    if (!shape) return {};
    elbow::Outline outline = PlanOutline(*shape, Map());
    // This writes to the map from a const method: every call that needs the outline stores its
    // points again.
    StoreOutlinePoints(outline, Map());
    return outline;
}

int TEImpCabElbow::MakeOutline(TComplexCurve& outline) const {
    elbow::Outline own = Outline();
    outline.append(own.curve);
    // The result counts the outline's edges, which need not equal the number of elements appended.
    return own.edges;
}

int TEImpCabElbow::MakeCurves(TComplexCurve& outline) const {
    // A missing code reads as 0 and so takes the base class's path.
    const bool allEdges = Map().Get(kCode, 0) == 1 && Map().Get(kAppearance, -1) == kAllEdges;
    if (!allEdges) return TEImpTrayFitting::MakeCurves(outline);
    // Drawn as edges throughout: the ends at joined ports go, and every line takes the outline's width and colour.
    TComplexCurve own;
    // The lines go into a separate curve first, so that dropping ends and setting width and colour
    // leave alone whatever `outline` already holds.
    MakeOutline(own);
    if (own.isEmpty()) return 0;
    RemoveConnectedEndEdges(own);
    // The length is read only after the joined ends have gone, so that both calls cover just the
    // lines that remain.
    SetEdgeWidth(Map(), own.length(), own);
    SetEdgeColor(Map(), own.length(), own);
    outline.append(own);
    return 1;
}

std::unique_ptr<AcDbPolyline> TEImpCabElbow::MakePolyCurve() const {
    return CoverBoundary(ReadCover());
}

int TEImpCabElbow::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return AppendCoverFaces(ReadCover(), faces);
}

std::unique_ptr<CoverArea> TEImpCabElbow::MakeCoverArea() const {
    // One reading serves both functions, which are static and take nothing else, so the boundary
    // and the faces come from the same outline.
    return MakeReadCoverArea(ReadCover(), &CoverBoundary, &AppendCoverFaces);
}

TEImpCabElbow::CoverReading TEImpCabElbow::ReadCover() const {
    CoverReading reading{.shape = Shape()};
    // Without a shape the outline stays empty and is not used, since both functions below test
    // `shape` first.
    if (reading.shape) reading.outline = Outline();
    return reading;
}

std::unique_ptr<AcDbPolyline> TEImpCabElbow::CoverBoundary(const CoverReading& reading) {
    return reading.shape ? OutlinePolyline(*reading.shape, reading.outline) : nullptr;
}

int TEImpCabElbow::AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces) {
    if (reading.shape) {
        const std::vector<Quad> own = OutlineFaces(*reading.shape, reading.outline);
        faces.insert(faces.end(), own.begin(), own.end());
    }
    // Tells whether the list now holds faces at all, those that the caller had put there included.
    return !faces.empty();
}

int TEImpCabElbow::GetCurvesInSide(TComplexCurve& lines) const {
    if (const auto shape = Shape()) AddInnerLines(*shape, Map(), lines);
    if (lines.isEmpty()) return 0;
    const double boardWidth = Map().Get(keys::kEdgeWidth, 0.0), centerWidth = Map().Get(keys::kCenterLineWidth, 0.0);
    // The marker tells the boards from the other lines; a width missing from the map counts as 0.
    for (TDb::TCurveElement& line : lines) line.width = line.marker == kOwnColorMarker ? boardWidth : centerWidth;
    return 1;
}

tray::Ports TEImpCabElbow::GripPorts() const {
    const auto shape = Shape();
    if (!shape) return {};
    // A start-drawing grip lies inside its port, along its leg; a code-4 elbow's second one along the first leg.
    tray::Ports ports = PlacePorts();
    // The sign tells which way the first leg's vector runs: a port at Mid − 200·a gives a negative
    // product and takes −a, one at Mid + 200·a takes a. Either way `out` points away from "Mid".
    const bool firstAhead = (ports[0].at - shape->mid).dotProduct(shape->a) > 0;
    ports[0].out = firstAhead ? shape->a : -shape->a;
    ports[1].out = shape->family == Family::kUp135 ? shape->a : shape->b;
    return ports;
}

namespace {

/// The keys without which an elbow offers no end snaps at its ports, by family.
bool HasSnapPortKeys(const TDbXDataMap& map, Family family) {
    switch (family) {
        case Family::kFlat90:
        case Family::kFlat135: return HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kLength, kWidth});
        case Family::kUp90:
        case Family::kDown135:
        case Family::kDownOutward: return HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kLength, kHeight});
        case Family::kUp135: return HasKeys(map, {keys::kMid, kMainBranch, kLength});
        case Family::kDown90: return HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kLength});
        case Family::kSideDown:
            return HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kMinorOpening, kLength1, kLength2, kWidth});
        case Family::kSideUp:
            return HasKeys(map,
                           {keys::kMid, kMainBranch, kMinorBranch, kMinorOpening, kLength1, kLength2, kWidth, kHeight});
        case Family::kNone: return false;
    }
    return false;
}

}  // namespace

tray::Ports TEImpCabElbow::SnapPorts() const {
    // This is a copy, so clearing `reducing` below does not reach the map.
    auto shape = Shape();
    if (!shape || !HasSnapPortKeys(Map(), shape->family)) return {};
    // The end snaps of a reducing elbow are those of its plain form.
    shape->reducing = false;
    tray::Ports ports;
    for (const AcGePoint3d& at : PortPoints(*shape, PortForm::kInPlan)) ports.push_back({at, at - shape->mid});
    return ports;
}

std::optional<TInterfaceModifyMsg> TEImpCabElbow::DrawingMessage(int port) const {
    const auto shape = Shape();
    const tray::Ports ports = PlacePorts();
    // The index is tested against the list itself, which is empty without a shape, before anything
    // is read from it.
    if (!shape || port < 0 || port >= static_cast<int>(ports.size())) return std::nullopt;
    // The drawing command is told the second leg's direction at the first port, and against the first leg at the
    // second.
    const AcGeVector3d toward = port == 0 ? shape->b : -shape->a;
    return StartDrawingMessage(*this, ports[port].at, TDb::Nth(TDb::kDrawGrip, port), toward);
}

Following TEImpCabElbow::HowToFollow(const TInterfaceModifyMsg& message) const {
    const auto shape = Shape();
    // This must come before `PlacePorts().front()`, since without a shape that list is empty.
    if (!shape) return Following::kStay;
    const bool rightAngled = shape->IsRightAngled();
    if (!IsAlongOrAcross(message.GetMoveGripOffset(), PlacePorts().front().out)) {
        return rightAngled ? Following::kStay : Following::kPull;
    }
    return rightAngled ? Following::kCarry : Following::kPull;
}

bool TEImpCabElbow::AnnouncesDrag(TDb::Position, const AcGeVector3d& offset) const {
    const auto shape = Shape();
    if (!shape) return false;
    const AcGeVector3d &a = shape->a, &b = shape->b;
    // Only legs at right angles can meet either pair: where they stand at 135°, an offset along
    // one is not across the other, and the drag is not announced.
    return (offset.isParallelTo(a) && offset.isPerpendicularTo(b)) ||
           (offset.isParallelTo(b) && offset.isPerpendicularTo(a));
}

tray::Ports TEImpCabElbow::DragPorts() const {
    auto shape = Shape();
    if (!shape) return {};
    // A 135° elbow is dragged by ports as wide as "MinBrB" where that exceeds "MajBrB", reducing or not.
    if (shape->family == Family::kFlat135 && shape->branchWidth > shape->mainWidth) shape->width = shape->branchWidth;
    tray::Ports ports;
    // The width has to be settled before this, because the ports are placed from the shape as
    // changed.
    for (const AcGePoint3d& at : PortPoints(*shape, PortForm::kInPlan)) ports.push_back({at, at - shape->mid});
    return ports;
}

Status TEImpCabElbow::subGetGripPoints(AcGePoint3dArray& points) const {
    // The keys are checked before the shape, so an elbow that lacks one of them answers eOk with
    // no grips even when its code is unknown.
    if (!HasKeys(Map(), {kMainBranch, kMinorBranch, keys::kMid})) return Acad::eOk;
    if (!Shape()) return kUnknownCode;
    return TEImpTrayFitting::subGetGripPoints(points);
}

Status TEImpCabElbow::subGetStretchPoints(AcGePoint3dArray& points) const {
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    // No shape is needed, since missing sizes read as 0. With L 300 and B 200 the reach is 200;
    // with neither stored, all three points fall on "Mid".
    const double reach = Map().Get(kLength, 0.0) - Map().Get(kWidth, 0.0) / 2;
    points.append(mid - UnitVector(Map(), kMainBranch) * reach);
    points.append(mid);
    points.append(mid + UnitVector(Map(), kMinorBranch) * reach);
    return Acad::eOk;
}

Status TEImpCabElbow::subTransformBy(const AcGeMatrix3d& transform) {
    // The defaults are written only when the move is allowed, and before the base class runs, so
    // that it finds all three keys in the map. Values already stored are kept.
    if (CanTransform()) {
        for (const keys::Key key : {kMainBranch, kMinorBranch}) {
            if (!Map().Has(key)) Map().SetAt(key, AcGeVector3d());
        }
        if (!Map().Has(keys::kMid)) Map().SetAt(keys::kMid, AcGePoint3d());
    }
    return TEImpTrayFitting::subTransformBy(transform);
}

Status TEImpCabElbow::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                        AcGePoint3dArray& points) const {
    const auto shape = Shape();
    if (!shape) return kUnknownCode;
    // A code that is only a name has nothing to snap to, not even its middle.
    if (shape->family != Family::kNone) TEImpTrayFitting::subGetOsnapPoints(mode, pick, last, points);
    // The base class's own status is dropped, so the answer is the same whether or not it added
    // points.
    return Acad::eNotImplementedYet;
}

Status TEImpCabElbow::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const auto shape = Shape();
    if (shape) DrawElbowBody(*shape, Map(), Owner().colorIndex(), stream);
    // An elbow with nothing to draw is not an error.
    return Acad::eOk;
}

bool TEImpCabElbow::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                               TSectionFills& fills) const {
    const auto shape = Shape();
    const auto polygons = shape ? SectionPolygons(*shape) : std::nullopt;
    // Without a shape, or for a family that has no list of walls, the base class makes the cut.
    // `fills` is handed on only here; the path below leaves it as it was.
    if (!polygons) return TEImpTrayFitting::GetSection(cut, view, records, fills);
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kTrayFitting, records);
    // Every wall leaves its record, one seen edge-on too (with no outline), so that the records follow the walls.
    for (const Polygon& polygon : *polygons) {
        QXGePoly2D outline;
        const double depth = SectionUtility::Projection_poly2plane(writer.Cut(), QXGePoly2D(polygon), outline);
        // The outline is moved into the writer, so its depth is worked out beforehand and each
        // wall starts with a new one.
        writer.AddOutline(std::move(outline), depth);
    }
    return true;
}

std::vector<Quad> TEImpCabElbow::SectionFaces() const {
    return Shape() ? BodyFaces(*this) : std::vector<Quad>();
}

int TEImpCabElbow::GetXBaseShell(TXShell& shell) const {
    const auto shape = Shape();
    // The upright 90° elbow that opens inwards has always needed all its keys, "Cover" too, whatever it holds.
    const bool complete = HasKeys(
        Map(), {kMainBranch, kMinorBranch, keys::kMid, kMainOpening, kMinorOpening, kLength, kWidth, kHeight, kCover});
    // `complete` counts for kDown90 alone; the other families depend only on whether `EnvelopeOf`
    // has an answer.
    if (!shape || (shape->family == Family::kDown90 && !complete)) return 0;
    const auto envelope = EnvelopeOf(*shape);
    // Nothing has been appended yet, so on 0 the caller's shell is as it was.
    if (!envelope) return 0;
    for (const Quad& face : envelope->Faces()) shell.AppendFace(face);
    return 1;
}

int TEImpCabElbow::GetBodyBox(AcDbExtents& box) const {
    const auto shape = Shape();
    const auto envelope = shape ? EnvelopeOf(*shape) : std::nullopt;
    // The box is written only when there is an envelope; on 0 its former value stands.
    if (!envelope) return 0;
    GetPointsExtents(envelope->corners, box);
    return 1;
}
