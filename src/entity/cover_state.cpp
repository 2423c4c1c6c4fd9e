#include "entity/cover_state.h"

#include <optional>

#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "core/edge_drawing.h"
#include "core/keys.h"

namespace {

/// A gap or print scale below this is none.
constexpr double kLeastLength = 0.001;

/// Draws chains with one entity's layers, weights and scale, and whether covered pieces are drawn, read once for all of
/// them: drawing them writes none.
class PlanPen {
public:
    PlanPen(const TDbInterfacesObj& entity, QXGiExplodeDrawBase& stream)
        : stream_(stream),
          layer_(entity.layerId()),
          dashLayer_(entity.DashLayer()),
          centerLayer_(entity.CenterLayer()),
          edgeWeight_(entity.GetSpecialtyData()->Get(keys::kEdgeWeight, 0)),
          centerWeight_(entity.GetSpecialtyData()->Get(keys::kCenterWeight, 0)),
          scale_(entity.GetPrintScale() < kLeastLength ? 1.0 : entity.GetPrintScale()) {}

    void Draw(const TDbExtentsEdge& edge, const TDb::TCurveElement* widthSource = nullptr) {
        DrawEdgeInPlan(edge, stream_, layer_, dashLayer_, centerLayer_, widthSource, edgeWeight_, centerWeight_, scale_,
                       coveredDrawn_);
    }

private:
    QXGiExplodeDrawBase& stream_;
    AcDbObjectId layer_;
    AcDbObjectId dashLayer_;
    AcDbObjectId centerLayer_;
    int edgeWeight_;
    int centerWeight_;
    double scale_;
    CoveredPiecesDrawn coveredDrawn_;
};

/// Room for the chains of most plans, so that they are not grown element by element.
constexpr int kPlanChainRoom = 8;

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
    if (!style.singleLine) outline.reserve(kPlanChainRoom);
    inner.reserve(kPlanChainRoom);
    PlanCurvesOf(entity, style.singleLine ? nullptr : &outline, inner);
    const TDb::TCurveElement firstInner = inner.isEmpty() ? TDb::TCurveElement() : inner.first();
    if (style.singleLine) {
        outline.swap(inner);
        outline.setSubElementGsMark(0);
    }

    PlanPen pen(entity, stream);
    std::vector<const TDbExtentsEdge*> visible;
    for (const auto& edge : coverEdges) {
        if (edge->IsVisible(stream)) visible.push_back(edge.get());
    }
    for (const TDbExtentsEdge* edge : visible) {
        // Only a gap needs an edge of its own: without one the opening is the edge.
        std::optional<TDbExtentsEdge> lengthened;
        if (LeavesGap(*edge, style)) lengthened.emplace(*edge).ExtendStartAndEnd(style.gap);
        const TDbExtentsEdge& opening = lengthened ? *lengthened : *edge;
        if (ClipCurveByEdges(outline, opening)) pen.Draw(*edge, style.innerWidth ? &firstInner : nullptr);
        ClipCurveByEdges(inner, opening);
    }
    // A lengthened arc can overshoot the piece that it was meant to take out.
    for (const TDbExtentsEdge* edge : visible) ClipCurveByEdges(outline, *edge);

    pen.Draw(TDbExtentsEdge(std::move(outline)));
    pen.Draw(TDbExtentsEdge(std::move(inner)));
}
