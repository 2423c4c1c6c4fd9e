#include "cad/editor/crossing_region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <utility>

#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/entities/point.h"
#include "cad/database/entity.h"
#include "cad/editor/view.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/intersection.h"
#include "cad/geometry/polygon.h"
#include "cad/graphics/text_metric.h"
#include "cad/graphics/world_draw.h"

namespace {

/// The touch that the region's tests allow, for the helpers here.
constexpr double kTouch = CrossingRegion::kTouch;

/// A segment that keeps further from a polygon's box than this many times the tolerances touches nothing of it. A touch
/// is found within one of them; the rest is to spare.
constexpr double kClearance = 4;
/// Rounding, relative to the size of the coordinates, by which a point that a test works out may stray from the
/// segment.
constexpr double kRounding = 1e-9;

/// Blocks may hold blocks; one that holds itself stops here.
constexpr int kDeepestNesting = 64;

/// Room for what most entities draw, so that a drawing is not grown piece by piece: the ducts, fittings and equipment
/// of a services floor draw 4 to 16 pieces each, 7 on the whole, and those of a crowded floor up to 30. A kept drawing
/// holds the room it was made in: copying each into room of its own size cost the crowded floor more than it saved
/// the floor. A drawing made in the room of one let go keeps that room, which may be more.
constexpr std::size_t kPiecesOfMostDrawings = 16;

AcGeVector2d Flat(const AcGeVector3d& v) {
    return {v.x, v.y};
}

AcGePoint2d Flat(const AcGePoint3d& p) {
    return {p.x, p.y};
}

/// The three half sides of a box and half an edge. The two meet when the step between their centres is a sum of
/// these, each taken between -1 and 1 times.
using Spans = std::array<AcGeVector2d, 4>;

/// They do, unless a line along one of the spans or axes separates them.
bool Reaches(const Spans& spans, const AcGeVector2d& step) {
    const auto separates = [&](const AcGeVector2d& along) {
        double reach = kTouch * along.length();
        for (const AcGeVector2d& span : spans) reach += std::abs(along.crossProduct(span));
        return !(std::abs(along.crossProduct(step)) <= reach);
    };
    return !separates(AcGeVector2d::kXAxis) && !separates(AcGeVector2d::kYAxis) &&
           std::none_of(spans.begin(), spans.end(), separates);
}

/// Receives what an entity draws, as it shows seen along the UCS Z axis, and notes whether any of it crosses the
/// region. It stops looking at the first piece that does.
class CrossingProbe final : private AcGiWorldGeometry {
public:
    /// With a record, the probe tests nothing and keeps all that the entity draws in it.
    explicit CrossingProbe(const CrossingRegion& region, CrossingDrawing* record = nullptr)
        : region_(region),
          world_(*this),
          view_(*this, region.ToWorld().column(2)),
          toUcs_(region.ToUcs()),
          record_(record) {}

    bool Crosses(const AcDbEntity& entity) {
        Draw(entity);
        return crosses_;
    }

private:
    class World final : public AcGiWorldDraw {
    public:
        explicit World(CrossingProbe& probe) : probe_(probe) {}
        AcGiWorldGeometry& geometry() const override { return probe_; }
        AcGiSubEntityTraits& subEntityTraits() const override { return probe_.traits_; }
        bool regenAbort() const override { return probe_.crosses_; }

    private:
        CrossingProbe& probe_;
    };

    class View final : public AcGiViewportDraw {
    public:
        View(CrossingProbe& probe, const AcGeVector3d& direction) : probe_(probe), viewport_(direction) {}
        AcGiWorldGeometry& geometry() const override { return probe_; }
        AcGiSubEntityTraits& subEntityTraits() const override { return probe_.traits_; }
        const AcGiViewport& viewport() const override { return viewport_; }
        bool regenAbort() const override { return probe_.crosses_; }

    private:
        CrossingProbe& probe_;
        AcGiViewport viewport_;
    };

    void Draw(const AcDbEntity& entity) {
        if (crosses_ || nesting_ == kDeepestNesting) return;
        ++nesting_;
        const AcGiSubEntityTraits outer = traits_;
        if (!entity.worldDraw(&world_)) entity.viewportDraw(&view_);
        traits_ = outer;
        --nesting_;
    }

