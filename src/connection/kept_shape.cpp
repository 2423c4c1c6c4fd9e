#include "connection/kept_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/extents.h"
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

/// One of the object's entries in the record as it was seen, with the neighbour joined there, if any, as a plan reads
/// it.
struct SeenEntry : EntryAsSeen {
    SeenEntry(const AcDbDatabase& drawing, const TInterface& entry)
        : EntryAsSeen(entry), neighbour(partner.isNull() ? NeighbourStamp{} : StampOf(drawing, partner)) {}

    NeighbourStamp neighbour;
};

/// The object's entries in the record, which tell its ports who is joined there, and the neighbours they name.
struct Surroundings {
    std::vector<SeenEntry> entries;
};

Surroundings SurroundingsOf(const TDbInterfacesObj& object) {
    const AcDbDatabase& drawing = *object.database();
    const WorkingRecord record(AcDb::kForRead, &drawing);
    return {EntriesAsSeen<SeenEntry>(record ? &*record : nullptr, object.objectId(),
                                     [&](const TInterface& entry) { return SeenEntry(drawing, entry); })};
}

/// Whether the object's entries and the neighbours they name are as they were seen.
bool AreAsSeen(const TDbInterfacesObj& object, const Surroundings& seen) {
    const AcDbDatabase& drawing = *object.database();
    const WorkingRecord record(AcDb::kForRead, &drawing);
    return AreEntriesAsSeen(record ? &*record : nullptr, object.objectId(), seen.entries) &&
           std::ranges::all_of(seen.entries, [&](const SeenEntry& entry) {
               return entry.partner.isNull() || StampOf(drawing, entry.partner) == entry.neighbour;
           });
}

/// An answer about an object, with what it was made of, and the mark that tells it from every other kept in the
/// process (never 0).
template <class Made>
struct Kept {
    ShapeKey key;
    Surroundings seen;
    Made made;
    std::uint64_t mark = 0;
    /// What is held with this answer, and the marks of the answers that it was made of, which may be an earlier
    /// answer for the object's.
    std::shared_ptr<const void> held;
    HeldKind heldKind = HeldKind::kCoverParty;
    KeptAnswersOf::Notes heldMadeOf;
};

std::uint64_t g_lastMark = 0;

/// The scope that notes the answers given, if any.
KeptAnswersOf* g_noting = nullptr;

/// An object's plan curves.
struct Plan {
    bool withOutline = false;
    TComplexCurve outline;
    TComplexCurve innerLines;
};

/// The plans made lately, the least lately asked for first.
class KeptPlans {
public:
    /// Null unless the plan kept for the object was made of this key, with its outline if that is asked for.
    const Kept<Plan>* Find(const TDbInterfacesObj& object, const ShapeKey& key, bool withOutline) {
        const auto found = byId_.find(object.objectId());
        if (found == byId_.end() || !Serves(object, *found->second.plan, key, withOutline)) return nullptr;
        plans_.splice(plans_.end(), plans_, found->second.place);
        return found->second.plan.get();
    }

    static bool Serves(const TDbInterfacesObj& object, const Kept<Plan>& kept, const ShapeKey& key, bool withOutline) {
        return kept.key == key && (!withOutline || kept.made.withOutline) && AreAsSeen(object, kept.seen);
    }

    /// The plan kept for the object, whatever it was made of.
    Kept<Plan>* Any(AcDbObjectId id) {
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second.plan.get();
    }

    const Kept<Plan>& Keep(AcDbObjectId id, std::unique_ptr<Kept<Plan>> plan) {
        if (const auto found = byId_.find(id); found != byId_.end()) {
            // What was made of the plan before is held on, for it to be told whether what is made again is the same.
            plan->held = std::move(found->second.plan->held);
            plan->heldKind = found->second.plan->heldKind;
            plan->heldMadeOf = found->second.plan->heldMadeOf;
            plans_.erase(found->second.place);
            byId_.erase(found);
        }
        if (plans_.size() == kKept) {
            byId_.erase(plans_.front());
            plans_.pop_front();
        }
        plans_.push_back(id);
        return *byId_.emplace(id, Entry{std::prev(plans_.end()), std::move(plan)}).first->second.plan;
    }

private:
    /// The pass draws an object again once its cover edges are written, while it relates the object's neighbours, and
    /// they come near one another in the pass: enough for the neighbours of a few hundred.
    static constexpr std::size_t kKept = 2048;

    struct Entry {
        std::list<AcDbObjectId>::iterator place;
        std::unique_ptr<Kept<Plan>> plan;
    };
    std::list<AcDbObjectId> plans_;
    std::unordered_map<AcDbObjectId, Entry> byId_;
};

