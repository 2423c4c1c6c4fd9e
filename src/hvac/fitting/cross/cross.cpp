// The cross's shape, as the entity asks for it.
#include "hvac/fitting/cross/cross.h"

#include <algorithm>
#include <utility>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/sections.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/cross/cross_body.h"
#include "hvac/fitting/cross/cross_faces.h"
#include "hvac/fitting/cross/cross_plan.h"
#include "hvac/fitting/cross/cross_upright.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace cross_keys;
using Status = TDbImpBase::Status;

namespace {

/// A height below this is none, and the main run's is taken.
constexpr double kNoHeight = 1e-6;

const keys::Key kPoints[] = {kStartPoint, kEndPoint, kBranch1Point, kBranch2Point};
const keys::Key kWidths[] = {kStartWidth, kEndWidth, kBranch1Width, kBranch2Width};

/// The sizes of the ports, as the connection points, box and caps read them: 0 where the map has none.
struct PortSizes {
    double width[4];
    double height[4];
};
PortSizes StoredSizes(const TDbXDataMap& map, bool ownBranchHeights) {
    const double main = map.Get(keys::kHeight, 0.0);
    PortSizes sizes{};
    for (const CrossPort port : kCrossPorts) sizes.width[port] = map.Get(kWidths[port], 0.0);
    sizes.height[kCrossStart] = sizes.height[kCrossEnd] = main;
    sizes.height[kCrossBranch1] = ownBranchHeights ? map.Get(kBranch1Height, 0.0) : main;
    sizes.height[kCrossBranch2] = ownBranchHeights ? map.Get(kBranch2Height, 0.0) : main;
    return sizes;
}

/// How the cross covers what lies below it: as it is seen, but a rectangular socket whose plane is tilted still
/// covers with the footprint it has upright.
CrossView CoverView(const CrossShape& cross, const TDbXDataMap& map) {
    const CrossView view = ClassifyView(cross, map);
    const bool tiltedSocket =
        view == CrossView::kNone && cross.IsRectangular() && cross.IsSocket() && !cross.Normal().isZeroLength();
    return tiltedSocket ? CrossView::kUpright : view;
}

/// The same outline from the same first corner, run the other way round.
void ReverseContour(Contour& contour) {
    const std::vector<ContourEdge> edges = contour.edges;
    const std::size_t count = edges.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The edge from corner k of the reversed run is the one that ended there, walked backwards.
        const ContourEdge& back = edges[(count - k) % count];
        const ContourEdge& walked = edges[count - 1 - k];
        contour.edges[k] = {back.from, walked.through, walked.kind, walked.height};
    }
}

/// The normal, socket, right-angle and crossing styles keep their end lines on the cross's own layer and draw them
/// in the linetype under "Id0"; the rounded and mitred styles put them on the layer under "Id0". No line of a cross
/// names the centre layer: its centre lines are marked as such, and the drawing puts them there.
LineStyles ReadLineStyles(const CrossShape& cross, const TDbXDataMap& map) {
    LineStyles styles = LineStyles::Read(map, AcDbObjectId());
    const bool inLinetype = cross.Is(CrossStyle::kNormal) || cross.IsSocket() || cross.Is(CrossStyle::kRightAngle) ||
                            cross.Is(CrossStyle::kCrossing);
    if (inLinetype) std::swap(styles.end.layer, styles.end.linetype);
    return styles;
}

}  // namespace

