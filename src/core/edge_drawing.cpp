// Which elements of an outline edge are shown, on which layer and how wide.
#include "core/edge_drawing.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/circular_arc.h"
#include "cad/graphics/world_draw.h"
#include "core/arcs.h"
#include "core/outline_edge.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"

namespace {

using Element = TDb::TCurveElement;

/// Whether an element's own layer or linetype names an object. Most elements name none, and a null id, which no object
/// is ever given, is told without a search of the ids.
bool Names(AcDbObjectId id) {
    return !id.isNull() && id.isValid();
}

/// What the owner of an edge says about its look.
struct Look {
    AcDbObjectId layer;
    AcDbObjectId dashLayer;
    AcDbObjectId centerLayer;
    // Not owned, and may be null. When set, its width replaces the width of every element.
    const Element* widthSource;
    bool edgeWeight;
    bool centerWeight;

    AcDbObjectId LayerOf(const Element& element) const {
        // The order decides: an element's own layer wins even when it is covered, and a covered
        // centre line goes to the dash layer, not the centre layer.
        if (Names(element.layer)) return element.layer;
        if (element.covered) return dashLayer;
        return element.marker == kCenterLineMarker ? centerLayer : layer;
    }

    /// 0 for an element that is drawn as a plain line or arc.
    double WidthOf(const Element& element) const {
        const double width = widthSource ? widthSource->width : element.width;
        const bool weighted = element.marker == kCenterLineMarker ? centerWeight : edgeWeight;
        // A width of 1e-6 or less counts as none, as does any width whose weight is switched off.
        return weighted && width > 1e-6 ? width : 0;
    }
};

bool IsShown(const Element& element, CoveredPiecesDrawn& coveredDrawn) {
    // The setting is asked for only when a covered element turns up, so an edge without one never
    // reads it.
    if (element.covered && !coveredDrawn()) return false;
    if (element.marker == kCenterLineMarker || element.start.distanceTo(element.second) > 1e-10) return true;
    // Of the elements without length, visible lines and covered arcs are left out.
    return IsLine(element) == (element.covered != 0);
}

int ColorOf(const Element& element) {
    // Only the low 16 bits count: 0x10000 becomes 0 and so takes the layer's colour.
    const auto index = static_cast<int>(element.color & 0xFFFF);
    return index == 0 ? AcDb::kColorByLayer : index;
}

// Works on its own copy, so the chain's element keeps its heights.
Element OrthProjectEl2XYPlan(Element element) {
    element.start.z = element.second.z = element.end.z = 0;
    return element;
}

/// The element as a polyline of two vertices, which unlike a line or an arc can have a width. Null without a length.
std::unique_ptr<AcDbPolyline> MakePolgon(const Element& element) {
    if (!IsLine(element)) {
        const Element flat = OrthProjectEl2XYPlan(element);
        const AcGeCircArc3d arc(flat.start, flat.second, flat.end);
        const AcGeVector3d normal = arc.isValid() ? arc.normal() : AcGeVector3d::kZAxis;
        // The first vertex carries the bulge, the tangent of a quarter of the sweep: a half circle
        // gives tan(π/4) = 1. It is passed together with the arc's own normal, or with Z when the
        // points make no valid arc.
        return MakePolyline({{flat.start, std::tan(arc.sweep() / 4)}, flat.end}, {flat.start, normal}, Closure::kOpen);
    }
    const AcGeVector3d along = element.second - element.start;
    if (along.isZeroLength()) return nullptr;
    const AcGeVector3d normal =
        along.isParallelTo(AcGeVector3d::kZAxis) ? AcGeVector3d::kXAxis : ProjectedOnPlane(AcGeVector3d::kZAxis, along);
    return MakePolyline({element.start, element.second}, {element.start, normal}, Closure::kOpen);
}

void SetPen(const Element& element, const Look& look, QXGiExplodeDrawBase& stream) {
    // An arc on a layer of its own takes that layer's colour after all.
    const bool ownColor =
        element.marker == kOwnColorMarker && !element.covered && (IsLine(element) || !Names(element.layer));
    stream.SetColor(ownColor ? ColorOf(element) : AcDb::kColorByLayer);
    // An element in its own colour goes on the edge's layer, even if it is a line that names
    // another.
    stream.SetLayer(ownColor ? look.layer : look.LayerOf(element));
    if (ownColor && acdbCurDwg()) stream.SetLinetype(acdbCurDwg()->findLinetype(L"CONTINUOUS"));
    // Comes after the continuous linetype, so that an element's own linetype wins over it.
    if (Names(element.linetype)) stream.SetLinetype(element.linetype);
}

void Draw(const Element& element, const Look& look, double printScale, QXGiExplodeDrawBase& stream) {
    // Made before the pen is set and held until the function ends, the early return below
    // included.
    const TPushProperty restorePen(stream);
    SetPen(element, look, stream);
    if (const double width = look.WidthOf(element); width > 0) {
        auto polyline = MakePolgon(element);
        if (!polyline) return;
        // Widths are scaled here only; the test in `WidthOf` sees the unscaled value.
        polyline->setConstantWidth(width * printScale);
        if (element.marker == kOwnColorMarker) polyline->setColorIndex(ColorOf(element));
        stream.DrawEntity(std::move(polyline));
    } else if (IsLine(element)) {
        stream.DrawLine(element.start, element.second);
    } else {
        stream.DrawArc(element.start, element.second, element.end);
    }
}

std::unique_ptr<AcDbEntity> MakeEntity(const Element& element, const Look& look) {
    std::unique_ptr<AcDbEntity> entity;
    if (look.WidthOf(element) > 0) {
        entity = MakePolgon(element);
    } else {
        // Only arcs are flattened; a line keeps the heights of its ends.
        entity = MakeCurve(IsLine(element) ? element : OrthProjectEl2XYPlan(element));
    }
    if (!entity) return nullptr;
    entity->setColorIndex(ColorOf(element));
    entity->setLayer(look.LayerOf(element));
    if (Names(element.linetype)) entity->setLinetype(element.linetype);
    return entity;
}

/// Whether what is being drawn will stay in the drawing as plain entities.
bool IsExplodingForGood() {
    // There may be no current document, in which case the export flag alone decides.
    const ZarnPerDocData* document = GetCurDocData();
    return QXGiExplodeDraw::m_bExportVyx4 || (document && document->CommandName().CompareNoCase(L"explode") == 0);
}

}  // namespace

