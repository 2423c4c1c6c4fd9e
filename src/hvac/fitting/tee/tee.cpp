// The tee's shape, as the entity asks for it.
#include "hvac/fitting/tee/tee.h"

#include <algorithm>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/cover_area.h"
#include "entity/sections.h"
#include "hvac/fitting/tee/tee_body.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace tee_keys;
using Status = TDbImpBase::Status;

namespace {

/// A height below this is none, and the main run's is taken.
constexpr double kNoHeight = 1e-6;

/// Whether a tee drawn as a single line still covers what lies under it. Rectangular tees do not; round ones do
/// where their outline does not depend on it.
bool CoversWhenSingle(const TeeShape& tee, TeeView view) {
    if (!tee.IsRound()) return false;
    if (tee.Is(TeeStyle::kV)) return view == TeeView::kPlan || view == TeeView::kSide || view == TeeView::kEnd;
    if (tee.Is(TeeStyle::kY)) return view == TeeView::kSide || view == TeeView::kEnd;
    if (tee.Is(TeeStyle::kMitred)) return false;
    return view == TeeView::kSide;
}

/// A round mitred tee without a plane has no view; its faces and cover outline are then the end view's.
TeeView CoverView(const TeeShape& tee, TeeView view) {
    const bool mitredRound = tee.IsRound() && tee.Is(TeeStyle::kMitred);
    return mitredRound && view == TeeView::kNone ? TeeView::kEnd : view;
}

/// Whether it still has faces: round tees but for the Y in plan, which is drawn as the rectangular one is.
bool HasFacesWhenSingle(const TeeShape& tee, TeeView view) {
    return tee.IsRound() && !(tee.Is(TeeStyle::kY) && view == TeeView::kPlan);
}

bool IsSocket(int style) {
    return style == static_cast<int>(TeeStyle::kSocket) || style == static_cast<int>(TeeStyle::kSocketInserted);
}

}  // namespace

const FittingLayout& THImpHvacTee::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kTee,
        L"VYX_HTEE",
        {kStartPoint, kEndPoint, kBranchPoint},
        {{kStartPoint, kEndPoint, kBranchPoint},
         {kStartDirection, kEndDirection, kBranchDirection},
         {kStartWidth, kEndWidth, kBranchWidth, keys::kHeight, kEndHeight, kBranchHeight}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

DuctPorts THImpHvacTee::ReadPorts() const {
    const double height = Map().Get(keys::kHeight, 0.0);
    // The branch reports a height of its own only where its socket may be lower than the main run.
    const double branchHeight = IsSocket(Map().Get(kStyle, 1)) ? Map().Get(kBranchHeight, 0.0) : height;
    const auto port = [&](keys::Key point, keys::Key out, keys::Key width, double portHeight) {
        return DuctPort{Map().Get(point, AcGePoint3d()), Map().Get(out, AcGeVector3d()), Section(),
                        Map().Get(width, 0.0), portHeight};
    };
    return {port(kStartPoint, kStartDirection, kStartWidth, height),
            port(kEndPoint, kEndDirection, kEndWidth, Map().Get(kEndHeight, height)),
            port(kBranchPoint, kBranchDirection, kBranchWidth, branchHeight)};
}

int THImpHvacTee::MakeCurves(TComplexCurve& outline) const {
    const TTempGeTol tolerance(g_globalTol.equalVector());
    return DispatchCurves(&outline, nullptr);
}

int THImpHvacTee::GetCurvesInSide(TComplexCurve& innerLines) const {
    return DispatchCurves(nullptr, &innerLines);
}

void THImpHvacTee::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    // The outline is worked out with the platform's tolerances set to the module's for directions. Where they are so
    // already, to the bit, one reading of the shape serves both chains; else each is asked for under its own.
    const double outlineTolerance = g_globalTol.equalVector();
    const bool sameTolerance = SameBits(AcGeContext::gTol.equalPoint(), outlineTolerance) &&
                               SameBits(AcGeContext::gTol.equalVector(), outlineTolerance);
    if (outline && sameTolerance) {
        DispatchCurves(outline, &innerLines);
    } else {
        DuctFitting::MakePlanCurves(outline, innerLines);
    }
}