const FittingLayout& THImpHvacCross::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kCross,
        L"VYX_HCROSS",
        {kStartPoint, kEndPoint, kBranch1Point, kBranch2Point},
        {{kStartPoint, kEndPoint, kBranch1Point, kBranch2Point},
         {kStartDirection, kEndDirection, kBranch1Direction, kBranch2Direction},
         {kStartWidth, kEndWidth, kBranch1Width, kBranch2Width, keys::kHeight, kEndHeight, kBranch1Height,
          kBranch2Height}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

DuctPorts THImpHvacCross::ReadPorts() const {
    // The main run has one height in its connection points; only a socket's branches have their own.
    const CrossShape cross = Shape();
    const PortSizes sizes = StoredSizes(Map(), cross.IsSocket());
    DuctPorts ports;
    for (const CrossPort port : kCrossPorts) {
        ports.push_back(DuctPort{Map().Get(kPoints[port], AcGePoint3d()), cross.storedOut[port], Section(),
                                 sizes.width[port], sizes.height[port]});
    }
    return ports;
}

AcGeVector3d THImpHvacCross::normal() const {
    return Map().Get(kStartDirection, AcGeVector3d()).crossProduct(Map().Get(kBranch1Direction, AcGeVector3d()));
}

int THImpHvacCross::MakeCurves(TComplexCurve& outline) const {
    if (IsSingleLine(Map())) return 0;
    const CrossShape cross = Shape();
    const CrossView view = ClassifyView(cross, Map());
    const LineStyles styles = ReadLineStyles(cross, Map());
    if (view == CrossView::kUpright && cross::HasBuilder(cross) &&
        cross::AppendUprightCurves(cross, Map(), styles, false, outline)) {
        return !outline.isEmpty();
    }
    const Contour contour = cross::PlanContour(cross, view, Map());
    if (view == CrossView::kPlan) {
        cross::AppendPlanCurves(cross, contour, styles, outline);
    } else if (!contour.edges.empty()) {
        AppendContourCurves(contour, styles.edge, styles.end, outline);
    }
    return !outline.isEmpty();
}

int THImpHvacCross::GetCurvesInSide(TComplexCurve& innerLines) const {
    const CrossShape cross = Shape();
    const LineStyles styles = ReadLineStyles(cross, Map());
    cross::AppendInnerLines(cross, ClassifyView(cross, Map()), Map(), styles, innerLines);
    return !innerLines.isEmpty();
}

std::unique_ptr<AcDbPolyline> THImpHvacCross::MakePolyCurve() const {
    CrossShape cross = Shape(false);
    // A single line covers with the normal style's outline, whatever the style.
    if (IsSingleLine(Map())) cross.style = static_cast<int>(CrossStyle::kNormal);
    const CrossView view = CoverView(cross, Map());
    Contour contour = cross::PlanContour(cross, view, Map());
    const bool fromCorner = cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing) ||
                            cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                            (cross.Is(CrossStyle::kMitred) && cross.IsRectangular());
    if (view == CrossView::kPlan && fromCorner && !contour.edges.empty()) {
        // The right-angle and rounded styles' polyline comes back to the vertex it starts from.
        contour.edges.push_back(contour.edges.front());
    }
    if (view == CrossView::kPlan && cross.Is(CrossStyle::kMitred) && cross.IsRound() && !contour.edges.empty()) {
        // The round mitred polyline leaves its first corner across the start's opening: the outline run backwards.
        ReverseContour(contour);
    }
    return ContourPolyline(contour, {cross::PolylineLevel(cross, view, Map()), GetUcsZAxis()});
}

int THImpHvacCross::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    CrossShape cross = Shape(false);
    // A single line covers with the normal style's faces, whatever the style.
    if (IsSingleLine(Map())) cross.style = static_cast<int>(CrossStyle::kNormal);
    // A rectangular socket covers up to its ports' mouths where the map sets no collar.
    if (cross.IsRectangular() && cross.IsSocket() && !cross.seamStored) cross.seam = 0;
    const CrossView view = CoverView(cross, Map());
    const auto laid = view == CrossView::kPlan      ? cross::PlanFaces(cross)
                      : view == CrossView::kUpright ? cross::UprightFaces(cross, Map())
                                                    : std::nullopt;
    if (laid) {
        faces.insert(faces.end(), laid->begin(), laid->end());
        return !faces.empty();
    }
    const Contour contour = cross::PlanContour(cross, view, Map());
    if (contour.edges.empty()) return 0;
    std::vector<Quad> own = ContourFaces(contour, GetUcsZAxis(), GetMinDiffAng());
    const AcGePoint3d& level = cross.At(kCrossStart);
    for (Quad& face : own) {
        for (AcGePoint3d& corner : face) corner = ProjectedOnPlane(corner, level, GetUcsZAxis());
    }
    faces.insert(faces.end(), own.begin(), own.end());
    return !faces.empty();
}