    void Edge(const GeSegment& segment) {
        if (record_ || !crosses_) Note(segment.Transformed(Transform()).Flattened(AcGeVector3d::kZAxis));
    }

    /// The same as an edge of `GeSegment::Line(start, end)`, by the shorter way to the same piece.
    void LineEdge(const AcGePoint3d& start, const AcGePoint3d& end) {
        if (record_ || !crosses_) Note(GeSegment::FlatLine(start, end, Transform()));
    }

    /// A piece as it is seen, in the UCS plane.
    void Note(const GeSegment& flat) {
        if (record_) {
            record_->pieces.push_back(flat);
        } else {
            crosses_ = region_.IsCrossedBy(flat);
        }
    }

    AcGePoint2d Seen(const AcGePoint3d& point) const { return Flat(Transform() * point); }

    /// From the coordinates of what is drawn now to the UCS.
    const AcGeMatrix3d& Transform() const { return blockTransforms_.empty() ? toUcs_ : blockTransforms_.back(); }

    void Chain(int count, const AcGePoint3d* points, bool closed) {
        if (count == 1) return LineEdge(points[0], points[0]);
        for (int i = 0; i + 1 < count; ++i) LineEdge(points[i], points[i + 1]);
        if (closed && count > 2) LineEdge(points[count - 1], points[0]);
    }

    /// Rings whose inside counts when the traits fill, and whose edges alone count otherwise.
    void Rings(const std::vector<std::vector<AcGePoint3d>>& rings) {
        if (traits_.fillType() != kAcGiFillAlways) {
            for (const auto& ring : rings) Chain(static_cast<int>(ring.size()), ring.data(), true);
            return;
        }
        std::vector<std::vector<AcGePoint2d>> seen;
        for (const auto& ring : rings) {
            seen.emplace_back();
            for (const AcGePoint3d& point : ring) seen.back().push_back(Seen(point));
        }
        if (record_) {
            record_->areas.push_back(std::move(seen));
        } else if (!crosses_) {
            crosses_ = region_.IsCrossedByArea(seen);
        }
    }

    static AcGeVector3d Perpendicular(const AcGeVector3d& normal, const AcGeVector3d& u) {
        return normal.normal().crossProduct(u);
    }

    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override {
        const AcGeVector3d u = normal.perpVector().normal() * radius;
        Edge(GeSegment::Arc(center, u, Perpendicular(normal, u), 0, kTwoPi));
        return true;
    }

    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType type) override {
        const AcGeVector3d u = startVector.normal() * radius;
        const GeSegment arc =
            GeSegment::Arc(center, u, Perpendicular(normal, u), std::min(sweep, 0.0), std::max(sweep, 0.0));
        Closing(arc, type);
        return true;
    }

    bool ellipticalArc(const AcGePoint3d& center, const AcGeVector3d& normal, double majorLength, double minorLength,
                       double start, double end, double tilt, AcGiArcType type) override {
        const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
        const AcGeVector3d u = toWorld * AcGeVector3d(std::cos(tilt), std::sin(tilt), 0) * majorLength;
        const AcGeVector3d v = Perpendicular(normal, u.normal()) * minorLength;
        Closing(GeSegment::Arc(center, u, v, start, end < start ? end + kTwoPi : end), type);
        return true;
    }

    /// An arc, with its chord or the two radii of its sector.
    void Closing(const GeSegment& arc, AcGiArcType type) {
        Edge(arc);
        if (type == kAcGiArcChord) LineEdge(arc.End(), arc.Start());
        if (type == kAcGiArcSector) {
            LineEdge(arc.Origin(), arc.Start());
            LineEdge(arc.End(), arc.Origin());
        }
    }

    bool polyline(int count, const AcGePoint3d* points, const AcGeVector3d*, int) override {
        Chain(count, points, false);
        return true;
    }

    bool polygon(int count, const AcGePoint3d* points) override {
        Rings({std::vector(points, points + std::max(count, 0))});
        return true;
    }

