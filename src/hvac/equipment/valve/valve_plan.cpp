// How a valve shows itself: its texts and outline lines in plan, its gallery block's lines inside them, and its block
// or a plain box in 3D.
#include "cad/database/entities/block_reference.h"
#include "cad/geometry/angles.h"
#include "core/outline_edge.h"
#include "core/settings.h"
#include "entity/equ_world_draw.h"
#include "hvac/common/line_styles.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/equipment/valve/valve_gallery.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "kernel/document.h"
#include "kernel/text.h"

using namespace valve_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kDefaultTextHeight = 100;

struct TextSlot {
    Key text;
    Key point;
};
constexpr TextSlot kTexts[] = {{kLabel, kLabelPoint}, {kDimension, kDimensionPoint}, {kCode, kCodePoint}};

/// Whether what is drawn now stays in the drawing as plain entities.
bool IsExplodingForGood() {
    // An export sets the flag, while an explode is known by the name of the running command; with
    // no current document only the flag counts.
    const ZarnPerDocData* document = GetCurDocData();
    return QXGiExplodeDraw::m_bExportVyx4 || (document && document->CommandName().CompareNoCase(L"explode") == 0);
}

// The texts differ only in wording and place, and share style, layer, height and rotation. A slot
// with no wording is skipped.
void DrawLabelTexts(const TDbInterfacesObj& owner, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const TPushProperty pen(stream);
    stream.SetColor(QXGiExplodeDrawBase::kColorByLayer);
    for (const TextSlot& slot : kTexts) {
        const CString text = map.Get(slot.text, L"");
        if (text.IsEmpty()) continue;
        TDbText label;
        label.setPropertiesFrom(&owner, true);
        label.SetText(text);
        // Set after the owner's properties are copied, since that copy includes the layer and
        // would overwrite this one. Without a valid id the text keeps the owner's layer.
        if (const AcDbObjectId layer = map.Get(kTextLayer, AcDbObjectId()); layer.isValid()) label.setLayer(layer);
        label.SetStyle(map.Get(kTextStyle, AcDbObjectId()));
        label.SetHeight(map.Get(kTextHeight, kDefaultTextHeight), false);
        label.SetLocation(map.Get(slot.point, AcGePoint3d()));
        label.SetRotation(map.Get(kTextRotation, 0.0));
        label.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
        label.ExplodeOrDraw2d(stream);
    }
}

}  // namespace

// For ordinary drawing only the texts go out here and the answer is 0; the lines are offered by
// MakeCurves and GetCurvesInSide. When the valve is being turned into plain entities, the gallery
// block and the outline are added and the answer is 1.
int THImpHvacValve::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    DrawLabelTexts(Owner(), Map(), stream);
    if (!IsExplodingForGood()) return 0;
    valve::DrawGalleryBlock(stream, Map().Get(kPlanBlock, AcDbObjectId()), Shape(), Map(), valve::View::kPlan);
    TComplexCurve outline;
    MakeCurves(outline);
    const double scale = Owner().GetPrintScale();
    TDbExtentsEdge(std::move(outline))
        .ExplodeOrDraw2d(stream, Owner().layerId(), Owner().DashLayer(), Owner().CenterLayer(), nullptr,
                         Map().Get(keys::kEdgeWeight, 0), Map().Get(keys::kCenterWeight, 0),
                         scale < 0.001 ? 1.0 : scale);
    return 1;
}

int THImpHvacValve::MakeCurves(TComplexCurve& outline) const {
    return AppendOutline(Shape(), outline);
}

int THImpHvacValve::GetCurvesInSide(TComplexCurve& innerLines) const {
    MakePlanCurves(nullptr, innerLines);
    return 1;
}

// The outline is built even when the caller wants none, because the inner lines are compared with
// it. It gets a curve of its own, so that whatever the caller's curve already holds takes no part
// in that comparison.
void THImpHvacValve::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    const ValveShape shape = Shape();
    TComplexCurve ownOutline;
    AppendOutline(shape, ownOutline);
    if (outline) outline->append(ownOutline);
    AppendInnerLines(shape, ownOutline, innerLines);
}

