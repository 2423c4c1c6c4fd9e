// ClipCurveByEdges. All of it happens in plan, on distances along the element that is being clipped.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "cad/geometry/circular_arc.h"
#include "cad/geometry/tolerance.h"
#include "core/outline_edge.h"
#include "core/plan_box.h"
#include "core/vectors.h"

namespace {

using Element = TDb::TCurveElement;

/// Covered pieces are cut from the outline by intersection, so they match it only this closely.
constexpr double kReach = 0.01;

/// An element seen in plan, measured by the distance from its start.
class Track {
public:
    explicit Track(const Element& element) : element_(element), start_(WithZ(element.start, 0)) {
        if (element.second.distanceTo(element.end) < kReach) {
            along_ = Direction(start_, WithZ(element.second, 0));
            length_ = start_.distanceTo(WithZ(element.second, 0));
            return;
        }
        const AcGeCircArc3d arc(start_, WithZ(element.second, 0), WithZ(element.end, 0));
        if (!arc.isValid()) return;
        circle_ = {arc.center(), arc.normal(), arc.radius()};
        length_ = (arc.endAng() - arc.startAng()) * arc.radius();
    }

    double Length() const { return length_; }

    /// Whether both lie on one line or one circle.
    bool SharesCarrierWith(const Track& other) const {
        if (length_ <= kReach || other.length_ <= kReach) return false;
        if (circle_ && other.circle_) {
            return circle_->center.distanceTo(other.circle_->center) < kReach &&
                   std::abs(circle_->radius - other.circle_->radius) < kReach;
        }
        return !circle_ && !other.circle_ && along_.isParallelTo(other.along_) &&
               ProjectedOnPlane(other.start_ - start_, along_).length() < kReach;
    }

    /// For a point of the carrier. A line goes on backwards; a circle is measured forwards all the way round.
    double DistanceOf(const AcGePoint3d& point) const {
        if (!circle_) return (point - start_).dotProduct(along_);
        return (start_ - circle_->center).angleTo(WithZ(point, 0) - circle_->center, circle_->normal) * circle_->radius;
    }

    bool Contains(const AcGePoint3d& point) const {
        const double distance = DistanceOf(point);
        return distance >= 0 && distance <= length_;
    }

    AcGePoint3d PointAt(double distance) const {
        if (!circle_) return Interpolate(element_.start, element_.second, distance / length_);
        return Rotated(element_.start, distance / circle_->radius, circle_->normal, circle_->center);
    }

    Element Piece(double from, double to) const {
        return ArcElement(PointAt(from), PointAt(circle_ ? (from + to) / 2 : to), PointAt(to), StyleOf(element_));
    }

private:
    struct Circle {
        AcGePoint3d center;
        AcGeVector3d normal;
        double radius;
    };

