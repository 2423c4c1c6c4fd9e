/*
 * Holds the editing, filing and list handling of outline edges, each a chain of three-point
 * elements with an owner id. Elements pass to and from a drawing through one pair of read and
 * write helpers, whose field order has to agree. A list owns its edges through pointers and takes
 * in copies, so the edge passed in stays the caller's.
 */
#include "core/outline_edge.h"

#include "cad/database/filer.h"
#include "cad/geometry/circular_arc.h"
#include "core/vectors.h"

namespace {

/// Beyond this distance between its second and its end point an element is lengthened as an arc.
constexpr double kLengthenAsArc = 1.0;

// A straight element from 0 to 10 lengthened by 2 runs from -2 to 12, and its second and end
// points become equal. On an arc of radius 100, a distance of 5 turns start and end outwards by
// 0.05 radians while the second point stays. Three points that make no valid arc are left as they
// were.
void Lengthen(TDb::TCurveElement& element, double distance) {
    if (element.second.distanceTo(element.end) <= kLengthenAsArc) {
        const AcGeVector3d extra = Direction(element.start, element.second) * distance;
        element.start -= extra;
        element.second += extra;
        element.end = element.second;
    } else if (const AcGeCircArc3d arc(element.start, element.second, element.end); arc.isValid()) {
        element.start.rotateBy(-distance / arc.radius(), arc.normal(), arc.center());
        element.end.rotateBy(distance / arc.radius(), arc.normal(), arc.center());
    }
}

TDb::TCurveElement ReadElement(AcDbDwgFiler& filer) {
    TDb::TCurveElement element;
    std::uint32_t marker = 0;
    filer.readPoint3d(&element.start);
    filer.readPoint3d(&element.second);
    filer.readPoint3d(&element.end);
    filer.readUInt16(&element.covered);
    filer.readUInt32(&marker);
    filer.readDouble(&element.width);
    // The marker is filed as unsigned bits; the cast restores its sign, so -1 comes back as -1.
    element.marker = static_cast<std::int32_t>(marker);
    return element;
}

void WriteElement(const TDb::TCurveElement& element, AcDbDwgFiler& filer) {
    filer.writePoint3d(element.start);
    filer.writePoint3d(element.second);
    filer.writePoint3d(element.end);
    filer.writeUInt16(element.covered);
    filer.writeUInt32(static_cast<std::uint32_t>(element.marker));
    filer.writeDouble(element.width);
}

}  // namespace

TDbExtentsEdge::TDbExtentsEdge(TComplexCurve curve, AcDbObjectId ownerId)
    : ownerId_(ownerId), curve_(std::move(curve)) {}

TDbExtentsEdge& TDbExtentsEdge::operator=(const TDbExtentsEdge& other) {
    if (this != &other) {
        ownerId_ = other.ownerId_;
        SetEdage(other.curve_);
    }
    return *this;
}

int TDbExtentsEdge::GetEdage(TComplexCurve& chain) const {
    chain.append(curve_);
    return 1;
}

void TDbExtentsEdge::SetEdage(const TComplexCurve& chain) {
    // Copying and swapping replaces the old elements, where assigning one chain to another would
    // append. The copy is complete before the swap, so the edge's own chain may be passed in.
    TComplexCurve(chain).swap(curve_);
}

void TDbExtentsEdge::ExtendStartAndEnd(double distance) {
    for (TDb::TCurveElement& element : curve_) Lengthen(element, distance);
}

Acad::ErrorStatus TDbExtentsEdge::dwgInFields(AcDbDwgFiler* filer) {
    // Emptying the chain first makes a second read replace the elements instead of adding to them.
    curve_.setLogicalLength(0);
    std::uint32_t count = 0;
    filer->readSoftPointerId(&ownerId_);
    filer->readUInt32(&count);
    // An impossible count runs into the end of the data, which stops the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        const TDb::TCurveElement element = ReadElement(*filer);
        // Checked before appending, so a half-read element never enters the chain; those read
        // before it stay, and the caller gets the error status.
        if (filer->filerStatus() != Acad::eOk) break;
        curve_.append(element);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus TDbExtentsEdge::dwgOutFields(AcDbDwgFiler* filer) const {
    filer->writeSoftPointerId(ownerId_);
    // The count goes ahead of the elements because reading relies on it to know how many follow.
    filer->writeUInt32(static_cast<std::uint32_t>(curve_.length()));
    for (const TDb::TCurveElement& element : curve_) WriteElement(element, *filer);
    return filer->filerStatus();
}

Acad::ErrorStatus TDbExtentsEdge::dxfInFields(AcDbDxfFiler* filer) {
    return filer->filerStatus();
}

Acad::ErrorStatus TDbExtentsEdge::dxfOutFields(AcDbDxfFiler* filer) const {
    return filer->filerStatus();
}

TDbExtentsEdges& TDbExtentsEdges::operator=(const TDbExtentsEdges& other) {
    if (this != &other) Add(other);
    return *this;
}

void TDbExtentsEdges::Add(const TDbExtentsEdge& edge) {
    // Each copy has its own allocation, so growth of the vector moves only pointers.
    edges_.push_back(std::make_unique<TDbExtentsEdge>(edge));
}

void TDbExtentsEdges::Add(const TDbExtentsEdges& edges) {
    // By index, since a list may be added to itself.
    for (int i = 0, count = edges.GetCount(); i < count; ++i) Add(*edges.GetAt(i));
}

TDbExtentsEdge* TDbExtentsEdges::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? edges_[index].get() : nullptr;
}

int TDbExtentsEdges::RemoveAt(int index) {
    if (!GetAt(index)) return 0;
    // This destroys the edge, so pointers to it become invalid, and later edges move down by one
    // index. A loop that removes while counting upwards would skip the next edge.
    edges_.erase(edges_.begin() + index);
    return 1;
}