int THImpHvacTee::DispatchCurves(TComplexCurve* outline, TComplexCurve* innerLines) const {
    TeeShape drawn = Shape();
    // Drawing settles the collar of a round mitred tee, which other modules read from the map, and the shape is read
    // again with it.
    if (drawn.IsRound() && drawn.Is(TeeStyle::kMitred)) {
        Map().SetAt(kSeam, 0.1);
        drawn = Shape();
    }
    const TeeView view = ClassifyView(drawn);
    const LineStyles styles = LineStyles::Read(Map(), Owner().CenterLayer());
    const Contour contour = tee::PlanContour(drawn, view, Map());
    int result = 1;
    const auto append = [&](TComplexCurve& chain, bool inner) {
        if (contour.edges.empty()) {
            result = tee::AppendViewCurves(drawn, view, Map(), styles, inner, chain);
            return;
        }
        const bool roundV = drawn.IsRound() && drawn.Is(TeeStyle::kV);
        if (IsSingleLine(Map()) && !roundV) {
            tee::AppendSingleLine(drawn, Map(), styles.edge, chain);
        } else if (!inner) {
            tee::AppendPlanOutline(drawn, Map(), styles, chain);
        } else if (roundV) {
            // A single-line round V shows its centre lines as its line.
            if (IsSingleLine(Map()) || ShowsCenterLine(Map())) {
                tee::AppendCenterLines(drawn, Map(), IsSingleLine(Map()) ? styles.edge : styles.center, chain);
            }
        } else {
            tee::AppendPlanInnerLines(drawn, Map(), styles, chain);
        }
    };
    if (outline) append(*outline, false);
    if (innerLines) append(*innerLines, true);
    return result;
}

std::unique_ptr<AcDbPolyline> THImpHvacTee::MakePolyCurve() const {
    return CoverBoundary(ReadCover(CoverUse::kBoundary));
}

int THImpHvacTee::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return AppendCoverFaces(ReadCover(CoverUse::kFaces), faces);
}

std::unique_ptr<CoverArea> THImpHvacTee::MakeCoverArea() const {
    return MakeReadCoverArea(ReadCover(CoverUse::kBoth), &CoverBoundary, &AppendCoverFaces);
}

THImpHvacTee::CoverReading THImpHvacTee::ReadCover(CoverUse use) const {
    CoverReading reading{.map = &Map(), .tee = Shape()};
    reading.view = CoverView(reading.tee, ClassifyView(reading.tee));
    const bool singleLine = IsSingleLine(Map());
    reading.covers = use != CoverUse::kFaces && (!singleLine || CoversWhenSingle(reading.tee, reading.view));
    reading.hasFaces = use != CoverUse::kBoundary && (!singleLine || HasFacesWhenSingle(reading.tee, reading.view));
    if (reading.covers || reading.hasFaces) reading.contour = tee::PlanContour(reading.tee, reading.view, Map());
    return reading;
}

std::unique_ptr<AcDbPolyline> THImpHvacTee::CoverBoundary(const CoverReading& reading) {
    const TeeShape& tee = reading.tee;
    const TeeView view = reading.view;
    const TDbXDataMap& map = *reading.map;
    if (!reading.covers) return nullptr;
    const Contour& contour = reading.contour;
    if (contour.edges.empty()) return tee::ViewPolyline(tee, view, map);
    // An oblique tee is covered where it crosses the level of the middle of its main run.
    const AcGePoint3d level = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
    auto polyline =
        ContourPolyline(contour, {view == TeeView::kPlan ? contour.edges.front().from : level, GetUcsZAxis()});
    // The key points of these styles close on their first, and so does their cover, with a closing piece of no
    // length.
    const bool closesOnFirst = tee.IsRectangular() && (tee.Style() == TeeStyle::kNormal || tee.Is(TeeStyle::kMitred) ||
                                                       tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted));
    if (polyline && closesOnFirst && polyline->numVerts() > 0) {
        AcGePoint2d first;
        polyline->getPointAt(0, first);
        polyline->addVertexAt(polyline->numVerts(), first);
    }
    return polyline;
}

