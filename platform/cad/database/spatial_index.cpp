#include "cad/database/spatial_index.h"

#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/equals.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cad/database/entity.h"
#include "cad/database/id_table.h"
#include "system/on_leaving.h"

namespace {

namespace bg = boost::geometry;
using Corner = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Corner>;

/// The tree multiplies sides into areas, which must stay finite.
constexpr double kLargestCoordinate = 1e100;

Box PlanOf(const AcDbExtents& extents) {
    return {{extents.minPoint().x, extents.minPoint().y}, {extents.maxPoint().x, extents.maxPoint().y}};
}

/// Empty for an entity that is unbounded or cannot say.
std::optional<AcDbExtents> Measure(const AcDbEntity& entity) {
    AcDbExtents extents;
    try {
        if (entity.getGeomExtents(extents) != Acad::eOk || !extents.isValid()) return std::nullopt;
    } catch (const std::out_of_range&) {
        // One malformed entity must not break every selection in the drawing.
        return std::nullopt;
    }
    for (const AcGePoint3d& corner : {extents.minPoint(), extents.maxPoint()}) {
        if (std::abs(corner.x) > kLargestCoordinate || std::abs(corner.y) > kLargestCoordinate) return std::nullopt;
    }
    return extents;
}

struct Measurement {
    AcDbObjectId id;
    bool isLive = false;
    std::optional<AcDbExtents> extents;
};

}  // namespace

class SpatialIndex::Tree {
public:
    void Update(const std::vector<Measurement>& measurements) {
        // Packing a whole tree is several times quicker for each entity than inserting, and gives a better one.
        const bool repack = measurements.size() * 4 > extents_.size();
        for (const auto& [id, isLive, extents] : measurements) {
            const auto held = extents_.find(id);
            if (extents && held != extents_.end() && HasPlan(held->second, PlanOf(*extents))) {
                // Risen or fallen only: the tree stays, the extents change.
                held->second = *extents;
                continue;
            }
            if (!unbounded_.empty()) unbounded_.erase(id);
            if (held != extents_.end()) {
                const auto old = extents_.extract(held);
                if (!repack) rtree_.remove(Entry(PlanOf(old.mapped()), id));
            }
            if (extents) {
                extents_.emplace(id, *extents);
                if (!repack) rtree_.insert(Entry(PlanOf(*extents), id));
            } else if (isLive) {
                unbounded_.insert(id);
            }
        }
        if (repack) Repack();
    }

    const AcDbExtents* ExtentsOf(AcDbObjectId id) const {
        const auto found = extents_.find(id);
        return found == extents_.end() ? nullptr : &found->second;
    }

    std::vector<AcDbObjectId> Query(const Box& window) const {
        std::vector<AcDbObjectId> ids(unbounded_.begin(), unbounded_.end());
        rtree_.query(bg::index::intersects(window),
                     boost::make_function_output_iterator([&](const Entry& hit) { ids.push_back(hit.second); }));
        return ids;
    }

private:
    using Entry = std::pair<Box, AcDbObjectId>;
    using RTree = bg::index::rtree<Entry, bg::index::quadratic<16>>;

    /// Most entities that an edit opens for write, such as neighbours, stay where they are.
    static bool HasPlan(const AcDbExtents& held, const Box& box) {
        const auto isSame = [](const Corner& a, const Corner& b) {
            return a.get<0>() == b.get<0>() && a.get<1>() == b.get<1>();
        };
        const Box plan = PlanOf(held);
        return isSame(plan.min_corner(), box.min_corner()) && isSame(plan.max_corner(), box.max_corner());
    }

    void Repack() {
        std::vector<Entry> entries;
        entries.reserve(extents_.size());
        for (const auto& [id, extents] : extents_) entries.emplace_back(PlanOf(extents), id);
        rtree_ = RTree(entries.begin(), entries.end());
    }

    RTree rtree_;
    /// As measured, in three dimensions; the tree holds their plans.
    std::unordered_map<AcDbObjectId, AcDbExtents> extents_;
    std::unordered_set<AcDbObjectId> unbounded_;
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::MarkStale(AcDbObjectId id, ObjectSlot& slot) {
    if (slot.isStale) return;
    slot.isStale = true;
    stale_.push_back(id);
}

std::vector<AcDbObjectId> SpatialIndex::Query(const AcDbExtents& box) {
    // An entity that selects while it is being measured gets the index as it stands.
    if (!isRefreshing_ && !stale_.empty()) Refresh();
    std::vector<AcDbObjectId> ids = tree_->Query(PlanOf(box));
    std::erase_if(ids, [](AcDbObjectId id) { return !id.isLive(); });
    return ids;
}

const AcDbExtents* SpatialIndex::ExtentsOf(AcDbObjectId id) const {
    return tree_->ExtentsOf(id);
}

void SpatialIndex::GiveBackUnmeasured() {
    // Some of those taken were marked again as they were measured; each is listed once.
    std::vector<AcDbObjectId> taken = std::exchange(stale_, {});
    taken.insert(taken.end(), refreshing_.begin(), refreshing_.end());
    refreshing_.clear();
    for (const AcDbObjectId id : taken) SlotOf(id).isStale = false;
    for (const AcDbObjectId id : taken) MarkStale(id, SlotOf(id));
}

void SpatialIndex::Refresh() {
    // A measure that throws leaves the index as it was before the refresh: what it had taken to refresh is stale
    // again, so that the next query refreshes it.
    isRefreshing_ = true;
    const OnLeaving refreshed([this] {
        isRefreshing_ = false;
        if (!refreshing_.empty()) GiveBackUnmeasured();
    });
    // A pass that writes objects between its queries refreshes at every query, and most of those it writes keep their
    // extents: the list of those to refresh keeps its room, and room for measures is made only for a measure.
    std::vector<Measurement> measurements;
    refreshing_.swap(stale_);
    for (const AcDbObjectId id : refreshing_) {
        // A marked id stays allocated until it is refreshed, so its slot is found once for all that is asked of it.
        ObjectSlot& slot = SlotOf(id);
        const bool isLive = slot.object && !slot.isErased;
        const AcDbEntity* entity = isLive ? AcDbEntity::cast(slot.object) : nullptr;
        // Its writers have said that they left its extents as they were, and nothing else has changed it since the
        // last measure; a parameter map can be written while its entity is open for read, which marks nothing.
        const bool isKept = entity && slot.isExtentsKept && slot.measuredUnrecorded == entity->unrecordedChanges();
        slot.isExtentsKept = false;
        if (!isKept) {
            if (measurements.empty()) measurements.reserve(refreshing_.size());
            measurements.push_back({id, isLive, entity ? Measure(*entity) : std::nullopt});
            if (entity) slot.measuredUnrecorded = entity->unrecordedChanges();
        }
        slot.isStale = false;
        // Its writer may not have finished.
        if (slot.hasWriter) MarkStale(id, slot);
    }
    refreshing_.clear();
    tree_->Update(measurements);
}