    bool pline(const AcDbPolyline& polyline, int fromIndex, int segmentCount) override {
        const int last =
            segmentCount > 0 ? std::min(fromIndex + segmentCount, polyline.SegmentCount()) : polyline.SegmentCount();
        for (int i = std::max(fromIndex, 0); i < last; ++i) Edge(polyline.SegmentAt(i));
        return true;
    }

    bool mesh(int rows, int columns, const AcGePoint3d* vertices) override {
        const auto at = [&](int row, int column) { return vertices[row * columns + column]; };
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (column + 1 < columns) LineEdge(at(row, column), at(row, column + 1));
                if (row + 1 < rows) LineEdge(at(row, column), at(row + 1, column));
            }
        }
        return true;
    }

    bool shell(int vertexCount, const AcGePoint3d* vertices, int faceListSize, const std::int32_t* faceList) override {
        // A face and the holes that follow it make one group of rings.
        std::vector<std::vector<AcGePoint3d>> group;
        for (int i = 0; i < faceListSize;) {
            const int count = std::abs(faceList[i]);
            if (faceList[i] >= 0 && !group.empty()) Rings(std::exchange(group, {}));
            std::vector<AcGePoint3d> ring;
            for (int k = i + 1; k <= i + count && k < faceListSize; ++k) {
                if (faceList[k] >= 0 && faceList[k] < vertexCount) ring.push_back(vertices[faceList[k]]);
            }
            group.push_back(std::move(ring));
            i += count + 1;
        }
        if (!group.empty()) Rings(group);
        return true;
    }

    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double widthFactor, double, const wchar_t* message) override {
        const AcGeVector3d along = direction.normal() * TextWidth(message ? message : L"", height, widthFactor);
        const AcGeVector3d up = normal.normal().crossProduct(direction.normal()) * height;
        const ScopedFillAlways fill(traits_);
        Rings({{position, position + along, position + along + up, position + up}});
        return true;
    }

    bool ray(const AcGePoint3d& base, const AcGePoint3d& through) override {
        Edge(GeSegment::Ray(base, through - base));
        return true;
    }

    bool draw(const AcDbEntity* entity) override {
        if (entity && !DrawsPlainly(*entity)) Draw(*entity);
        return true;
    }

    /// A line draws the polyline of its ends and a point the polyline of itself, touching no trait; most of what a
    /// stream shows is one of these, and is taken as that polyline here without the hops of its draw. False for any
    /// other entity, and where the probe would draw nothing. The type is the object's own, not its runtime class: a
    /// class derived from a line that declares no class of its own answers the line's, and may draw otherwise.
    bool DrawsPlainly(const AcDbEntity& entity) {
        if (crosses_ || nesting_ == kDeepestNesting) return false;
        const std::type_info& kind = typeid(entity);
        if (kind == typeid(AcDbLine)) {
            const auto& line = static_cast<const AcDbLine&>(entity);
            LineEdge(line.startPoint(), line.endPoint());
            return true;
        }
        if (kind == typeid(AcDbPoint)) {
            const AcGePoint3d position = static_cast<const AcDbPoint&>(entity).position();
            LineEdge(position, position);
            return true;
        }
        return false;
    }

    bool pushModelTransform(const AcGeMatrix3d& transform) override {
        blockTransforms_.push_back(Transform() * transform);
        return true;
    }

    bool popModelTransform() override {
        if (!blockTransforms_.empty()) blockTransforms_.pop_back();
        return true;
    }

    /// A text's box counts as filled whatever the traits say.
    struct ScopedFillAlways {
        explicit ScopedFillAlways(AcGiSubEntityTraits& traits) : traits(traits), outer(traits.fillType()) {
            traits.setFillType(kAcGiFillAlways);
        }
        ~ScopedFillAlways() { traits.setFillType(outer); }
        AcGiSubEntityTraits& traits;
        AcGiFillType outer;
    };

    const CrossingRegion& region_;
    World world_;
    View view_;
    AcGiSubEntityTraits traits_;
    AcGeMatrix3d toUcs_;
    /// Those of the blocks being drawn, the innermost last, each from the block's coordinates to the UCS; kept apart
    /// from the UCS's own, so that an entity that draws no block costs no allocation.
    std::vector<AcGeMatrix3d> blockTransforms_;
    CrossingDrawing* record_;
    int nesting_ = 0;
    bool crosses_ = false;
};