    Element element_;
    AcGePoint3d start_;
    AcGeVector3d along_;
    std::optional<Circle> circle_;
    double length_ = 0;
};

/// The largest coordinate of the box, for the room for rounding.
inline double SizeOf(const PlanBox& box) {
    return std::max({std::abs(box.minX), std::abs(box.minY), std::abs(box.maxX), std::abs(box.maxY)});
}

/// Whether `Track` follows the element as a line, from its start to its second point.
bool RunsStraight(const Element& element) {
    return element.second.distanceTo(element.end) < kReach;
}

/// Rounding, relative to the size of the coordinates, by which a point worked out on a line may stray from it.
constexpr double kRounding = 1e-9;
/// Past this tolerance of directions two lines far apart may count as parallel and near: the reach below needs it
/// small.
constexpr double kWidestDirectionTolerance = 0.25;
/// The least reach, which is nothing beside an outline's lines, so that the test passes over far covers only.
constexpr double kLeastReach = 1.0;
/// Stands for 2 / (1 − t) in the reach below, so that it need not divide: 4 ≥ 2 / (1 − t) wherever t ≤ 0.5, and the
/// tolerances that the reach serves go no wider than kWidestDirectionTolerance.
constexpr double kReachMultiple = 4;
static_assert(kReachMultiple * (1 - kWidestDirectionTolerance) >= 2);

/// A cover that is a line, and how far from it another line must lie in plan for the cover to take nothing of it.
///
/// A cover takes a piece of a line only where the two share a carrier: their directions differ by at most the
/// tolerance t, and the cover's start lies within kReach of the line. The piece is then one whose middle q lies
/// between the cover's ends when measured along the cover. Its offset w from the cover's line is at most
/// |q − start| · t + kReach, and |q − start| is at most the cover's length L and |w|, so that |w| is at most
/// (L · t + kReach) / (1 − t): q lies that near the cover, and on the line. A line whose box lies further than twice
/// that, 2 · (L · t + kReach) / (1 − t), from the cover's box, with room for rounding, keeps all of it; the reach is
/// kReachMultiple · (L · t + kReach), which is never less.
struct StraightReach {
    PlanBox box;
    double reach;
    /// The box's size, for the room for rounding.
    double size;
};

/// What a cover can take of a line. Covers that are arcs take nothing of one, nor do lines too short to share a
/// carrier (`kNone`); a tolerance of directions too wide for the reach above leaves it `kUnknown`.
struct CoverReach {
    enum Kind { kNone, kStraight, kUnknown } kind;
    StraightReach straight;
};

CoverReach ReachOf(const Element& element, double tolerance) {
    if (!RunsStraight(element)) return {CoverReach::kNone, {}};
    const AcGePoint3d start = WithZ(element.start, 0);
    const AcGePoint3d second = WithZ(element.second, 0);
    const double length = start.distanceTo(second);
    if (length <= kReach) return {CoverReach::kNone, {}};
    if (!(tolerance <= kWidestDirectionTolerance)) return {CoverReach::kUnknown, {}};
    const PlanBox box = PlanBox::Of(start, second);
    const double reach = std::max(kLeastReach, kReachMultiple * (length * tolerance + kReach));
    return {CoverReach::kStraight, {box, reach, SizeOf(box)}};
}

/// A cover's element, measured once for every element that it may clip.
struct Cover {
    Cover(const Element& element, double tolerance) : track(element), reach(ReachOf(element, tolerance)) {}