Status THImpHvacCross::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    // The body takes the cross's own colour, and leaves the stream's as it found it.
    const int before = stream.Color();
    stream.SetColor(Owner().colorIndex());
    cross::DrawBody(Shape(), Map(), DoPortAxesMeet() != 0, stream);
    stream.SetColor(before);
    return Acad::eOk;
}

int THImpHvacCross::GetXBaseShell(TXShell& shell) const {
    {
        const ScopedMinDiffAng coarse(kPi / 4);
        QXGiExplodeDraw collector;
        ExplodeOrDraw3d(collector);
        for (auto& entity : collector.Take()) {
            if (AcDbFace::cast(entity.get())) shell.AppendFace(static_cast<AcDbFace*>(entity.release()));
        }
    }
    const CrossShape cross = Shape();
    const PortSizes sizes = StoredSizes(Map(), true);
    for (const CrossPort index : kCrossPorts) {
        const JunctionPort& port = cross.Port(index);
        if (cross.IsRound()) {
            MakeRoundEndCap(port.at, sizes.width[index], normal(), cross.storedOut[index], shell);
        } else if (cross.IsRectangular()) {
            // The end's cap keeps the main run's height, and so does a branch without one.
            const double height = sizes.height[index] < kNoHeight ? sizes.height[kCrossStart] : sizes.height[index];
            MakeRectEndCap(port.at, sizes.width[index], height, cross.Normal(), port.direction, shell);
        }
    }
    return 1;
}

int THImpHvacCross::GetBodyBox(AcDbExtents& box) const {
    CrossShape cross = Shape();
    const PortSizes sizes = StoredSizes(Map(), true);
    for (const CrossPort index : kCrossPorts) {
        JunctionPort& port = cross.junction.ports[index];
        port.width = sizes.width[index];
        const double height = sizes.height[index] < kNoHeight ? sizes.height[kCrossStart] : sizes.height[index];
        port.height = cross.IsRound() ? port.width : height;
    }
    GetJunctionBox(cross.junction, box);
    return 1;
}

Status THImpHvacCross::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const CrossShape cross = Shape();
    double width = 0, height = 0;
    for (const keys::Key key : kWidths) width = std::max(width, Map().Get(key, 0.0));
    for (const keys::Key key : {keys::kHeight, kEndHeight, kBranch1Height, kBranch2Height}) {
        height = std::max(height, Map().Get(key, 0.0));
    }
    if (!cross.IsRectangular()) height = width;
    // Of two equally high ports the later wins, and a branch wins a tie with the main run.
    const auto higher = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.z > b.z ? a : b; };
    const auto lower = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.z < b.z ? a : b; };
    const AcGePoint3d top = higher(higher(cross.At(kCrossStart), cross.At(kCrossEnd)),
                                   higher(cross.At(kCrossBranch1), cross.At(kCrossBranch2)));
    const AcGePoint3d bottom = lower(lower(cross.At(kCrossStart), cross.At(kCrossEnd)),
                                     lower(cross.At(kCrossBranch1), cross.At(kCrossBranch2)));
    // A level cross is as high as its ports, whichever way its normal points.
    const AcGeVector3d up = GetUcsZAxis();
    const AcGeVector3d n = cross.Normal().dotProduct(up) < 0 ? -cross.Normal() : cross.Normal();
    const AcGeVector3d pad = IsPlaneHorizontal(Map()) ? n * (height / 2) : up * (width / 2);
    low = bottom - pad;
    high = top + pad;
    return Acad::eOk;
}

bool THImpHvacCross::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    for (const QXGePoly2D& polygon : cross::SectionPrismPolygons(Shape(), Map())) writer.AddPolygon(polygon);
    return true;
}
