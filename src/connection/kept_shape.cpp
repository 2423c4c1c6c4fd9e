#include "connection/kept_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/peek.h"
#include "cad/editor/transcript.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_ports.h"
#include "connection/working_record.h"
#include "core/curve_chain.h"
#include "core/settings.h"
#include "kernel/xdata_map.h"

namespace {

/// What an object's plan is made of, besides what the pass leaves as it is.
struct ShapeKey {
    const TDbInterfacesObj* object = nullptr;
    std::uint32_t writes = 0;
    AcDbObjectId layer;
    AcDbObjectId centerLayer;
    int color = 0;
    double printScale = 0;
    /// The writes of the context, whose drawing settings some families read, such as whether line widths are shown.
    std::uint32_t contextWrites = 0;
    kept_detail::SettingValues settings{};

    bool operator==(const ShapeKey&) const = default;
};

/// None for an object that is asked every time.
std::optional<ShapeKey> KeyOf(const TDbInterfacesObj& object) {
    const AcDbDatabase* drawing = object.database();
    if (object.objectId().isNull() || !drawing || drawing != acdbCurDwg() || object.isWriteEnabled()) {
        return std::nullopt;
    }
    const TDbXDataMap& map = *object.GetSpecialtyDataReadOnly();
    return ShapeKey{&object,
                    map.Writes(),
                    object.layerId(),
                    object.CenterLayer(),
                    object.colorIndex(),
                    object.GetPrintScale(),
                    GetGlobalContext()->Writes(),
                    kept_detail::Settings()};
}

/// A neighbour as a plan reads it: some families ask the objects joined to them where their ports lie or what they
/// run on as, which comes from the neighbour's map.
struct NeighbourStamp {
    AcDbObjectId id;
    std::uint32_t changes = 0;
    std::uint32_t writes = 0;

    bool operator==(const NeighbourStamp&) const = default;
};

NeighbourStamp StampOf(const AcDbDatabase& drawing, AcDbObjectId id) {
    const auto* neighbour = TDbInterfacesObj::cast(acdbPeekObject(id));
    const TDbXDataMap* map = neighbour ? neighbour->GetSpecialtyDataReadOnly() : nullptr;
    return {id, drawing.changeCount(id), map ? map->Writes() : 0};
}

/// The object's entries in the record, which tell its ports who is joined there, and the neighbours they name.
struct Surroundings {
    TInterfaces entries;
    std::vector<NeighbourStamp> neighbours;
};

Surroundings SurroundingsOf(const TDbInterfacesObj& object) {
    const AcDbDatabase& drawing = *object.database();
    Surroundings seen;
    if (const WorkingRecord record(AcDb::kForRead, &drawing); record) record->Find(object.objectId(), seen.entries);
    for (const TInterface& entry : seen.entries) {
        const AcDbObjectId partner = entry.GetConnectObject();
        if (!partner.isNull()) seen.neighbours.push_back(StampOf(drawing, partner));
    }
    return seen;
}

/// Whether the object's entries and the neighbours they name are as they were seen.
bool AreAsSeen(const TDbInterfacesObj& object, const Surroundings& seen) {
    const AcDbDatabase& drawing = *object.database();
    const WorkingRecord record(AcDb::kForRead, &drawing);
    const bool sameEntries = record ? record->HasPorts(object.objectId(), seen.entries) : seen.entries.isEmpty();
    return sameEntries && std::ranges::all_of(seen.neighbours, [&](const NeighbourStamp& stamp) {
               return StampOf(drawing, stamp.id) == stamp;
           });
}

/// An object's plan curves, with what they were made of.
struct KeptPlan {
    ShapeKey key;
    Surroundings seen;
    bool withOutline = false;
    TComplexCurve outline;
    TComplexCurve innerLines;
};

/// The plans made lately, the least lately asked for first.
class KeptPlans {
public:
    /// Null unless the plan kept for the object was made of this key, with its outline if that is asked for.
    const KeptPlan* Find(const TDbInterfacesObj& object, const ShapeKey& key, bool withOutline) {
        const auto found = byId_.find(object.objectId());
        if (found == byId_.end()) return nullptr;
        const KeptPlan& kept = *found->second.plan;
        if (!(kept.key == key) || (withOutline && !kept.withOutline) || !AreAsSeen(object, kept.seen)) return nullptr;
        plans_.splice(plans_.end(), plans_, found->second.place);
        return &kept;
    }

    void Keep(AcDbObjectId id, std::unique_ptr<KeptPlan> plan) {
        if (const auto found = byId_.find(id); found != byId_.end()) {
            plans_.erase(found->second.place);
            byId_.erase(found);
        }
        if (plans_.size() == kKept) {
            byId_.erase(plans_.front());
            plans_.pop_front();
        }
        plans_.push_back(id);
        byId_.emplace(id, Entry{std::prev(plans_.end()), std::move(plan)});
    }

private:
    /// The pass draws an object again once its cover edges are written, while it relates the object's neighbours, and
    /// they come near one another in the pass: enough for the neighbours of a few hundred.
    static constexpr std::size_t kKept = 2048;