/// The polylines made in a pass, one for each object asked.
class KeptPolyCurves {
public:
    /// Null unless the polyline kept for the object was made of this key.
    const Kept<PolyCurveWithExtents>* Find(const TDbInterfacesObj& object, const ShapeKey& key) const {
        const auto found = byId_.find(object.objectId());
        if (found == byId_.end()) return nullptr;
        const Kept<PolyCurveWithExtents>& kept = *found->second;
        return kept.key == key && AreAsSeen(object, kept.seen) ? &kept : nullptr;
    }

    /// The polyline kept for the object, whatever it was made of.
    const Kept<PolyCurveWithExtents>* Any(AcDbObjectId id) const {
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second.get();
    }

    const Kept<PolyCurveWithExtents>& Keep(AcDbObjectId id, std::unique_ptr<Kept<PolyCurveWithExtents>> kept) {
        std::unique_ptr<Kept<PolyCurveWithExtents>>& slot = byId_[id];
        slot = std::move(kept);
        return *slot;
    }

private:
    std::unordered_map<AcDbObjectId, std::unique_ptr<Kept<PolyCurveWithExtents>>> byId_;
};

/// The measures of blocks taken in a pass, by block. The pass changes no block's geometry: a gallery valve's plan
/// drawing hides its body block's first text, but hiding does not count in the extents, which measure an invisible
/// entity as a visible one. A block's entities do not count among its own changes, so nothing short of measuring them
/// again would tell a changed block.
///
/// A measure asked while another is being taken is taken afresh and not kept: a block may hold a valve whose plan block
/// is that block, or one that holds a valve on it, and the extents of a block met again inside its own measure are cut
/// short, which would not be the answer at the top. Another is being taken when one was asked here, wherever any
/// block's extents are being added, as a gallery measures its sub-blocks, a description its plan block or a frame its
/// source block without asking here, and wherever a block reference's block is walked to measure, draw or explode it.
class KeptBlockMeasures {
public:
    using Measure = double (*)(AcDbObjectId);

    double Of(AcDbObjectId block, Measure measure) {
        if (measuring_ > 0 || AcDbExtents::blockExtsInProgress() > 0) return measure(block);
        const kept_detail::SettingValues settings = kept_detail::Settings();
        std::vector<Kept>& kept = byBlock_[block];
        const auto found = std::ranges::find(kept, measure, &Kept::measure);
        if (found != kept.end() && found->settings == settings) return found->value;
        const std::uint64_t recordings = TranscriptRecordings();
        const double value = Measured(block, measure);
        if (TranscriptRecordings() != recordings) return value;
        if (found != kept.end()) {
            *found = {measure, settings, value};
        } else {
            kept.push_back({measure, settings, value});
        }
        return value;
    }

private:
    struct Kept {
        Measure measure;
        /// The tolerances and the UCS, which the entities' extents may be measured under.
        kept_detail::SettingValues settings;
        double value;
    };

    /// Counts the measure as being taken while it is, so that none asked meanwhile touches what is kept.
    double Measured(AcDbObjectId block, Measure measure) {
        struct Taking {
            explicit Taking(int& depth) : depth_(depth) { ++depth_; }
            Taking(const Taking&) = delete;
            Taking& operator=(const Taking&) = delete;
            ~Taking() { --depth_; }
            int& depth_;
        };
        const Taking taking(measuring_);
        return measure(block);
    }

    std::unordered_map<AcDbObjectId, std::vector<Kept>> byBlock_;
    /// How many measures are being taken, one inside another.
    int measuring_ = 0;
};

/// Null while no scope lives.
std::unique_ptr<KeptPlans> g_plans;
std::unique_ptr<KeptPolyCurves> g_polyCurves;
std::unique_ptr<KeptBlockMeasures> g_blockMeasures;

/// The answer that `kept` holds for the object, if it serves the question (`asked`), else the one that `make` makes
/// into `fresh`, which is kept if it can be. `make(fresh, mayKeep)` is told whether the answer may be kept, so that
/// what only a kept answer needs is made only then.
///
/// The key and the surroundings are taken first, so that an answer whose making writes the map or a neighbour is made
/// again next time. It is kept only once made, so that an answer made meanwhile, of another object, is no harm to it;
/// and not where making it told the user something, as a duct without a normal alerts, since every making of it tells
/// that again and a kept answer would leave it out.
template <class Store, class Made, class Make, class... Asked>
const Made& KeptOrMade(const std::unique_ptr<Store>& kept, KeptAnswersOf::Kind kind, const TDbInterfacesObj& object,
                       Made& fresh, Make make, Asked... asked) {
    const auto answer = [&](const Made& made, std::uint64_t mark) -> const Made& {
        if (g_noting) g_noting->Note(object, kind, mark);
        return made;
    };
    const std::optional<ShapeKey> key = kept ? KeyOf(object) : std::nullopt;
    if (!key) {
        make(fresh, false);
        return answer(fresh, 0);
    }
    if (const Kept<Made>* found = kept->Find(object, *key, asked...)) return answer(found->made, found->mark);
    Surroundings seen = SurroundingsOf(object);
    const std::uint64_t recordings = TranscriptRecordings();
    make(fresh, true);
    if (!kept || TranscriptRecordings() != recordings) return answer(fresh, 0);
    const Kept<Made>& made =
        kept->Keep(object.objectId(),
                   std::make_unique<Kept<Made>>(Kept<Made>{*key, std::move(seen), std::move(fresh), ++g_lastMark}));
    return answer(made.made, made.mark);
}