int THImpHvacTee::AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces) {
    const TeeShape& tee = reading.tee;
    const TeeView view = reading.view;
    const TDbXDataMap& map = *reading.map;
    if (!reading.hasFaces) return 0;
    std::vector<Quad> own = reading.contour.edges.empty() ? tee::ViewFaces(tee, view, map) : tee::PlanFaces(tee, map);
    if (view == TeeView::kOblique) {
        const AcGePoint3d level = MidPoint(tee.At(kStartPort), tee.At(kEndPort));
        for (Quad& face : own) {
            for (AcGePoint3d& corner : face) corner = ProjectedOnPlane(corner, level, GetUcsZAxis());
        }
    }
    faces.insert(faces.end(), own.begin(), own.end());
    return !own.empty();
}

Status THImpHvacTee::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    tee::DrawBody(Shape(), Map(), stream);
    return Acad::eOk;
}

int THImpHvacTee::GetXBaseShell(TXShell& shell) const {
    {
        const ScopedMinDiffAng coarse(kPi / 4);
        QXGiExplodeDraw collector;
        ExplodeOrDraw3d(collector);
        for (auto& entity : collector.Take()) {
            if (AcDbFace::cast(entity.get())) shell.AppendFace(static_cast<AcDbFace*>(entity.release()));
        }
    }
    const TeeShape tee = Shape();
    for (const TeePort index : {kStartPort, kEndPort, kBranchPort}) {
        const JunctionPort& port = tee.Port(index);
        if (tee.IsRound()) {
            MakeRoundEndCap(port.at, port.width, tee.Normal(), tee.storedOut[index], shell);
        } else if (tee.IsRectangular()) {
            // The end's cap keeps the main run's height, as the body box does, and so does a branch without one.
            const bool own = index == kBranchPort && port.height >= kNoHeight;
            const double height = own ? port.height : tee.mainHeight;
            MakeRectEndCap(port.at, port.width, height, tee.Normal(), port.direction, shell);
        }
    }
    return 1;
}

int THImpHvacTee::GetBodyBox(AcDbExtents& box) const {
    TeeShape tee = Shape();
    for (JunctionPort& port : tee.junction.ports) {
        if (tee.IsRound()) port.height = port.width;
    }
    if (!tee.IsRound()) {
        tee.junction.ports[kEndPort].height = tee.mainHeight;
        if (tee.Port(kBranchPort).height < kNoHeight) tee.junction.ports[kBranchPort].height = tee.mainHeight;
    }
    GetJunctionBox(tee.junction, box);
    return 1;
}

Status THImpHvacTee::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const TeeShape tee = Shape();
    double width = 0, height = 0;
    for (const JunctionPort& port : tee.junction.ports) width = std::max(width, port.width);
    for (const keys::Key key : {keys::kHeight, kEndHeight, kBranchHeight})
        height = std::max(height, Map().Get(key, 0.0));
    if (!tee.IsRectangular()) height = width;
    // Between the start and the end the end wins a tie; the branch wins any tie.
    const auto byZ = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.z < b.z; };
    AcGePoint3d top = byZ(tee.At(kEndPort), tee.At(kStartPort)) ? tee.At(kStartPort) : tee.At(kEndPort);
    AcGePoint3d bottom = byZ(tee.At(kStartPort), tee.At(kEndPort)) ? tee.At(kStartPort) : tee.At(kEndPort);
    if (!byZ(tee.At(kBranchPort), top)) top = tee.At(kBranchPort);
    if (!byZ(bottom, tee.At(kBranchPort))) bottom = tee.At(kBranchPort);
    // In plan the tee is as high as its ports, whichever way its normal points.
    const AcGeVector3d up = GetUcsZAxis();
    const AcGeVector3d normal = tee.Normal().dotProduct(up) < 0 ? -tee.Normal() : tee.Normal();
    const bool plan = ClassifyView(tee) == TeeView::kPlan;
    const AcGeVector3d pad = plan ? normal * (height / 2) : up * (width / 2);
    low = bottom - pad;
    high = top + pad;
    return Acad::eOk;
}

bool THImpHvacTee::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                              TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    const TeeShape tee = Shape();
    if (tee.Is(TeeStyle::kV)) {
        writer.AddFaces(BodyFaces(*this));
        return true;
    }
    for (const QXGePoly2D& polygon : tee::SectionPrismPolygons(tee, Map())) writer.AddPolygon(polygon);
    return true;
}
