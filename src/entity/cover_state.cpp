#include "entity/cover_state.h"

#include <vector>

#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "core/cover_cuts.h"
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
    // A clone taken into another drawing, as the clipboard is, finds the partners that stayed behind null. Those are no
    // partners of the copy: the cover pass after the paste finds what the copy lies over or under where it lands.
    const bool cloned = filer->filerType() == AcDb::kIdXlateFiler;
    const auto kept = [cloned](AcDbObjectId partner) { return !cloned || !partner.isNull(); };
    edges.RemoveAll();
    ReadCounted(filer, [&] {
        TDbExtentsEdge edge;
        if (edge.dwgInFields(filer) == Acad::eOk && kept(edge.GetOwnerId())) edges.Add(edge);
    });
    covered.removeAll();
    return ReadCounted(filer, [&] {
        AcDbObjectId partner;
        if (filer->readSoftPointerId(&partner) == Acad::eOk && kept(partner)) covered.append(partner);
    });
}

void DrawCoveredPlan(const TDbInterfacesObj& entity, const TDbExtentsEdges& coverEdges, const CoverStyle& style,
                     QXGiExplodeDrawBase& stream) {
    // Each chain is appended to once, in one piece, which makes room for exactly what it holds.
    TComplexCurve outline;
    TComplexCurve inner;
    PlanCurvesOf(entity, style.singleLine ? nullptr : &outline, inner);
    const TDb::TCurveElement firstInner = inner.isEmpty() ? TDb::TCurveElement() : inner.first();
    if (style.singleLine) {
        outline.swap(inner);
        outline.setSubElementGsMark(0);
    }

    PlanPen pen(entity, stream);
    std::vector<CoverCut> visible;
    visible.reserve(static_cast<std::size_t>(coverEdges.GetCount()));
    for (const auto& edge : coverEdges) {
        if (edge->IsVisible(stream)) visible.push_back({edge.get(), LeavesGap(*edge, style)});
    }
    // Cutting reads nothing that drawing writes, so the covered pieces are drawn after it, in the covers' order.
    CutCovers(entity.objectId(), visible, style.gap, outline, inner);
    for (const CoverCut& cover : visible) {
        if (cover.tookFromOutline) pen.Draw(*cover.edge, style.innerWidth ? &firstInner : nullptr);
    }

    pen.Draw(TDbExtentsEdge(std::move(outline)));
    pen.Draw(TDbExtentsEdge(std::move(inner)));
}
