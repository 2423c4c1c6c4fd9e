/*
 * Flattens entities into a picture for one view. What an entity displays is stripped of block
 * references, its visible parts are sorted by kind, and their points are projected into the frame
 * of the eye. Projection is the one gate for coordinates: it rejects paths that lie too far out
 * and grows the bounds of the current entity. Those bounds are reset for each entity and later
 * place its caption.
 */
#include "plot/scene.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/editor.h"
#include "cad/editor/view.h"
#include "cad/geometry/angles.h"
#include "cad/graphics/text_metric.h"
#include "cad/graphics/world_draw.h"
#include "connection/interfaces_obj.h"
#include "plot/display.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

constexpr double kArcStep = Radians(3);
/// Beyond this a coordinate is no place in a building, and would shrink everything else to a dot.
constexpr double kFarthest = 1e15;

AcGeMatrix3d WorldToEye(const AcGeVector3d& view) {
    // The cross product gives a level direction to the right: for a view of (0, -1, 0) it is (1,
    // 0, 0). It vanishes when the view runs along the world Z axis, so X stands in. The plan view
    // follows the UCS X axis instead.
    const AcGeVector3d level = AcGeVector3d::kZAxis.crossProduct(view).normal();
    const AcGeVector3d right = view.isCodirectionalTo(PlanDirection()) ? acedGetCurrentUCS().column(0)
                               : level.isZeroLength()                  ? AcGeVector3d::kXAxis
                                                                       : level;
    // The axes describe the eye's frame in world terms, so the inverse takes world points to the
    // eye. This needs a view of unit length, which the constructor provides.
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, right, view.crossProduct(right), view).inverse();
}

bool IsShown(const AcDbEntity& entity) {
    return entity.visibility() == AcDb::kVisible && AcGiViewport().layerVisible(entity.layerId());
}

/// Objects hide points in their drawing, to be snapped to, by giving them the colour of the screen.
bool IsSnapMarker(const AcDbPoint& point) {
    constexpr int kPaperWhite = 255;
    return point.color().rgb() == acedGetCurrentColors().dwGfxModelBkColor || point.colorIndex() == kPaperWhite;
}

Dashes DashesOf(AcDbObjectId linetypeId) {
    const TAcDbObjectPtr<AcDbLinetypeTableRecord> linetype(linetypeId);
    const std::size_t count = linetype ? linetype->dashes().size() : 0;
    // Only the number of pattern entries counts: two give dashed, more give dash-dot, and fewer,
    // or no linetype at all, give solid.
    return count < 2 ? Dashes::kSolid : count == 2 ? Dashes::kDashed : Dashes::kDashDot;
}

Stroke PenOf(const AcDbEntity& entity) {
    const TAcDbObjectPtr<AcDbLayerTableRecord> layer(entity.layerId());
    // An entity's linetype counts as its own unless it is null or named "ByLayer"; otherwise the
    // layer's is used.
    const bool ownLinetype = !entity.linetypeId().isNull() && entity.linetype().CompareNoCase(L"ByLayer") != 0;
    return {.color = InkColor((layer && entity.color().isByLayer() ? layer->color() : entity.color()).rgb()),
            .dashes = DashesOf(layer && !ownLinetype ? layer->linetypeObjectId() : entity.linetypeId())};
}

/// Leaves out the start when the path already ends there.
void AppendSegment(const GeSegment& segment, std::vector<AcGePoint3d>& path) {
    if (path.empty()) path.push_back(segment.Start());
    const int steps = segment.IsStraight() ? 1 : StepCount(segment.Span(), kArcStep) + 1;
    // Adds only the points between the ends: with 4 steps, those at one, two and three quarters. A
    // straight segment has 1 step and adds none.
    for (int i = 1; i < steps; ++i) path.push_back(segment.PointAt(segment.From() + segment.Span() * i / steps));
    path.push_back(segment.End());
}

double WidthOf(const SegmentedCurve& curve, int segment) {
    double start = 0;
    double end = 0;
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(&curve)) polyline->getWidthsAt(segment, start, end);
    // A tapering segment gets its mean width, so 2 and 4 give 3. Negative, huge or not-a-number
    // widths count as 0.
    return start >= 0 && end >= 0 && start + end < kFarthest ? (start + end) / 2 : 0;
}

}  // namespace

Scene::Scene(const AcGeVector3d& view) : view_(view.normal()), worldToEye_(WorldToEye(view_)) {}

void Scene::Add(const AcDbEntity& entity) {
    // Reset before the visibility test, so that a hidden entity leaves empty bounds and
    // AddAnnotated gives it no caption.
    projected_ = {};
    if (entity.visibility() != AcDb::kVisible) return;
    for (const auto& part : WithoutBlocks(Displayed(entity, view_), view_)) {
        if (IsShown(*part)) AddPlain(*part);
    }
}