/// The inverse of the UCS's matrix, worked out again only when the UCS has changed, since a pass selects around every
/// object in one UCS. The same matrix, bit for bit (a zero's sign included), gives the same inverse.
AcGeMatrix3d UcsInverse(const AcGeMatrix3d& toWorld) {
    thread_local std::optional<std::pair<AcGeMatrix3d, AcGeMatrix3d>> last;
    // The thread's copy found once, not at each of the comparisons.
    std::optional<std::pair<AcGeMatrix3d, AcGeMatrix3d>>& kept = last;
    if (!kept || !SameBits(toWorld, kept->first)) kept.emplace(toWorld, toWorld.inverse());
    return kept->second;
}

}  // namespace

CrossingRegion::CrossingRegion(std::vector<AcGePoint2d> polygon)
    : polygon_(std::move(polygon)), toWorld_(acedGetCurrentUCS()), toUcs_(UcsInverse(toWorld_)) {
    if (!polygon_.empty()) low_ = high_ = polygon_.front();
    edges_.reserve(polygon_.size());
    for (std::size_t i = 0; i < polygon_.size(); ++i) {
        const AcGePoint2d& a = polygon_[i];
        const AcGePoint2d& b = polygon_[(i + 1) % polygon_.size()];
        edges_.push_back(GeSegment::Line({a.x, a.y, 0}, {b.x, b.y, 0}));
        low_ = {std::min(low_.x, a.x), std::min(low_.y, a.y)};
        high_ = {std::max(high_.x, a.x), std::max(high_.y, a.y)};
    }
}

bool CrossingRegion::UsesIndex() const {
    return Flat(toWorld_.column(2)).length() <= kNegligibleLength;
}

std::vector<AcDbObjectId> CrossingRegion::Candidates(const AcDbDatabase& drawing) const {
    if (!UsesIndex()) return drawing.modelSpaceIds();
    AcDbExtents box;
    for (const AcGePoint2d& vertex : polygon_) box.addPoint(toWorld_ * AcGePoint3d(vertex.x, vertex.y, 0));
    const AcGeVector3d margin(2 * kTouch, 2 * kTouch, 0);
    return drawing.entitiesNear({box.minPoint() - margin, box.maxPoint() + margin});
}

bool CrossingRegion::Touches(const AcDbExtents& box) const {
    const AcGeVector3d half = (box.maxPoint() - box.minPoint()) / 2;
    const AcGePoint2d center = Flat(toUcs_ * (box.minPoint() + half));
    if (PolygonEncloses(polygon_, center)) return true;

    Spans spans;
    for (int axis = 0; axis < 3; ++axis) spans[axis] = Flat(toUcs_.column(axis)) * half[axis];
    for (std::size_t i = 0; i < polygon_.size(); ++i) {
        spans[3] = (polygon_[(i + 1) % polygon_.size()] - polygon_[i]) / 2;
        if (Reaches(spans, polygon_[i] + spans[3] - center)) return true;
    }
    return false;
}

bool CrossingRegion::IsCrossedBy(const AcDbEntity& entity) const {
    return CrossingProbe(*this).Crosses(entity);
}

void CrossingRegion::DrawingOf(const AcDbEntity& entity, CrossingDrawing& drawing) const {
    drawing.pieces.clear();
    drawing.areas.clear();
    drawing.pieces.reserve(kPiecesOfMostDrawings);
    CrossingProbe(*this, &drawing).Crosses(entity);
}

bool CrossingRegion::IsCrossedBy(const CrossingDrawing& drawing) const {
    // A piece whose start lies inside crosses, which is quickly seen; the search for one that meets an edge then needs
    // to look at the rest only if none does, and asks of those only whether they meet an edge. Either way the answer is
    // whether any piece or area crosses.
    if (std::any_of(drawing.pieces.begin(), drawing.pieces.end(),
                    [&](const GeSegment& piece) { return StartIsEnclosed(piece); })) {
        return true;
    }
    return std::any_of(drawing.pieces.begin(), drawing.pieces.end(),
                       [&](const GeSegment& piece) { return !KeepsClearOf(piece) && MeetsAnEdge(piece); }) ||
           std::any_of(drawing.areas.begin(), drawing.areas.end(),
                       [&](const auto& rings) { return IsCrossedByArea(rings); });
}

