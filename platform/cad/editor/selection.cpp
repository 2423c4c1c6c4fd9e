#include "cad/editor/selection.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/entity.h"
#include "cad/database/peek.h"
#include "cad/editor/crossing_region.h"
#include "cad/editor/editor_state.h"
#include "cad/editor/transcript.h"

namespace {

/// Whether two names are the same but for case. Comparing without case folds ASCII letters one for one, so names of
/// other lengths differ.
bool SameName(std::wstring_view name, std::wstring_view other) {
    return name.size() == other.size() && CompareNoCase(name, other) == 0;
}

/// Whether a list of names with commas between holds this one.
bool Lists(std::wstring_view list, std::wstring_view name) {
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = list.find(L',', start);
        const std::size_t end = comma == std::wstring_view::npos ? list.size() : comma;
        if (SameName(list.substr(start, end - start), name)) return true;
        start = end + 1;
    }
    return false;
}

bool DerivesFrom(const AcRxClass* rxClass, const CString& name) {
    while (rxClass && !SameName(name, rxClass->name())) rxClass = rxClass->myParent();
    return rxClass != nullptr;
}

/// A filter as a tree: a bracket has operands, any other group a name to match.
class Condition {
public:
    /// Empty for an unknown group or unbalanced brackets.
    static std::optional<Condition> Parse(const SelectionFilter& filter) {
        std::vector<Condition> open = {Condition(Kind::kAnd)};
        for (const FilterGroup& group : filter) {
            const std::optional<Kind> kind = KindOf(group);
            if (!kind) return std::nullopt;
            if (group.code != kBracketCode) {
                open.back().operands_.push_back(Condition(*kind, group.text));
            } else if (group.text[0] == L'<') {
                open.push_back(Condition(*kind));
            } else {
                if (open.size() < 2 || open.back().kind_ != *kind) return std::nullopt;
                open[open.size() - 2].operands_.push_back(std::move(open.back()));
                open.pop_back();
            }
        }
        return open.size() == 1 ? std::optional(std::move(open.front())) : std::nullopt;
    }

    bool Matches(const AcDbEntity& entity) const {
        const auto matches = [&](const Condition& operand) { return operand.Matches(entity); };
        switch (kind_) {
            case Kind::kType: return Lists(text_, entity.isA()->dxfName());
            case Kind::kLayer: return Lists(text_, entity.layer());
            case Kind::kSubclass: return DerivesFrom(entity.isA(), text_);
            case Kind::kAnd: return std::all_of(operands_.begin(), operands_.end(), matches);
            case Kind::kOr: return std::any_of(operands_.begin(), operands_.end(), matches);
            case Kind::kNot: return !std::all_of(operands_.begin(), operands_.end(), matches);
        }
        return false;
    }

    /// Whether the entity's class alone decides the answer, as it does for DXF names and class names, and for brackets
    /// that hold only those, at any depth. A layer is the entity's own.
    bool AsksOnlyTheClass() const {
        switch (kind_) {
            case Kind::kType:
            case Kind::kSubclass: return true;
            case Kind::kLayer: return false;
            case Kind::kAnd:
            case Kind::kOr:
            case Kind::kNot:
                return std::all_of(operands_.begin(), operands_.end(),
                                   [](const Condition& operand) { return operand.AsksOnlyTheClass(); });
        }
        return false;
    }

private:
    enum class Kind { kType, kLayer, kSubclass, kAnd, kOr, kNot };
    static constexpr int kBracketCode = -4;

    explicit Condition(Kind kind, CString text = {}) : kind_(kind), text_(std::move(text)) {}

    static std::optional<Kind> KindOf(const FilterGroup& group) {
        if (group.code == 0) return Kind::kType;
        if (group.code == 8) return Kind::kLayer;
        if (group.code == 100) return Kind::kSubclass;
        if (group.code != kBracketCode) return std::nullopt;
        if (Lists(L"<and,and>", group.text)) return Kind::kAnd;
        if (Lists(L"<or,or>", group.text)) return Kind::kOr;
        if (Lists(L"<not,not>", group.text)) return Kind::kNot;
        return std::nullopt;
    }

    Kind kind_;
    CString text_;
    std::vector<Condition> operands_;
};

/// A filter as parsed, with the answers that it has given for each class where the class alone decides. A class's
/// descriptor, with its name, DXF name and parent, does not change while the library that defines it is loaded, so
/// the answers hold while the filter lives.
class ParsedFilter {
public:
    explicit ParsedFilter(const SelectionFilter& filter)
        : groups_(filter),
          condition_(Condition::Parse(filter)),
          byClass_(condition_ && condition_->AsksOnlyTheClass()) {}