    struct Entry {
        std::list<AcDbObjectId>::iterator place;
        std::unique_ptr<KeptPlan> plan;
    };
    std::list<AcDbObjectId> plans_;
    std::unordered_map<AcDbObjectId, Entry> byId_;
};

/// An object's outline polyline and its extents, with what they were made of.
struct KeptPolyCurve {
    ShapeKey key;
    Surroundings seen;
    PolyCurveWithExtents made;
};

/// The polylines made in a pass, one for each object asked.
class KeptPolyCurves {
public:
    /// Null unless the polyline kept for the object was made of this key.
    const PolyCurveWithExtents* Find(const TDbInterfacesObj& object, const ShapeKey& key) const {
        const auto found = byId_.find(object.objectId());
        if (found == byId_.end()) return nullptr;
        const KeptPolyCurve& kept = *found->second;
        return kept.key == key && AreAsSeen(object, kept.seen) ? &kept.made : nullptr;
    }

    const PolyCurveWithExtents& Keep(AcDbObjectId id, std::unique_ptr<KeptPolyCurve> kept) {
        std::unique_ptr<KeptPolyCurve>& slot = byId_[id];
        slot = std::move(kept);
        return slot->made;
    }

private:
    std::unordered_map<AcDbObjectId, std::unique_ptr<KeptPolyCurve>> byId_;
};

/// Null while no scope lives.
std::unique_ptr<KeptPlans> g_plans;
std::unique_ptr<KeptPolyCurves> g_polyCurves;

/// Appends the plan that is kept for the object, or has `make` append it, and keeps what it appends.
template <class Make>
void Answer(const TDbInterfacesObj& object, TComplexCurve* outline, TComplexCurve& innerLines, Make make) {
    // The key is taken first: a plan whose making writes the map is made again next time.
    const std::optional<ShapeKey> key = g_plans ? KeyOf(object) : std::nullopt;
    if (!key) {
        make(outline, innerLines);
        return;
    }
    const AcDbObjectId id = object.objectId();
    if (const KeptPlan* kept = g_plans->Find(object, *key, outline != nullptr)) {
        if (outline) outline->append(kept->outline);
        innerLines.append(kept->innerLines);
        return;
    }
    auto made = std::make_unique<KeptPlan>(KeptPlan{*key, SurroundingsOf(object), outline != nullptr, {}, {}});
    make(outline ? &made->outline : nullptr, made->innerLines);
    if (outline) outline->append(made->outline);
    innerLines.append(made->innerLines);
    // Kept only once made, so that a plan made meanwhile, of another object, is no harm to it.
    if (g_plans) g_plans->Keep(id, std::move(made));
}

}  // namespace

KeepShapes::KeepShapes() : isOutermost_(!g_plans) {
    if (!isOutermost_) return;
    g_plans = std::make_unique<KeptPlans>();
    g_polyCurves = std::make_unique<KeptPolyCurves>();
}

KeepShapes::~KeepShapes() {
    if (!isOutermost_) return;
    g_plans.reset();
    g_polyCurves.reset();
}

void PlanCurvesOf(const TDbInterfacesObj& object, TComplexCurve* outline, TComplexCurve& innerLines) {
    Answer(object, outline, innerLines, [&](TComplexCurve* madeOutline, TComplexCurve& madeInner) {
        object.MakePlanCurves(madeOutline, madeInner);
    });
}

void InnerLinesOf(const TDbInterfacesObj& object, TComplexCurve& innerLines) {
    Answer(object, nullptr, innerLines,
           [&](TComplexCurve*, TComplexCurve& madeInner) { object.GetCurvesInSide(madeInner); });
}

const PolyCurveWithExtents& PolyCurveOf(const TDbInterfacesObj& object, PolyCurveWithExtents& fresh) {
    // The key is taken first, as for a plan: a polyline whose making writes the map is made again next time.
    const std::optional<ShapeKey> key = g_polyCurves ? KeyOf(object) : std::nullopt;
    if (!key) return fresh = MakePolyCurveWithExtents(object);
    if (const PolyCurveWithExtents* kept = g_polyCurves->Find(object, *key)) return *kept;
    auto made = std::make_unique<KeptPolyCurve>(KeptPolyCurve{*key, SurroundingsOf(object), {}});
    const std::uint64_t recordings = TranscriptRecordings();
    made->made = MakePolyCurveWithExtents(object);
    // Kept only once made, as a plan is; and not where making it told the user something, as a duct without a normal
    // does, since every making of it tells it again.
    if (!g_polyCurves || TranscriptRecordings() != recordings) return fresh = std::move(made->made);
    return g_polyCurves->Keep(object.objectId(), std::move(made));
}