// Side lines are off unless the map asks for them. End lines are on unless it refuses them, but
// they also need a layer. A cap has no outline, and the answer is then 0.
int THImpHvacValve::AppendOutline(const ValveShape& shape, TComplexCurve& outline) const {
    if (shape.isCap) return 0;
    const auto [startLeft, endLeft, endRight, startRight] = shape.Footprint();
    if (Map().Get(kEdgeLines, 0) == 1) {
        const ElementStyle edge{.width = GetEdgeLineWidth(Map()), .layer = Map().Get(kEdgeLineLayer, AcDbObjectId())};
        outline.append(LineElement(startLeft, endLeft, edge));
        outline.append(LineElement(endRight, startRight, edge));
    }
    const AcDbObjectId endLayer = Map().Get(keys::kEndLineLayer, AcDbObjectId());
    if (Map().Get(kEndLines, 1) == 1 && !endLayer.isNull()) {
        const ElementStyle end{.width = GetEndLineWidth(Map()), .layer = endLayer};
        outline.append(LineElement(startLeft, startRight, end));
        outline.append(LineElement(endLeft, endRight, end));
    }
    return 1;
}

// The block is drawn into a collector, and the curves of each block reference found there are
// passed on through its transform, which puts them where the valve stands. Without a plan block
// the collector stays empty and no lines are added.
void THImpHvacValve::AppendInnerLines(const ValveShape& shape, const TComplexCurve& outline,
                                      TComplexCurve& innerLines) const {
    QXGiExplodeDraw collector;
    valve::DrawGalleryBlock(collector, Map().Get(kPlanBlock, AcDbObjectId()), shape, Map(), valve::View::kPlan);
    TDbEquWorldDraw adapter;
    adapter.SetCurveOutput(&innerLines);
    // The block's lines that repeat the outline are not drawn twice.
    adapter.SetCurve(outline);
    for (const auto& entity : collector.Collected()) {
        if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity.get())) {
            CollectBlockCurvesWithHatches(reference->blockTableRecord(), reference->blockTransform(), adapter);
        }
    }
}

// The body block is tried first in any case. The plain body follows only when the map gives the
// same id for body and plan, and not for a cap. That is how a silencer gets its box, as
// DrawGalleryBlock draws nothing for it in this view.
Status THImpHvacValve::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const ValveShape shape = Shape();
    const AcDbObjectId bodyBlock = Map().Get(kBodyBlock, AcDbObjectId());
    valve::DrawGalleryBlock(stream, bodyBlock, shape, Map(), valve::View::kBody);
    if (bodyBlock != Map().Get(kPlanBlock, AcDbObjectId()) || shape.isCap) return Acad::eOk;

    // A gallery without a body of its own gets a plain one: a box open at the top, or a tube.
    const Placement& box = shape.box;
    if (shape.section == SectionShape::kRectangular) {
        const double half = Map().Get(kHeight, 0.0) / 2;
        const Quad top = box.Rectangle(half);
        const Quad bottom = box.Rectangle(-half);
        // Corners: 0 end left, 1 end right, 2 start right, 3 start left.
        const auto side = [&](int a, int b) { stream.DrawMesh(2, 2, {top[a], bottom[a], top[b], bottom[b]}); };
        side(3, 2);
        side(0, 1);
        side(3, 0);
        side(2, 1);
        // Mesh points go row by row, so the corners run start left, end left, then start right,
        // end right. Taken round the edge instead, they would give a crossed face.
        stream.DrawMesh(2, 2, {bottom[3], bottom[0], bottom[2], bottom[1]});
        return Acad::eOk;
    }
    const double step = GetMinDiffAng();
    // The extra point brings the ring back to its start: with steps of 30 degrees the 13th point
    // lies at 360.
    const int count = StepCount(2 * kPi, step) + 1;
    const double radius = box.width / 2;
    // The whole ring at the valve's end comes before the one at its start, as the two rows of the
    // mesh. Angle 0 is at the top.
    std::vector<AcGePoint3d> rings;
    for (const double along : {box.length / 2, -box.length / 2}) {
        for (int i = 0; i < count; ++i) {
            const double angle = i * step;
            rings.push_back(box.At(along, -radius * std::sin(angle), radius * std::cos(angle)));
        }
    }
    stream.DrawMesh(2, count, rings);
    return Acad::eOk;
}
