#include "entity/cover_state.h"

#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "core/keys.h"

namespace {

/// A gap or print scale below this is none.
constexpr double kLeastLength = 0.001;

/// Draws chains with one entity's layers, weights and scale.
class PlanPen {
public:
    PlanPen(const TDbInterfacesObj& entity, QXGiExplodeDrawBase& stream) : entity_(entity), stream_(stream) {}

    void Draw(const TDbExtentsEdge& edge, const TDb::TCurveElement* widthSource = nullptr) const {
        const TDbXDataMap& map = *entity_.GetSpecialtyData();
        const double scale = entity_.GetPrintScale();
        edge.ExplodeOrDraw2d(stream_, entity_.layerId(), entity_.DashLayer(), entity_.CenterLayer(), widthSource,
                             map.Get(keys::kEdgeWeight, 0), map.Get(keys::kCenterWeight, 0),
                             scale < kLeastLength ? 1.0 : scale);
    }

private:
    const TDbInterfacesObj& entity_;
    QXGiExplodeDrawBase& stream_;
};

bool LeavesGap(const TDbExtentsEdge& edge, const CoverStyle& style) {
    if (style.gap <= kLeastLength) return false;
    if (!style.noGapUnderPipes) return true;
    const AcDbObjectId cover = edge.GetOwnerId();
    return cover.isLive() && CString(cover.objectClass()->name()) != L"TDbPipe";
}

}  // namespace

Acad::ErrorStatus CoverState::dwgOutFields(AcDbDwgFiler* filer) const {
    WriteCounted(filer, edges, [filer](const auto& edge) { edge->dwgOutFields(filer); });
    return WriteIds(filer, covered);
}

Acad::ErrorStatus CoverState::dwgInFields(AcDbDwgFiler* filer) {
    edges.RemoveAll();
    ReadCounted(filer, [&] {
        TDbExtentsEdge edge;
        if (edge.dwgInFields(filer) == Acad::eOk) edges.Add(edge);
    });
    return ReadIds(filer, covered);
}

void DrawCoveredPlan(const TDbInterfacesObj& entity, const TDbExtentsEdges& coverEdges, const CoverStyle& style,
                     QXGiExplodeDrawBase& stream) {
    TComplexCurve outline;
    TComplexCurve inner;
    if (!style.singleLine) entity.MakeCurves(outline);
    entity.GetCurvesInSide(inner);
    const TDb::TCurveElement firstInner = inner.isEmpty() ? TDb::TCurveElement() : inner.first();
    if (style.singleLine) {
        outline.swap(inner);
        outline.setSubElementGsMark(0);
    }

    const PlanPen pen(entity, stream);
    std::vector<const TDbExtentsEdge*> visible;
    for (const auto& edge : coverEdges) {
        if (edge->IsVisible(stream)) visible.push_back(edge.get());
    }
    for (const TDbExtentsEdge* edge : visible) {
        TDbExtentsEdge opening = *edge;
        if (LeavesGap(*edge, style)) opening.ExtendStartAndEnd(style.gap);
        if (ClipCurveByEdges(outline, opening)) pen.Draw(*edge, style.innerWidth ? &firstInner : nullptr);
        ClipCurveByEdges(inner, opening);
    }
    // A lengthened arc can overshoot the piece that it was meant to take out.
    for (const TDbExtentsEdge* edge : visible) ClipCurveByEdges(outline, *edge);

    pen.Draw(TDbExtentsEdge(std::move(outline)));
    pen.Draw(TDbExtentsEdge(std::move(inner)));
}
