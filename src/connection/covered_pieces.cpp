#include "connection/covered_pieces.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cad/database/curve.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/tolerance.h"
#include "core/arcs.h"
#include "core/vectors.h"

namespace {

// Objects at one level, such as two that are joined, do not hide each other.
constexpr double kLeastHeightAbove = 0.19;
// In mm²: a point on the rim of a face counts as within it.
constexpr double kAreaTolerance = 1.0;

// Two lines meet where they come within the point tolerance of each other, so boxes further apart than twice it hold
// no meeting; four times leaves the filter a margin of its own over the intersection's rounding.
constexpr double kToleranceMultiple = 4;
// And a millimetre at least, which is nothing beside an outline's lines, so that a tolerance set very small still
// leaves the filter generous: it is there to pass over far edges, never near ones.
constexpr double kLeastApart = 1.0;

/// Whether two lines lie too far apart in plan for their meeting, found within the geometric tolerance, to be looked
/// for at all; lines just that far apart hold none either.
bool LieApart(const PlanBox& a, const PlanBox& b) {
    const double apart = std::max(kLeastApart, kToleranceMultiple * AcGeContext::gTol.equalPoint());
    return !ComeNear(a, b, apart);
}

/// The box of an element that is drawn as a line; none for an arc.
std::optional<PlanBox> LineBoxOf(const TDb::TCurveElement& element) {
    return IsLine(element) ? std::optional(PlanBox::Of(element.start, element.second)) : std::nullopt;
}

using Outline = std::vector<ChainCurves::Edge>;

double Area(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    return (b - a).crossProduct(c - a).length() / 2;
}

/// The room that the cuts of one curve after another reuse.
struct CutRoom {
    AcGePoint3dArray crossings;
    std::vector<double> params;
};

/// The curve's parameters at its ends and wherever it crosses the outline in plan, ascending, in the room's list, which
/// they replace. A line's box in plan passes over the edges that lie far from it.
const std::vector<double>& CutParams(const AcDbCurve& curve, const std::optional<PlanBox>& lineBox,
                                     const Outline& outline, EdgeSearch search, CutRoom& room) {
    const AcGePlane plan(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    AcGePoint3dArray& crossings = room.crossings;
    crossings.removeAll();
    for (const auto& [edge, edgeBox] : outline) {
        if (search == EdgeSearch::kNearby && lineBox && edgeBox && LieApart(*lineBox, *edgeBox)) continue;
        curve.intersectWith(edge, AcDb::kOnBothOperands, plan, crossings);
    }

    std::vector<double>& params = room.params;
    params.assign(2, 0.0);
    curve.getStartParam(params[0]);
    curve.getEndParam(params[1]);
    for (const AcGePoint3d& crossing : crossings) {
        AcGePoint3d onCurve;
        double param = 0;
        if (curve.getClosestPointTo(crossing, AcGeVector3d::kZAxis, onCurve) == Acad::eOk &&
            curve.getParamAtPoint(onCurve, param) == Acad::eOk) {
            params.push_back(param);
        }
    }
    std::ranges::sort(params);
    return params;
}

AcGePoint3d PointAt(const AcDbCurve& curve, double param) {
    AcGePoint3d point;
    curve.getPointAtParam(param, point);
    return point;
}

}  // namespace

/// A face with what every point's test of it takes from the face alone: its normal, and the areas of the two triangles
/// either side of the diagonal from its first corner to its third, kept apart because the test takes each from the fan
/// about the point in turn, which rounds otherwise than taking their sum.
struct FaceTests::Face {
    const Quad* corners;
    AcGeVector3d normal;
    double areaAbc;
    double areaCda;
};

FaceTests::FaceTests(const std::vector<Quad>& faces) : quads_(faces) {}

FaceTests::~FaceTests() = default;

double FaceTests::Highest() const {
    if (!highest_) {
        double highest = -HUGE_VAL;
        for (const Quad& face : quads_) {
            for (const AcGePoint3d& corner : face) highest = std::max(highest, corner.z);
        }
        highest_ = highest;
    }
    return *highest_;
}

const std::vector<FaceTests::Face>& FaceTests::Faces() const {
    if (!faces_) {
        faces_.emplace();
        faces_->reserve(quads_.size());
        for (const Quad& face : quads_) {
            const auto& [a, b, c, d] = face;
            faces_->push_back({&face, (a - b).crossProduct(c - b).normal(), Area(a, b, c), Area(c, d, a)});
        }
    }
    return *faces_;
}

bool FaceTests::IsUnder(const AcGePoint3d& point) const {
    // The first face in line with the point decides: the foot of the perpendicular from the point falls within it. An
    // upright face has none; whether a face is upright is asked under the tolerance of the question.
    for (const Face& face : Faces()) {
        const auto& [a, b, c, d] = *face.corners;
        const AcGeVector3d& normal = face.normal;
        if (normal.isZeroLength() || normal.isPerpendicularTo(AcGeVector3d::kZAxis)) continue;

        const AcGePoint3d foot = ProjectedOnPlane(point, b, normal);
        const double fan = Area(foot, a, b) + Area(foot, b, c) + Area(foot, c, d) + Area(foot, d, a);
        if (std::abs(fan - face.areaAbc - face.areaCda) < kAreaTolerance) return foot.z - point.z > kLeastHeightAbove;
    }
    return false;
}

ChainCurves::ChainCurves(const TComplexCurve& chain) : chain_(chain) {}

ChainCurves::~ChainCurves() = default;

const AcDbCurve* ChainCurves::At(int index) const {
    if (made_.empty()) {
        curves_.resize(chain_.length());
        made_.assign(chain_.length(), false);
    }
    if (!made_[index]) {
        curves_[index] = MakeCurve(*(chain_.begin() + index));
        made_[index] = true;
    }
    return curves_[index].get();
}

const std::vector<ChainCurves::Edge>& ChainCurves::Edges() const {
    if (!edges_) {
        edges_.emplace();
        int index = 0;
        for (const TDb::TCurveElement& element : chain_) {
            if (const AcDbCurve* curve = At(index++)) edges_->push_back({curve, LineBoxOf(element)});
        }
    }
    return *edges_;
}

void AppendCoveredPieces(const TComplexCurve& curves, const CoveringShape& above, TComplexCurve& pieces,
                         EdgeSearch search) {
    AppendCoveredPieces(curves, ChainCurves(curves), FaceTests(above.faces), ChainCurves(above.outline), pieces,
                        search);
}

void AppendCoveredPieces(const TComplexCurve& curves, const ChainCurves& made, const FaceTests& aboveFaces,
                         const ChainCurves& aboveOutline, TComplexCurve& pieces, EdgeSearch search) {
    const double highest = aboveFaces.Highest();
    CutRoom room;
    int index = -1;
    for (const TDb::TCurveElement& element : curves) {
        ++index;
        // Most neighbours lie at one level, and need no cutting to show that nothing is hidden.
        const bool isLevel = element.start.z == element.second.z && element.start.z == element.end.z;
        if (isLevel && highest - element.start.z <= kLeastHeightAbove) continue;

        const AcDbCurve* curve = made.At(index);
        if (!curve) continue;
        const std::vector<double>& cuts = CutParams(*curve, LineBoxOf(element), aboveOutline.Edges(), search, room);
        // Each piece starts at the point where the one before it ends, found once for both.
        AcGePoint3d start = PointAt(*curve, cuts.front());
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            const AcGePoint3d middle = PointAt(*curve, (cuts[i - 1] + cuts[i]) / 2);
            const AcGePoint3d end = PointAt(*curve, cuts[i]);
            if (!start.isEqualTo(middle) && aboveFaces.IsUnder(middle)) {
                pieces.append({start, IsLine(element) ? end : middle, end, 1, element.marker});
            }
            start = end;
        }
    }
}