/// Appends the plan that is kept for the object, or has `make` work it out.
template <class Make>
void Answer(const TDbInterfacesObj& object, TComplexCurve* outline, TComplexCurve& innerLines, Make make) {
    const bool withOutline = outline != nullptr;
    Plan fresh;
    const Plan& plan = KeptOrMade(
        g_plans, KeptAnswersOf::Kind::kPlan, object, fresh,
        [&](Plan& made, bool) {
            made.withOutline = withOutline;
            make(withOutline ? &made.outline : nullptr, made.innerLines);
        },
        withOutline);
    if (outline) outline->append(plan.outline);
    innerLines.append(plan.innerLines);
}

}  // namespace

KeepShapes::KeepShapes() : isOutermost_(!g_plans) {
    if (!isOutermost_) return;
    g_plans = std::make_unique<KeptPlans>();
    g_polyCurves = std::make_unique<KeptPolyCurves>();
    g_blockMeasures = std::make_unique<KeptBlockMeasures>();
}

KeepShapes::~KeepShapes() {
    if (!isOutermost_) return;
    g_plans.reset();
    g_polyCurves.reset();
    g_blockMeasures.reset();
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
    return KeptOrMade(g_polyCurves, KeptAnswersOf::Kind::kPolyCurve, object, fresh,
                      [&](PolyCurveWithExtents& made, bool mayKeep) {
                          made = mayKeep ? MakePolyCurveWithArea(object) : MakePolyCurveWithExtents(object);
                      });
}

int PolyCurveQuadsOf(const TDbInterfacesObj& object, std::vector<Quad>& quads) {
    // The faces go with the polyline last answered, where that was the kept one and the key that it was kept by still
    // holds. Its surroundings were checked as it was answered, and are not again (see the header).
    const std::uint64_t mark = g_noting && &g_noting->Object() == &object ? g_noting->LastPolyCurve() : 0;
    if (mark != 0 && g_polyCurves) {
        const Kept<PolyCurveWithExtents>* kept = g_polyCurves->Any(object.objectId());
        if (kept && kept->mark == mark && kept->made.area && KeyOf(object) == kept->key) {
            return kept->made.area->Faces(quads);
        }
    }
    return object.MakePolyCurveQuads(quads);
}

double KeptBlockMeasure(AcDbObjectId block, double (*measure)(AcDbObjectId block)) {
    return g_blockMeasures ? g_blockMeasures->Of(block, measure) : measure(block);
}

KeptAnswersOf::KeptAnswersOf(const TDbInterfacesObj& object) : object_(object), outer_(std::exchange(g_noting, this)) {}

KeptAnswersOf::~KeptAnswersOf() {
    g_noting = outer_;
}

void KeptAnswersOf::Note(const TDbInterfacesObj& object, Kind kind, std::uint64_t mark) {
    if (&object != &object_) return;
    std::uint64_t& noted = kind == Kind::kPlan ? notes_.plan : notes_.polyCurve;
    // A second answer other than the first means that the first is no longer kept.
    if (mark == 0 || (noted != 0 && noted != mark)) isSound_ = false;
    noted = mark;
}

std::optional<KeptAnswersOf::Notes> KeptAnswersOf::Taken() const {
    if (!isSound_ || notes_.plan == 0 || notes_.polyCurve == 0) return std::nullopt;
    return notes_;
}

void HoldWithPlan(const TDbInterfacesObj& object, const KeptAnswersOf::Notes& notes, HeldKind kind,
                  std::shared_ptr<const void> made) {
    if (!g_plans) return;
    if (Kept<Plan>* kept = g_plans->Any(object.objectId()); kept && kept->mark == notes.plan) {
        kept->held = std::move(made);
        kept->heldKind = kind;
        kept->heldMadeOf = notes;
    }
}

HeldWithPlan HeldWithPlanOf(const TDbInterfacesObj& object, HeldKind kind) {
    const Kept<Plan>* plan = g_plans ? g_plans->Any(object.objectId()) : nullptr;
    if (!plan || !plan->held || plan->heldKind != kind) return {};
    if (plan->heldMadeOf.plan != plan->mark) return {plan->held, false};
    const std::optional<ShapeKey> key = KeyOf(object);
    if (!key || !KeptPlans::Serves(object, *plan, *key, false)) return {plan->held, false};
    const Kept<PolyCurveWithExtents>* polyCurve = g_polyCurves->Find(object, *key);
    return {plan->held, polyCurve && polyCurve->mark == plan->heldMadeOf.polyCurve};
}