    Track track;
    CoverReach reach;
};

/// Whether no cover can take a piece of the element, a line, since every cover that is a line lies far from it in plan.
/// A line or a cover with a coordinate that is not finite has no direction and shares a carrier with nothing, so that
/// whatever the boxes' test answers for it, with gaps that are not numbers, it keeps all of the line.
bool KeepsClearOf(const Element& element, const std::vector<Cover>& covers) {
    const PlanBox box = PlanBox::Of(element.start, element.second);
    const double size = SizeOf(box);
    return std::all_of(covers.begin(), covers.end(), [&](const Cover& cover) {
        const CoverReach& reach = cover.reach;
        if (reach.kind != CoverReach::kStraight) return reach.kind == CoverReach::kNone;
        const double rounding = kRounding * std::max(size, reach.straight.size);
        return !ComeNear(box, reach.straight.box, reach.straight.reach + rounding);
    });
}

/// What a cover leaves of an element, in order. Its two ends part the element in three at most, so that the pieces
/// need no room of their own.
struct Pieces {
    std::array<Element, 3> items;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    const Element* begin() const { return items.data(); }
    const Element* end() const { return items.data() + count; }
};

/// What `cover` leaves of the element that `track` follows, in order; no value when it leaves it alone.
std::optional<Pieces> Remainder(const Track& track, const Track& cover) {
    if (!track.SharesCarrierWith(cover)) return std::nullopt;

    // Its two ends and where the cover's ends fall inside it.
    std::array<double, 4> cuts = {0, track.Length()};
    std::size_t cutCount = 2;
    for (const double coverEnd : {0.0, cover.Length()}) {
        const double cut = track.DistanceOf(cover.PointAt(coverEnd));
        if (cut > kReach && cut < track.Length() - kReach) cuts[cutCount++] = cut;
    }
    // Sorted in place, as a list this short is best.
    for (std::size_t i = 1; i < cutCount; ++i) {
        for (std::size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    }

    // The pieces are made only when the cover takes one of them.
    std::array<bool, 3> isKept{};
    std::size_t keptCount = 0;
    for (std::size_t i = 1; i < cutCount; ++i) {
        isKept[i - 1] = !cover.Contains(track.PointAt((cuts[i - 1] + cuts[i]) / 2));
        keptCount += isKept[i - 1];
    }
    if (keptCount == cutCount - 1) return std::nullopt;
    Pieces pieces;
    for (std::size_t i = 1; i < cutCount; ++i) {
        if (isKept[i - 1]) pieces.items[pieces.count++] = track.Piece(cuts[i - 1], cuts[i]);
    }
    return pieces;
}

/// Appends what the covers leave of `element` and answers whether they took anything. `work` is room for the pieces,
/// kept from one element to the next.
bool AppendUncovered(const Element& element, const std::vector<Cover>& covers, std::vector<Element>& work,
                     std::vector<Element>& uncovered) {
    bool clipped = false;
    work.assign(1, element);
    for (std::size_t i = 0; i < work.size(); ++i) {
        bool survives = true;
        // Measured once for all the covers, and again only when one of them takes a piece of it.
        Track track(work[i]);
        for (auto cover = covers.begin(); survives && cover != covers.end(); ++cover) {
            const auto pieces = Remainder(track, cover->track);
            if (!pieces) continue;
            clipped = true;
            survives = !pieces->empty();
            if (!survives) continue;
            work[i] = *pieces->begin();
            work.insert(work.end(), pieces->begin() + 1, pieces->end());
            track = Track(work[i]);
        }
        if (survives) uncovered.push_back(work[i]);
    }
    return clipped;
}

}  // namespace

struct EdgeClipRoom::Buffers {
    std::vector<Cover> covers;
    std::vector<Element> work;
    /// What is left of the outline.
    std::vector<Element> uncovered;
};

EdgeClipRoom::EdgeClipRoom() = default;
EdgeClipRoom::~EdgeClipRoom() = default;

EdgeClipRoom::Buffers& EdgeClipRoom::Get() {
    if (!buffers_) buffers_ = std::make_unique<Buffers>();
    return *buffers_;
}

int ClipCurveByEdges(TComplexCurve& outline, const TDbExtentsEdge& coverEdge) {
    EdgeClipRoom room;
    return ClipCurveByEdges(outline, coverEdge, room);
}

int ClipCurveByEdges(TComplexCurve& outline, const TDbExtentsEdge& coverEdge, EdgeClipRoom& room) {
    const double tolerance = std::abs(AcGeContext::gTol.equalVector());
    EdgeClipRoom::Buffers& buffers = room.Get();
    std::vector<Cover>& covers = buffers.covers;
    covers.clear();
    covers.reserve(coverEdge.Curve().length());
    for (const Element& element : coverEdge.Curve()) covers.emplace_back(element, tolerance);
    std::vector<Element>& uncovered = buffers.uncovered;
    uncovered.clear();
    // A cover piece that falls inside an element parts it in two.
    uncovered.reserve(static_cast<std::size_t>(outline.length()) + covers.size());
    bool clipped = false;
    bool dropped = false;
    for (const Element& element : outline) {
        if (element.start.distanceTo(element.second) <= kReach) {
            dropped = true;
            continue;
        }
        // A line far from every cover is left as it is, and need not be measured.
        if (RunsStraight(element) && KeepsClearOf(element, covers)) {
            uncovered.push_back(element);
            continue;
        }
        clipped |= AppendUncovered(element, covers, buffers.work, uncovered);
    }
    // An outline that loses nothing is left as it is, since what is left of it is the same, element for element.
    if (!clipped && !dropped) return clipped;
    TComplexCurve left;
    left.reserve(static_cast<int>(uncovered.size()));
    for (const Element& element : uncovered) left.append(element);
    outline.swap(left);
    return clipped;
}