bool CoveredPiecesDrawn::operator()() {
    // Read once and then kept, so that all elements drawn with one object get the same answer. A
    // later change of the setting is seen only by a new object.
    if (!drawn_) drawn_ = DrawingSetting(context::kHideDraw, 1) != 0;
    return *drawn_;
}

// Visibility follows the layer of the owner, not the layers of the elements. With a viewport, the
// viewport answers for that layer; without one, the layer's own state counts, and only while
// exploding for good.
bool TDbExtentsEdge::IsVisible(QXGiExplodeDrawBase& stream) const {
    const AcGiViewport* viewport = stream.IsCollecting() ? nullptr : stream.Viewport();
    if (!viewport && !IsExplodingForGood()) return true;

    const TAcDbObjectPtr<AcDbEntity> owner(ownerId_);
    // An owner or a layer that cannot be opened hides nothing.
    if (!owner) return true;
    if (viewport) return viewport->layerVisible(owner->layerId());
    const TAcDbObjectPtr<AcDbLayerTableRecord> layer(owner->layerId());
    return !layer || !(layer->isOff() || layer->isFrozen());
}

bool TDbExtentsEdge::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream, AcDbObjectId layer, AcDbObjectId dashLayer,
                                     AcDbObjectId centerLayer, const TDb::TCurveElement* widthSource, int edgeWeight,
                                     int centerWeight, double printScale) const {
    // Lasts for this one edge. A caller with many edges can pass its own to `DrawEdgeInPlan` and
    // have the setting read once for them all.
    CoveredPiecesDrawn coveredDrawn;
    return DrawEdgeInPlan(*this, stream, layer, dashLayer, centerLayer, widthSource, edgeWeight, centerWeight,
                          printScale, coveredDrawn);
}

bool DrawEdgeInPlan(const TDbExtentsEdge& edge, QXGiExplodeDrawBase& stream, AcDbObjectId layer, AcDbObjectId dashLayer,
                    AcDbObjectId centerLayer, const TDb::TCurveElement* widthSource, int edgeWeight, int centerWeight,
                    double printScale, CoveredPiecesDrawn& coveredDrawn) {
    const Look look = {layer, dashLayer, centerLayer, widthSource, edgeWeight != 0, centerWeight != 0};
    for (const Element& element : edge.Curve()) {
        // Flattened before the test, so length is judged in plan: an uncovered line from (0, 0, 0)
        // to (0, 0, 3) has none there and is left out, unless it is a centre line.
        if (const Element flat = OrthProjectEl2XYPlan(element); IsShown(flat, coveredDrawn)) {
            Draw(flat, look, printScale, stream);
        }
    }
    return true;
}

bool TDbExtentsEdge::explode(AcArray<void*>& entities, AcDbObjectId layer, AcDbObjectId dashLayer,
                             AcDbObjectId centerLayer, const TDb::TCurveElement* widthSource, int edgeWeight,
                             int centerWeight) const {
    const Look look = {layer, dashLayer, centerLayer, widthSource, edgeWeight != 0, centerWeight != 0};
    CoveredPiecesDrawn coveredDrawn;
    for (const Element& element : curve_) {
        // Tested with its heights, unlike in `DrawEdgeInPlan`, so that an upright line has length
        // here and yields an entity.
        if (!IsShown(element, coveredDrawn)) continue;
        // The caller takes ownership of each entity. The array holds `AcDbEntity` pointers as
        // `void*`, so they must be cast back to that type.
        if (auto entity = MakeEntity(element, look)) entities.append(entity.release());
    }
    // True even when no element yielded an entity, so the answer does not tell whether the array
    // grew.
    return true;
}
