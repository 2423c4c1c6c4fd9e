/*
 * Keeps a run of vertices in one plane and answers as a curve by turning neighbouring vertices
 * into world segments. `SegmentCount` and `SegmentAt` feed the general routines of
 * `SegmentedCurve`, while extents, offsets, explosion and transforms are worked out here.
 * `normal_` and `elevation_` place the vertices in space: `WorldPoint` takes a vertex out to the
 * world and `InPlane` brings a point back. The curve parameter counts vertices, so 2.5 is halfway
 * along the segment that leaves vertex 2. The binary fields have to be read in the order in which
 * they are written, while the DXF fields are told apart by group code.
 */
#include "cad/database/curves/polyline.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "cad/database/filer.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/offset.h"
#include "cad/geometry/polar.h"
#include "cad/graphics/world_draw.h"
#include "system/utf8.h"

RX_DEFINE_HOST_CLASS(AcDbPolyline, AcDbCurve, L"LWPOLYLINE");

namespace {

constexpr int kVertexCount = 90;

/// Names a count of vertices that is missing, or one that disagrees with the vertices that follow it, as every count
/// is named, and says that the vertices are kept.
void WarnOfVertexCount(AcDbDxfFiler* filer, std::optional<std::int64_t> count, std::size_t found) {
    // `std::cmp_equal` compares by value across signedness, so a count of -1 cannot match a huge
    // unsigned size.
    if (count && std::cmp_equal(*count, found)) [[likely]]
        return;
    std::string text;
    if (count) {
        text = CountDisagreement(kVertexCount, *count, found, {"vertex", "vertices"});
        if (found > 0) text += found == 1 ? "; it is kept" : "; they are kept";
    } else {
        text = fmt::format("its vertex count (group {}) is missing", kVertexCount);
        text += found == 0   ? std::string(", and no vertex follows")
                : found == 1 ? std::string("; the vertex that follows is kept")
                             : fmt::format("; the {} vertices that follow are kept", found);
    }
    filer->addWarning(FromUtf8(text));
}

constexpr int kClosedFlag = 1;
constexpr int kContinuousPatternFlag = 128;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

AcDbPolyline::AcDbPolyline(int expectedVertices) {
    vertices_.reserve(std::max(expectedVertices, 0));
}

// Vertices

Acad::ErrorStatus AcDbPolyline::addVertexAt(int index, const AcGePoint2d& point, double bulge, double startWidth,
                                            double endWidth) {
    // An index equal to `numVerts()` is accepted here, unlike in `Has`, because it appends. The
    // check comes before `assertWriteEnabled`, so a refused call changes nothing.
    if (index < 0 || index > numVerts()) return Acad::eInvalidIndex;
    assertWriteEnabled();
    // The default width of -1 is stored as 0, so that later arithmetic on widths does not meet the
    // negative marker.
    vertices_.insert(vertices_.begin() + index, {point, bulge, std::max(startWidth, 0.0), std::max(endWidth, 0.0)});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(int index) {
    if (!Has(index)) return Acad::eInvalidIndex;
    assertWriteEnabled();
    vertices_.erase(vertices_.begin() + index);
    return Acad::eOk;
}

void AcDbPolyline::reset(bool reuse, int count) {
    assertWriteEnabled();
    // The clamp lets the list shrink but not grow: of 5 vertices, a count of 9 keeps 5, a count of
    // 2 keeps the first two and a count of -2 keeps none.
    vertices_.resize(reuse ? std::clamp(count, 0, numVerts()) : 0);
    // An emptied polyline is filled again as a new one, by callers who only ever close it.
    if (vertices_.empty()) closed_ = false;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(int index, AcGePoint2d& point) const {
    if (!Has(index)) return Acad::eInvalidIndex;
    point = vertices_[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(int index, AcGePoint3d& point) const {
    if (!Has(index)) return Acad::eInvalidIndex;
    point = WorldPoint(index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(int index, const AcGePoint2d& point) {
    if (!Has(index)) return Acad::eInvalidIndex;
    assertWriteEnabled();
    vertices_[index].point = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(int index, double& bulge) const {
    if (!Has(index)) return Acad::eInvalidIndex;
    bulge = vertices_[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(int index, double bulge) {
    if (!Has(index)) return Acad::eInvalidIndex;
    assertWriteEnabled();
    vertices_[index].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(int index, double& startWidth, double& endWidth) const {
    if (!Has(index)) return Acad::eInvalidIndex;
    startWidth = vertices_[index].startWidth;
    endWidth = vertices_[index].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(int index, double startWidth, double endWidth) {
    if (!Has(index)) return Acad::eInvalidIndex;
    assertWriteEnabled();
    vertices_[index].startWidth = std::max(startWidth, 0.0);
    vertices_[index].endWidth = std::max(endWidth, 0.0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
    // The first start width is the yardstick for both widths of each vertex, compared exactly; an
    // empty polyline answers 0. On a mismatch `width` is left as the caller set it, which
    // `getOffsetCurvesGivenPlaneNormal` relies on.
    const double first = vertices_.empty() ? 0 : vertices_.front().startWidth;
    const auto differs = [&](const Vertex& vertex) { return vertex.startWidth != first || vertex.endWidth != first; };
    if (std::any_of(vertices_.begin(), vertices_.end(), differs)) return Acad::eInvalidInput;
    width = first;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
    for (int i = 0; i < numVerts(); ++i) setWidthsAt(i, width, width);
    return Acad::eOk;
}

void AcDbPolyline::setClosed(bool closed) {
    assertWriteEnabled();
    closed_ = closed;
}

void AcDbPolyline::setElevation(double elevation) {
    assertWriteEnabled();
    elevation_ = elevation;
}

AcGePoint3d AcDbPolyline::WorldPoint(int index) const {
    // Works out the axes of the normal for this one point. Loops over many vertices can work them
    // out once and call the other overload.
    return WorldPoint(index, ObjectAxes(normal_));
}

AcGePoint3d AcDbPolyline::WorldPoint(int index, const ObjectAxes& axes) const {
    const AcGePoint2d& point = vertices_[index].point;
    return axes.ToWorld(AcGePoint3d(point.x, point.y, elevation_));
}

AcGePoint2d AcDbPolyline::InPlane(const AcGePoint3d& point) const {
    // The height above the plane is dropped, so the result stands for `point` only if that lies at
    // the polyline's elevation.
    const AcGePoint3d local = acdbWcs2Ecs(point, normal_);
    return {local.x, local.y};
}

AcDbPolyline::Vertex AcDbPolyline::VertexStarting(const GeSegment& segment) const {
    // The widths stay 0 here and are the caller's to set. The bulge is measured about `normal_`,
    // so its sign fits this polyline and others in the same plane.
    return {InPlane(segment.Start()), segment.Bulge(normal_)};
}

// As a curve

int AcDbPolyline::SegmentCount() const {
    // Four vertices make 4 segments when closed and 3 when open. One vertex makes 1 either way,
    // and none make 0.
    return closed_ || numVerts() <= 1 ? numVerts() : numVerts() - 1;
}

GeSegment AcDbPolyline::SegmentAt(int index) const {
    // The remainder joins the last vertex of a closed polyline to the first: with 4 vertices,
    // segment 3 runs from vertex 3 to vertex 0. A single vertex is joined to itself. There has to
    // be at least one vertex.
    return GeSegment::Bulged(WorldPoint(index), WorldPoint((index + 1) % numVerts()), vertices_[index].bulge, normal_);
}

Acad::ErrorStatus AcDbPolyline::subGetGeomExtents(AcDbExtents& extents) const {
    // Walking `SegmentAt` would work out the normal's axes twice for every segment, take every vertex to the world
    // twice, and build each straight segment only to take in its ends. Here the axes are worked out once and each
    // vertex is taken once, by the same arithmetic.
    const ObjectAxes axes(normal_);
    AcDbExtents box;
    const int count = SegmentCount();
    if (count == 0) return AnswerExtents(box, extents);
    const AcGePoint3d first = WorldPoint(0, axes);
    AcGePoint3d start = first;
    // Whether the box took in `start` last. Taking in again the point that it took in last leaves every bit of it as it
    // was, NaNs and signed zeros included, so a run of straight segments takes in each vertex once.
    bool tookStart = false;
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % numVerts();
        const AcGePoint3d end = next == 0 ? first : WorldPoint(next, axes);
        if (const double bulge = vertices_[i].bulge; bulge != 0) {
            // An arc can reach beyond its ends, so it goes through `Widen`. With the normal along
            // Z, a bulge of 1 from (0, 0) to (2, 0) is a half circle that dips to y = -1, which
            // the two ends alone would miss.
            if (!Widen(box, GeSegment::Bulged(start, end, bulge, normal_))) return Acad::eInvalidExtents;
            tookStart = false;
        } else {
            // The segment is `GeSegment::Line(start, end)`: its ends are all of it that counts, and it is unbounded
            // where its length is.
            if (start.distanceTo(end) == kInfinity) return Acad::eInvalidExtents;
            if (!tookStart) box.addPoint(start);
            box.addPoint(end);
            tookStart = true;
        }
        start = end;
    }
    return AnswerExtents(box, extents);
}

// Lengthening an arc alters its sweep and with it the bulge, so the bulge is rewritten along with
// both ends. `index + 1` is not wrapped round: `extend` turns closed polylines away before
// `Lengthen` comes here.
bool AcDbPolyline::SetSegment(int index, const GeSegment& segment) {
    setPointAt(index, InPlane(segment.Start()));
    setBulgeAt(index, segment.Bulge(normal_));
    setPointAt(index + 1, InPlane(segment.End()));
    return true;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
    if (vertices_.empty()) return Acad::eDegenerateGeometry;
    // Each segment takes one unit of parameter, so four vertices end at 4 when closed and at 3
    // when open. A lone open vertex starts and ends at 0.
    param = closed_ ? numVerts() : numVerts() - 1;
    return Acad::eOk;
}

// The result starts open and without vertices. Sharing the normal and the elevation lets callers
// store `InPlane` points in it unchanged.
std::unique_ptr<AcDbPolyline> AcDbPolyline::EmptyInSamePlane() const {
    auto polyline = std::make_unique<AcDbPolyline>();
    polyline->normal_ = normal_;
    polyline->elevation_ = elevation_;
    polyline->continuousPattern_ = continuousPattern_;
    return polyline;
}

// Cuts out the stretch between two curve parameters, one source segment at a time. From 0.5 to
// 2.25 it takes the second half of segment 0, all of segment 1 and the first quarter of segment 2,
// which makes three starting vertices and one closing vertex.
std::unique_ptr<AcDbCurve> AcDbPolyline::Piece(double from, double to) const {
    std::unique_ptr<AcDbPolyline> piece = EmptyInSamePlane();
    Vertex last;
    for (int i = static_cast<int>(from); i < to; ++i) {
        // On a closed polyline `to` may pass the end, since `getSplitCurves` runs its last piece
        // over the seam. With 4 vertices, i = 4 is segment 0 again. `i` itself stays unwrapped, so
        // that `param - i` remains between 0 and 1.
        const Vertex& source = vertices_[i % numVerts()];
        // Widths taper evenly along a segment: between 1 and 3, a cut at the middle gets 2.
        const auto widthAt = [&](double param) { return std::lerp(source.startWidth, source.endWidth, param - i); };
        const double start = std::max<double>(from, i);
        const double end = std::min<double>(to, i + 1);
        const GeSegment whole = SegmentAt(i % numVerts());
        const GeSegment part = whole.Between(SegmentParam(i, whole, start), SegmentParam(i, whole, end));
        // Passing over parts of next to no length keeps repeated vertices out of the piece. `last`
        // then still holds the end of the latest part that was kept.
        if (part.Length() <= kNegligibleLength) continue;
        piece->vertices_.push_back({InPlane(part.Start()), part.Bulge(normal_), widthAt(start), widthAt(end)});
        last = {InPlane(part.End()), 0, widthAt(end), widthAt(end)};
    }
    piece->vertices_.push_back(last);
    return piece;
}

Acad::ErrorStatus AcDbPolyline::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                                AcDbVoidPtrArray& curves) const {
    SegmentChain outline{{}, closed_};
    for (int i = 0; i < SegmentCount(); ++i) outline.segments.push_back(SegmentAt(i));
    // Just the sign of the dot product counts: a normal that faces the other way swaps the side of
    // the offset, but the offset stays in the polyline's own plane.
    const auto offsets = OffsetChain(outline, distance, normal.dotProduct(normal_) < 0 ? -normal_ : normal_);

    double width = 0;
    // The status is ignored on purpose of the default: where the widths differ, `width` stays 0
    // and the offsets get no width.
    getConstantWidth(width);
    for (const SegmentChain& chain : offsets) {
        std::unique_ptr<AcDbPolyline> offset = EmptyInSamePlane();
        for (const GeSegment& segment : chain.segments) offset->vertices_.push_back(VertexStarting(segment));
        // An open chain of n segments needs n + 1 vertices. In a closed chain the last segment
        // ends at the first vertex, which is already there.
        if (!chain.closed) offset->vertices_.push_back({InPlane(chain.segments.back().End())});
        offset->setClosed(chain.closed);
        // Has to follow the filling of the vertices, because it sets the widths of those that are
        // present and is not remembered for later ones.
        offset->setConstantWidth(width);
        HandOut(std::move(offset), curves);
    }
    return offsets.empty() ? Acad::eInvalidInput : Acad::eOk;
}

// As an entity

bool AcDbPolyline::subWorldDraw(AcGiWorldDraw* draw) const {
    draw->geometry().pline(*this);
    return true;
}

Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& entities) const {
    for (int i = 0; i < SegmentCount(); ++i) {
        GeSegment segment = SegmentAt(i);
        if (segment.IsPoint()) continue;
        // A clockwise arc is run backwards, so that it keeps the polyline's normal.
        if (segment.Bulge(normal_) < 0) {
            // Swapping the ends and negating the bulge describes the same arc: from A to B with
            // bulge -1 is from B to A with bulge 1.
            segment = GeSegment::Bulged(segment.End(), segment.Start(), -vertices_[i].bulge, normal_);
        }
        HandOut(MakeCurve(segment), entities);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& matrix) {
    const ObjectAxes axes(normal_);
    // A unit circle in the polyline's plane serves as a probe. Its image tells whether arcs stay
    // circular, where the new normal points and how much the plane is enlarged.
    const GeSegment unitCircle = GeSegment::Arc({}, axes.x, axes.y, 0, 1).Transformed(matrix);
    // The loop has work to do only when the probe is no longer circular, and then a single arc is
    // enough to refuse. Both refusals come before the first change, so a failed transform leaves
    // the polyline as it was.
    for (int i = 0; i < SegmentCount() && !unitCircle.IsCircular(); ++i) {
        if (!SegmentAt(i).IsStraight()) return Acad::eCannotScaleNonUniformly;
    }
    const AcGeVector3d unitSquare = unitCircle.U().crossProduct(unitCircle.V());
    if (unitCircle.Normal().lengthSqrd() == 0) return Acad::eDegenerateGeometry;

    assertWriteEnabled();
    // A mirrored polyline turns its arcs the other way rather than turning over.
    const double sense = !matrix.isSingular() && matrix.det() < 0 ? -1 : 1;
    // The probe's axes span a unit square at first, so the area of their image is the enlargement
    // of the plane. Scaling by 3 gives an area of 9 and widths 3 times as large; stretching by 4
    // in one direction alone gives an area of 4 and widths twice as large.
    const double widening = std::sqrt(unitSquare.length());
    normal_ = unitCircle.Normal() * sense;
    // Leads from old plane coordinates to the world, through `matrix`, and into the new plane. The
    // old plane comes from `axes`, because `normal_` has been replaced by now.
    const AcGeMatrix3d oldToNew = AcGeMatrix3d::worldToPlane(normal_) * matrix * AcGeMatrix3d::planeToWorld(axes.z);
    for (Vertex& vertex : vertices_) {
        const AcGePoint3d moved = oldToNew * AcGePoint3d(vertex.point.x, vertex.point.y, elevation_);
        vertex = {{moved.x, moved.y}, vertex.bulge * sense, vertex.startWidth * widening, vertex.endWidth * widening};
    }
    // Comes after the loop, which needs the old elevation to place each vertex.
    elevation_ = (oldToNew * AcGePoint3d(0, 0, elevation_)).z;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const {
    auto image = std::make_unique<AcDbPolyline>(*this);
    const Acad::ErrorStatus status = image->transformBy(matrix);
    // Ownership passes to the caller on success alone. After a refusal the copy is deleted and
    // `copy` is left untouched.
    if (status == Acad::eOk) copy = image.release();
    return status;
}

Acad::ErrorStatus AcDbPolyline::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    for (int i = 0; i < numVerts(); ++i) points.append(WorldPoint(i));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    const AcGeVector3d local = acdbWcs2Ecs(offset, normal_);
    int moved = 0;
    for (int i = 0; i < numVerts(); ++i) {
        // Walking the vertices rather than the indices moves a vertex once even if its index is
        // listed twice, and passes over indices that match no vertex.
        if (!indices.contains(i)) continue;
        setPointAt(i, vertices_[i].point + AcGeVector2d(local.x, local.y));
        ++moved;
    }
    // All vertices share one elevation, so the part of the offset along the normal can be honoured
    // only when they all move.
    if (moved == numVerts()) setElevation(elevation_ + local.z);
    return Acad::eOk;
}

// Filing

Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* filer) {
    // The base class's fields come first, then these in the order of `dwgOutFields`. The count has
    // to precede the vertices, since it sizes the list that the loop fills.
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readBool(&closed_);
    filer->readBool(&continuousPattern_);
    filer->readDouble(&elevation_);
    std::int32_t count = 0;
    filer->readCount(&count);
    vertices_.assign(count, {});
    for (Vertex& vertex : vertices_) {
        filer->readPoint2d(&vertex.point);
        for (double* value : {&vertex.bulge, &vertex.startWidth, &vertex.endWidth}) filer->readDouble(value);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writeBool(closed_);
    filer->writeBool(continuousPattern_);
    filer->writeDouble(elevation_);
    filer->writeInt32(numVerts());
    for (const Vertex& vertex : vertices_) {
        filer->writePoint2d(vertex.point);
        for (const double value : {vertex.bulge, vertex.startWidth, vertex.endWidth}) filer->writeDouble(value);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbPolyline")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    vertices_.clear();
    double constantWidth = 0;
    // Takes widths and bulges that come before the first vertex, so that `latest` has something to
    // refer to while the list is empty. It is not added to the polyline.
    Vertex beforeFirst;
    bool hasData = false;
    std::optional<std::int64_t> count;
    for (AcDbDxfItem item; filer->readField(item);) {
        Vertex& latest = vertices_.empty() ? beforeFirst : vertices_.back();
        hasData = true;
        switch (item.code) {
            // Group 10 opens a vertex, and the groups 40, 41 and 42 that follow belong to it until
            // the next 10. In the order 10, 42, 10 the bulge goes to the first vertex.
            case 10: vertices_.push_back({{item.point.x, item.point.y}}); break;
            case 38: elevation_ = item.real; break;
            // The number of vertices, which are counted as they come.
            case kVertexCount: count = item.integer; break;
            case 40: latest.startWidth = item.real; break;
            case 41: latest.endWidth = item.real; break;
            case 42: latest.bulge = item.real; break;
            case 43: constantWidth = item.real; break;
            // A vertex's identifier, which the host does not keep; 0 is a vertex without one.
            case 91:
                if (item.integer != 0) filer->passOverItem();
                break;
            case 70:
                // The flags are separate bits of one number: 129 is 128 + 1 and sets both.
                closed_ = item.integer & kClosedFlag;
                continuousPattern_ = item.integer & kContinuousPatternFlag;
                break;
            default: ReadExtrusion(filer, item);
        }
    }
    // Waits until the vertices have been read, as it reaches only those that exist. A positive
    // constant width replaces the widths of single vertices; 0 leaves them alone.
    if (constantWidth > 0) setConstantWidth(constantWidth);
    // A record that ends at the marker is named as cut short.
    if (hasData) WarnOfVertexCount(filer, count, vertices_.size());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbPolyline");
    filer->writeInt(kVertexCount, numVerts());
    filer->writeInt(70, (closed_ ? kClosedFlag : 0) | (continuousPattern_ ? kContinuousPatternFlag : 0));
    double width = 0;
    const bool constantWidth = getConstantWidth(width) == Acad::eOk;
    // One width for all is written once, and groups 40 and 41 are then left out for each vertex. A
    // zero bulge or elevation is left out too, as a fresh polyline starts with 0 for both.
    if (constantWidth) filer->writeDouble(43, width);
    if (elevation_ != 0) filer->writeDouble(38, elevation_);
    for (const Vertex& vertex : vertices_) {
        filer->writePoint2d(10, vertex.point);
        if (!constantWidth) {
            filer->writeDouble(40, vertex.startWidth);
            filer->writeDouble(41, vertex.endWidth);
        }
        if (vertex.bulge != 0) filer->writeDouble(42, vertex.bulge);
    }
    WriteExtrusion(filer);
    return filer->filerStatus();
}