void Scene::AddAnnotated(const AcDbEntity& entity, const std::string& name) {
    Add(entity);
    const TDbInterfacesObj* connectable = TDbInterfacesObj::cast(&entity);
    for (const TInterface& port : connectable ? connectable->Ports() : TInterfaces()) {
        // The port and a point one unit outwards are projected together, and their difference is
        // the tick's direction in the picture. A port facing the eye therefore gets almost none.
        const EyePath ends = Project(std::array{port.GetPosition(), port.GetPosition() + port.GetOutDir().normal()});
        if (ends.empty()) continue;
        picture_.ports.push_back(
            {ends[0], {ends[1].x - ends[0].x, ends[1].y - ends[0].y}, port.GetConnectObject().isLive()});
    }
    // Comes after the ports, because projecting them has widened the bounds that the caption is
    // centred under.
    if (projected_.IsEmpty()) return;
    picture_.captions.push_back({name, {(projected_.left + projected_.right) / 2, projected_.bottom}});
}

void Scene::AddPlain(const AcDbEntity& entity) {
    const Stroke pen = PenOf(entity);
    if (const auto* face = AcDbFace::cast(&entity)) {
        AddPatch(face->vertices(), pen.color, picture_.faces);
    } else if (const auto* curve = dynamic_cast<const SegmentedCurve*>(&entity)) {
        AddCurve(*curve, pen);
    } else if (const auto* solid = AcDbSolid::cast(&entity)) {
        const auto& zigzag = solid->points();
        // A solid stores its corners in zigzag order, so the last two are swapped to run around
        // the outline. Without that the patch would cross itself like a bow tie.
        AddPatch(std::array{zigzag[0], zigzag[1], zigzag[3], zigzag[2]}, pen.color, picture_.fills);
    } else if (const auto* hatch = AcDbHatch::cast(&entity)) {
        AddHatch(*hatch, pen);
    } else if (const auto* text = AcDbText::cast(&entity)) {
        AddText(*text, pen.color);
    } else if (const auto* point = AcDbPoint::cast(&entity); point && !IsSnapMarker(*point)) {
        AddStroke(std::array{point->position()}, pen);
    }
}

/// One stroke for each run of segments that are equally wide.
void Scene::AddCurve(const SegmentedCurve& curve, const Stroke& pen) {
    std::vector<AcGePoint3d> path;
    for (int i = 0; i < curve.SegmentCount(); ++i) {
        AppendSegment(curve.SegmentAt(i), path);
        // The stroke goes on while the next segment is equally wide. Widths 2, 2 and 5 give two
        // strokes, the first covering two segments. The last segment always ends its stroke.
        if (i + 1 < curve.SegmentCount() && WidthOf(curve, i + 1) == WidthOf(curve, i)) continue;
        AddStroke(path, {.color = pen.color, .dashes = pen.dashes, .width = WidthOf(curve, i)});
        // With the path empty, the next segment adds its own start again, so neighbouring strokes
        // touch.
        path.clear();
    }
}

void Scene::AddHatch(const AcDbHatch& hatch, const Stroke& pen) {
    if (!hatch.isSolidFill()) {
        // A pattern hatch is drawn as the lines it explodes into; parts that are not curves are
        // left out.
        AcDbVoidPtrArray lines;
        hatch.explode(lines);
        for (const auto& line : Adopt(lines)) {
            if (const auto* curve = dynamic_cast<const SegmentedCurve*>(line.get())) AddCurve(*curve, pen);
        }
        return;
    }
    // The path comes back to its start after each loop, so that the even-odd rule leaves the holes open.
    std::vector<AcGePoint3d> path;
    for (int loop = 0; loop < std::ssize(hatch.loops()); ++loop) {
        const AcGePoint3dArray points = hatch.loopPoints(loop);
        for (int i = 0; i < points.length(); ++i) {
            path.push_back(points[i]);
            // The index wraps around, so the last point is joined to the first of its loop.
            const AcGePoint3d& next = points[(i + 1) % points.length()];
            AppendSegment(GeSegment::Bulged(points[i], next, hatch.loops()[loop][i].bulge, hatch.normal()), path);
        }
        // Returns to the start of the first loop, not of this one. The links to and from a later
        // loop run over the same line and so enclose no area.
        if (!path.empty()) path.push_back(path.front());
    }
    AddPatch(path, pen.color, picture_.fills);
}

void Scene::AddText(const AcDbText& text, Rgb color) {
    const EyePath box = Project(text.corners());
    if (box.empty()) return;
    const double length = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    const double naturalLength = TextWidth(text.textString(), 1);
    // Text seen along its base line has no length in the picture, and text without width cannot be
    // stretched over its box.
    if (length == 0 || naturalLength == 0) return;
    picture_.texts.push_back({ToUtf8(DisplayText(text.textString())), box, naturalLength, color});
}

void Scene::AddStroke(std::span<const AcGePoint3d> points, Stroke pen) {
    pen.points = Project(points);
    if (!pen.points.empty()) picture_.strokes.push_back(std::move(pen));
}

void Scene::AddPatch(std::span<const AcGePoint3d> corners, Rgb color, std::vector<Patch>& patches) {
    if (EyePath points = Project(corners); !points.empty()) patches.push_back({std::move(points), color});
}

EyePath Scene::Project(std::span<const AcGePoint3d> points) {
    EyePath path;
    for (const AcGePoint3d& point : points) {
        const AcGePoint3d seen = worldToEye_ * point;
        // Written as a negation so that not-a-number fails as well. One bad point drops the whole
        // path, and the bounds stay untouched because they grow only after the loop.
        if (!(seen.asVector().length() < kFarthest)) return {};
        path.push_back({seen.x, seen.y, seen.z});
    }
    projected_.Add(path);
    return path;
}

}  // namespace cadhost