    /// False for a filter that makes no sense.
    bool IsSound() const { return condition_.has_value(); }

    /// Whether it was parsed from these groups, each the same to the letter.
    bool IsOf(const SelectionFilter& filter) const {
        return std::equal(
            groups_.begin(), groups_.end(), filter.begin(), filter.end(),
            [](const FilterGroup& a, const FilterGroup& b) { return a.code == b.code && a.text == b.text; });
    }

    bool Matches(const AcDbEntity& entity) {
        if (!byClass_) return condition_->Matches(entity);
        const AcRxClass* rxClass = entity.isA();
        for (const auto& [answered, answer] : answers_) {
            if (answered == rxClass) return answer;
        }
        const bool answer = condition_->Matches(entity);
        answers_.emplace_back(rxClass, answer);
        return answer;
    }

private:
    SelectionFilter groups_;
    std::optional<Condition> condition_;
    bool byClass_;
    std::vector<std::pair<const AcRxClass*, bool>> answers_;
};

/// Empty when the points do not suit the mode.
std::vector<AcGePoint2d> PolygonOf(const CString& mode, const AcGePoint3dArray& points) {
    std::vector<AcGePoint2d> polygon;
    if (mode.CompareNoCase(L"C") == 0 && points.length() == 2) {
        const AcGePoint3d& a = points[0];
        const AcGePoint3d& b = points[1];
        polygon = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    } else if (mode.CompareNoCase(L"CP") == 0 && points.length() >= 3) {
        for (const AcGePoint3d& point : points) polygon.emplace_back(point.x, point.y);
    }
    return polygon;
}

/// What the entities tested lately drew, each as it was when it was drawn; the least lately tested goes first.
class KeptDrawings {
public:
    /// Whether what the entity draws for the region crosses it, drawn again unless it is kept from before the entity
    /// last changed, whether it recorded the change or not (as a parameter map written while its entity is open for
    /// read). A drawing that told the user something is not kept, since every drawing of it tells that again.
    bool Crosses(const AcDbEntity& entity, const AcDbDatabase& database, const CrossingRegion& region) {
        const AcDbObjectId id = entity.objectId();
        const std::uint32_t changes = database.changeCount(id);
        if (const auto found = byId_.find(id); found != byId_.end()) {
            Kept& kept = *found->second;
            // A drawing is kept for the UCS that it was drawn in, to the bit, not for one near it.
            if (kept.entity == &entity && kept.changes == changes && kept.unrecorded == entity.unrecordedChanges() &&
                SameBits(kept.toUcs, region.ToUcs())) {
                kept_.splice(kept_.end(), kept_, found->second);
                return region.IsCrossedBy(kept.drawing);
            }
            LetGo(found);
        }
        const std::uint64_t recordings = TranscriptRecordings();
        // Drawn in the room of one let go, if any, and taken from it first, since drawing may select.
        CrossingDrawing drawing;
        if (!spare_.empty()) drawing = std::move(spare_.front().drawing);
        region.DrawingOf(entity, drawing);
        if (TranscriptRecordings() != recordings) return region.IsCrossedBy(drawing);
        // Drawing it may have selected, and kept the drawings of others meanwhile, even one of this entity.
        while (kept_.size() >= kKept) LetGo(byId_.find(kept_.front().id));
        if (spare_.empty()) spare_.emplace_back();
        kept_.splice(kept_.end(), spare_, spare_.begin());
        // Drawing may have written what it notes in the entity's map: the drawing is kept by the count that it leaves.
        kept_.back() = {id, &entity, changes, entity.unrecordedChanges(), region.ToUcs(), std::move(drawing)};
        File(id, std::prev(kept_.end()));
        return region.IsCrossedBy(kept_.back().drawing);
    }

    /// The filter parsed for these groups: a pass selects with one filter around every entity, and its answers for a
    /// class are those for the last selection's. Shared, since drawing an entity may select with another filter.
    std::shared_ptr<ParsedFilter> FilterOf(const SelectionFilter& groups) {
        if (!filter_ || !filter_->IsOf(groups)) filter_ = std::make_shared<ParsedFilter>(groups);
        return filter_;
    }

private:
    static constexpr std::size_t kKept = AcEdKeepCrossingDrawings::kKeptDrawings;

    struct Kept {
        AcDbObjectId id;
        const AcDbEntity* entity;
        std::uint32_t changes;
        std::uint32_t unrecorded;
        AcGeMatrix3d toUcs;
        CrossingDrawing drawing;
    };
    using ById = std::unordered_map<AcDbObjectId, std::list<Kept>::iterator>;

