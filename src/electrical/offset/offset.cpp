/*
 * Places, transforms and describes an offset from the start, end, direction and normal in its map.
 * Ports, snap points, the centre and the tooltip are worked out from those keys when asked for, so
 * an edit has to change just the map. A transform goes through subTransformBy, which calls
 * TransformKeys, writes two vectors over its result and then announces the change. Snapping to the
 * nearest point uses the outline and inner lines of the plan.
 */
#include "electrical/offset/offset.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/geometry/matrix.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/electrical_cabletry.h"
#include "electrical/offset/offset_shape.h"
#include "entity/edit_messages.h"

using namespace tray;
using tray::offset::OffsetKind;

namespace {

// Both ports are given the same pair of partner keys, so the key that holds a partner does not
// tell which end it is joined to.
constexpr std::array<Key, 2> kPartners = {keys::kPartner[0], keys::kPartner[1]};

bool IsTrayRun(AcDbObjectId id) {
    const TAcDbObjectPtr<AcDbEntity> object(id);
    // The pointer is empty when the id cannot be opened, and such a neighbour counts as no tray
    // run.
    return object && object->isKindOf(TDbECabletry::desc());
}

}  // namespace

tray::Ports TEImpCabOffset::PlacePorts() const {
    if (!HasKeys(Map(), {keys::kStart, keys::kEnd, kMainDirection, keys::kNormal})) return {};
    const AcGeVector3d along = Map().Get(kMainDirection, AcGeVector3d());
    // Both face out of the offset, so that a run arriving at either end joins it.
    return {{Map().Get(keys::kStart, AcGePoint3d()), -along, kPartners},
            {Map().Get(keys::kEnd, AcGePoint3d()), along, kPartners}};
}

int TEImpCabOffset::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    // The point plays no part, so an object joined at both ends takes two calls to release.
    return ForgetFirstPartner(partner);
}

void TEImpCabOffset::RemoveConnectedEndEdges(TComplexCurve& outline) const {
    for (const Port& port : PlacePorts()) {
        if (IsTrayRun(JoinedObjectAt(*this, port.at))) RemoveEdgeAt(port.at, outline);
    }
}

void TEImpCabOffset::TransformKeys(const AcGeMatrix3d& transform) {
    TEImpTrayFitting::TransformKeys(transform);
    // A move or turn has a positive determinant and stops here; a mirror has a negative one.
    if (transform.det() >= 0) return;
    const OffsetKind kind = offset::KindOf(Map());
    // The local kind is read before either write, so a kZLeft that has just become kZRight is not
    // turned back by the second test. kHighLow matches neither and stays.
    if (kind == OffsetKind::kZLeft) Map().SetAt(kOffsetKind, static_cast<int>(OffsetKind::kZRight));
    if (kind == OffsetKind::kZRight) Map().SetAt(kOffsetKind, static_cast<int>(OffsetKind::kZLeft));
}