bool CrossingRegion::StartIsEnclosed(const GeSegment& flat) const {
    // No edge straddles a start below all the vertices or level with or above them all, and so the even-odd rule counts
    // it outside by the same comparisons: asking them first answers the same, sooner.
    const AcGePoint2d start = Flat(flat.Start());
    return start.y >= low_.y && start.y < high_.y && PolygonEncloses(polygon_, start);
}

bool CrossingRegion::KeepsClearOf(const GeSegment& flat) const {
    // Every point that the tests below look at lies on the segment, a straight one's ends and any point between, or on
    // the whole ellipse of a round one; a touch that they find lies within the tolerance of both the segment and an
    // edge, and so of the polygon's box. Beyond these allowances, with room for rounding at the coordinates' size,
    // they find none, and a point outside the box is not enclosed.
    std::array<AcGePoint3d, 4> reached;
    if (flat.IsStraight()) {
        if (!std::isfinite(flat.From()) || !std::isfinite(flat.To())) return false;
        reached = {flat.Start(), flat.End(), flat.Origin() + flat.U() * flat.From(),
                   flat.Origin() + flat.U() * flat.To()};
    } else {
        const AcGeVector3d reach(std::abs(flat.U().x) + std::abs(flat.V().x),
                                 std::abs(flat.U().y) + std::abs(flat.V().y), 0);
        reached = {flat.Origin() - reach, flat.Origin() + reach, flat.Origin(), flat.Origin()};
    }
    AcGePoint2d low = Flat(reached[0]);
    AcGePoint2d high = low;
    for (const AcGePoint3d& point : reached) {
        // A coordinate that is not a finite number keeps nothing clear.
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    const double size = std::max({std::abs(low.x), std::abs(low.y), std::abs(high.x), std::abs(high.y),
                                  std::abs(low_.x), std::abs(low_.y), std::abs(high_.x), std::abs(high_.y)});
    const double room = kClearance * (std::abs(AcGeContext::gTol.equalPoint()) + kTouch) + kRounding * size;
    return high.x + room < low_.x || low.x - room > high_.x || high.y + room < low_.y || low.y - room > high_.y;
}

bool CrossingRegion::IsCrossedBy(const GeSegment& flat) const {
    return !KeepsClearOf(flat) && IsCrossedByEdgeTests(flat);
}

bool CrossingRegion::IsCrossedByEdgeTests(const GeSegment& flat) const {
    // A piece wholly inside has its start inside; one that lies along the rim has it on an edge; any other crosses an
    // edge, or touches one.
    return PolygonEncloses(polygon_, Flat(flat.Start())) || MeetsAnEdge(flat);
}

bool CrossingRegion::MeetsAnEdge(const GeSegment& flat) const {
    // An edge of no length, as a pick box of no size has, is a vertex, which no intersection finds: the piece must pass
    // through it.
    const AcGePoint3d start = flat.Start();
    return std::any_of(edges_.begin(), edges_.end(), [&](const GeSegment& edge) {
        if (edge.IsPoint()) return flat.ParamOf(edge.Start(), kTouch).has_value();
        return edge.ParamOf(start, kTouch) || !Intersect(flat, edge).empty();
    });
}

bool CrossingRegion::IsCrossedByArea(std::span<const std::vector<AcGePoint2d>> rings) const {
    // Either the region lies in the area, and then so does its first vertex, or a rim of the area meets the region.
    bool enclosesRegion = false;
    for (const auto& ring : rings) enclosesRegion ^= PolygonEncloses(ring, polygon_.front());
    if (enclosesRegion) return true;
    return std::any_of(rings.begin(), rings.end(), [&](const std::vector<AcGePoint2d>& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const AcGePoint2d& a = ring[i];
            const AcGePoint2d& b = ring[(i + 1) % ring.size()];
            if (IsCrossedBy(GeSegment::Line({a.x, a.y, 0}, {b.x, b.y, 0}))) return true;
        }
        return false;
    });
}