    /// Forgets a kept drawing, and keeps its room and its places in the lists for the next one.
    void LetGo(ById::iterator found) {
        spare_.splice(spare_.end(), kept_, found->second);
        spareKeys_.push_back(byId_.extract(found));
    }

    /// Files the drawing at `entry` under the entity's id. A drawing of the same entity kept while it was drawn, as it
    /// selected around itself, is let go for this one: each entity has one entry, and each entry its key.
    void File(AcDbObjectId id, std::list<Kept>::iterator entry) {
        ById::iterator filed;
        bool isNew = false;
        if (spareKeys_.empty()) {
            std::tie(filed, isNew) = byId_.try_emplace(id, entry);
        } else {
            ById::node_type key = std::move(spareKeys_.back());
            spareKeys_.pop_back();
            key.key() = id;
            key.mapped() = entry;
            const auto inserted = byId_.insert(std::move(key));
            filed = inserted.position;
            isNew = inserted.inserted;
        }
        if (isNew) return;
        spare_.splice(spare_.end(), kept_, filed->second);
        filed->second = entry;
    }

    std::list<Kept> kept_;
    ById byId_;
    /// Those let go, whose room the next drawings are made in.
    std::list<Kept> spare_;
    std::vector<ById::node_type> spareKeys_;
    std::shared_ptr<ParsedFilter> filter_;
};

/// Those of the outermost scope that lives, if any.
std::unique_ptr<KeptDrawings> keptDrawings;

bool IsCrossedBy(const CrossingRegion& region, const AcDbEntity& entity) {
    // An entity open for write can still change, and its writer can still set its change count back.
    const AcDbDatabase* const database = keptDrawings && !entity.objectId().isNull() ? entity.database() : nullptr;
    if (!database || entity.isWriteEnabled()) return region.IsCrossedBy(entity);
    return keptDrawings->Crosses(entity, *database, region);
}

}  // namespace

AcEdKeepCrossingDrawings::AcEdKeepCrossingDrawings() : isOutermost_(!keptDrawings) {
    if (isOutermost_) keptDrawings = std::make_unique<KeptDrawings>();
}

AcEdKeepCrossingDrawings::~AcEdKeepCrossingDrawings() {
    if (isOutermost_) keptDrawings.reset();
}

const AcDbObjectIdArray& acedGetCurrentSelectionSet() {
    static const AcDbObjectIdArray none;
    const std::vector<RunningCommand>& running = TheEditorState().running;
    return running.empty() ? none : running.back().selection;
}

AcDbObjectIdArray acedSSGetFirst() {
    AcDbObjectIdArray live;
    for (const AcDbObjectId id : TheEditorState().current.pickFirst) {
        if (id.isLive()) live.append(id);
    }
    return live;
}

void acedSSSetFirst(const AcDbObjectIdArray& ids) {
    TheEditorState().current.pickFirst = ids;
}

int acedSSGet(const wchar_t* mode, const AcGePoint3dArray& points, const SelectionFilter& filter,
              AcDbObjectIdArray& selected) {
    selected.removeAll();
    const std::shared_ptr<ParsedFilter> kept = keptDrawings ? keptDrawings->FilterOf(filter) : nullptr;
    std::optional<ParsedFilter> parsedHere;
    ParsedFilter& condition = kept ? *kept : parsedHere.emplace(filter);
    std::vector<AcGePoint2d> polygon = PolygonOf(mode, points);
    if (!acdbCurDwg() || !condition.IsSound() || polygon.empty()) return RTERROR;

    const CrossingRegion region(std::move(polygon));
    const AcDbDatabase& drawing = *acdbCurDwg();
    const std::vector<AcDbObjectId> candidates = region.Candidates(drawing);
    // Room for every candidate at once, so that the answer is not grown as it is found; not where the candidates are
    // the whole drawing, as in a tilted UCS, where few of them are found.
    std::vector<AcDbObjectId> found;
    if (region.UsesIndex()) found.reserve(candidates.size());
    for (const AcDbObjectId id : candidates) {
        const AcDbEntity* entity = AcDbEntity::cast(acdbPeekObject(id));
        AcDbExtents box;
        if (!entity || !condition.Matches(*entity)) continue;
        // The index has just measured the entities that it answers.
        const bool measured = region.UsesIndex() && drawing.measuredExtents(id, box);
        if (!measured && entity->getGeomExtents(box) != Acad::eOk) continue;
        if (box.isValid() && region.Touches(box) && IsCrossedBy(region, *entity)) found.push_back(id);
    }
    selected = AcDbObjectIdArray(std::move(found));
    return selected.isEmpty() ? RTERROR : RTNORM;
}