Acad::ErrorStatus TEImpCabOffset::subTransformBy(const AcGeMatrix3d& transform) {
    if (!CanTransform()) return Acad::eOk;
    std::vector<std::pair<Key, AcGeVector3d>> vectors;
    // The start-drawing grips stand off the ports by Mndir as stored, so it keeps its length; nothing reads the
    // length of the other two.
    for (const Key key : {keys::kNormal, kPartitionDirection}) {
        // Read before TransformKeys touches the map and written back after it, so these values
        // win. Scaling by 2 turns a normal of (0, 0, 1) into (0, 0, 2).
        vectors.emplace_back(key, transform * Map().Get(key, AcGeVector3d()));
    }
    TransformKeys(transform);
    for (const auto& [key, vector] : vectors) Map().SetAt(key, vector);
    // Comes last, so that the map already holds the new placement when the change is announced.
    AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

std::optional<AcGePoint3d> TEImpCabOffset::Center() const {
    if (!HasKeys(Map(), {keys::kStart, keys::kEnd})) return std::nullopt;
    return MidPoint(Map().Get(keys::kStart, AcGePoint3d()), Map().Get(keys::kEnd, AcGePoint3d()));
}

AcGePoint3d TEImpCabOffset::DrawGripPoint(const Port& port) const {
    // The port's direction points away from the body, so subtracting it puts the grip on the inner
    // side: at the start, with Mndir along X, out is -X and the grip lies toward +X.
    return port.at - port.out * PixelToDrawingSize(kDrawGripPixels);
}

std::span<const TDb::Position> TEImpCabOffset::GripOrder() const {
    static constexpr TDb::Position kOrder[] = {TDb::kMoveGrip, TDb::kFittingPortGrip, Nth(TDb::kFittingPortGrip, 1),
                                               TDb::kDrawGrip, Nth(TDb::kDrawGrip, 1)};
    return kOrder;
}

Acad::ErrorStatus TEImpCabOffset::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick,
                                                    const AcGePoint3d& last, AcGePoint3dArray& points) const {
    const AcGePoint3d start = Map().Get(keys::kStart, AcGePoint3d());
    const AcGePoint3d end = Map().Get(keys::kEnd, AcGePoint3d());
    const AcGeVector3d w = LeftOf(Map().Get(kMainDirection, AcGeVector3d()), Map().Get(keys::kNormal, AcGeVector3d())) *
                           (Map().Get(kWidth, 0.0) / 2);
    switch (mode) {
        case AcDb::kOsModeEnd:
            for (const AcGePoint3d& point : {end + w, start + w, end - w, start - w, start, end}) points.append(point);
            return Acad::eOk;
        case AcDb::kOsModeMid:
        case AcDb::kOsModePerp: TEImpTrayFitting::subGetOsnapPoints(mode, pick, last, points); return Acad::eOk;
        case AcDb::kOsModeNear: {
            // Also on the edges that the outline leaves out where tray runs join it.
            TComplexCurve curves;
            MakeOutline(curves);
            GetCurvesInSide(curves);
            // Without a segment to measure, no point is added and the answer is still eOk.
            if (AcGePoint3d nearest; FindNearestSegment(curves, pick, nearest)) points.append(nearest);
            return Acad::eOk;
        }
        default: {
            // The straight band from port to port answers the rest.
            const std::array band = {end + w, start + w, start - w, end - w};
            const auto polyline = MakePolyline(band, {end + w, normal()}, Closure::kClosed);
            AcDbIntArray geometry;
            return polyline->getOsnapPoints(mode, 0, pick, last, AcGeMatrix3d(), points, geometry);
        }
    }
}

CString TEImpCabOffset::GetDisplayName() const {
    switch (offset::KindOf(Map())) {
        case OffsetKind::kZLeft: return StyledName(L"槽式水平Z字左偏等径弯通", Map());
        case OffsetKind::kZRight: return StyledName(L"槽式水平Z字右偏等径弯通", Map());
        case OffsetKind::kHighLow: return StyledName(L"槽式垂直高低等径弯通", Map());
    }
    // A map without a known kind gets an empty name.
    return L"";
}

void TEImpCabOffset::GetKindName(CString& name) const {
    name = L"VYX_EOFFSET";
}

void TEImpCabOffset::GetTips(CMapStringToString& tips) const {
    // The tooltip shows the height halfway between the ends: 3000 and 3400 give 3200.
    const double elevation = (Map().Get(keys::kStart, AcGePoint3d()).z + Map().Get(keys::kEnd, AcGePoint3d()).z) / 2;
    SetTips(GetDisplayName(), Map(), elevation, kWidthAndHeight, tips);
}

CString TEImpCabOffset::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    return WriteFittingXml(TDb::kOffset, L"乙字弯",
                           XmlRows{StyleRow(value),
                                   IntRow(value, kOffsetKind, L"乙字弯型号"),
                                   SizeRow(value, kWidth, L"宽度"),
                                   SizeRow(value, kHeight, L"高度"),
                                   PointRow(value, keys::kStart, L"起点"),
                                   PointRow(value, keys::kEnd, L"终点"),
                                   // The direction is written as stored, which the creating modules read back.
                                   {CString(kMainDirection), L"偏移方向", L"偏移方向", value.Stored(kMainDirection)},
                                   CoverRow(value)} +
                               PartitionFlagRows(value) + PartitionDirectionRows(value) + PartitionDataRows(value) +
                               XmlRows{IdRow(OwnerId(), L"乙字弯ID"), VectorRow(value, keys::kNormal, L"法向量")});
}
