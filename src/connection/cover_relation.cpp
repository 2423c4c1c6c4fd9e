#include "connection/cover_relation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/editor/selection.h"
#include "cad/editor/view.h"
#include "connection/covered_pieces.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "connection/progress.h"
#include "connection/write_access.h"
#include "core/clip_band.h"
#include "core/cover_cuts.h"
#include "core/curve_chain.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

constexpr double kSearchMargin = 10.0;

using ::SameBits;

bool SameBits(const std::optional<AcDbExtents>& a, const std::optional<AcDbExtents>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return SameBits(a->minPoint(), b->minPoint()) && SameBits(a->maxPoint(), b->maxPoint());
}

/// An object's part in the relation: what it hides others with, what of it can be hidden, and the box around which it
/// looks for others.
struct CoverParty : CoveringShape {
    /// `mark` tells the party from every other made in the pass; 0 for one made outside a pass. `madeOf`, if given, is
    /// given the kept plan and polyline that the inner lines and the outline were taken from, where both were kept.
    CoverParty(const TDbInterfacesObj& object, std::uint64_t mark,
               std::optional<KeptAnswersOf::Notes>* madeOf = nullptr)
        : mark(mark) {
        const KeptAnswersOf noting(object);
        // Drawing can note values in the map that the outline is made of: a round mitred tee settles its collar. The
        // inner lines are drawn first, so that the outline, its box and its faces are those of the shape drawn.
        InnerLinesOf(object, innerLines);
        shapeWrites = object.unrecordedChanges();
        AcDbExtents extents;
        if (object.GetOutlineWithExtents(outline, extents)) box = extents;
        PolyCurveQuadsOf(object, faces);
        // Only a party whose plan and polyline both came from what the pass keeps can be told still right later.
        if (madeOf) *madeOf = noting.Taken();
    }

    CoverParty(const CoverParty&) = delete;
    CoverParty& operator=(const CoverParty&) = delete;

    TComplexCurve PiecesUnder(const CoverParty& above, bool withOutline) const {
        TComplexCurve pieces;
        if (withOutline) AppendCoveredPieces(outline, outlineCurves, above.faceTests, above.outlineCurves, pieces);
        AppendCoveredPieces(innerLines, innerCurves, above.faceTests, above.outlineCurves, pieces);
        return pieces;
    }

    /// Under another object's band, such as a water pipe's, whose curves are made for this once.
    TComplexCurve PiecesUnder(const CoveringShape& above) const {
        const ChainCurves aboveOutline(above.outline);
        const FaceTests aboveFaces(above.faces);
        TComplexCurve pieces;
        AppendCoveredPieces(outline, outlineCurves, aboveFaces, aboveOutline, pieces);
        AppendCoveredPieces(innerLines, innerCurves, aboveFaces, aboveOutline, pieces);
        return pieces;
    }

    /// Whether the two have the same lines, box and faces, to the bit: the same pieces lie under each, and each hides
    /// the same.
    bool IsTheSameAs(const CoverParty& other) const {
        return SameBits(outline, other.outline) && SameBits(innerLines, other.innerLines) && SameBits(box, other.box) &&
               std::ranges::equal(faces, other.faces, [](const Quad& a, const Quad& b) {
                   return std::ranges::equal(a, b, [](const auto& p, const auto& q) { return SameBits(p, q); });
               });
    }

    TComplexCurve innerLines;
    /// The extents of the object's outline as a polyline; none without one. Like the rest of the party it serves one
    /// pass only: the polyline follows the UCS and the "HideWidth" setting as well as the map, and neither changes
    /// while a pass runs.
    std::optional<AcDbExtents> box;
    /// The count of its parameter map's writes when the box was taken. A drawing of the object later in the pass that
    /// notes other values in its map may change its polyline, and its box is then taken again. A party made again the
    /// same takes the count of the one made again.
    mutable std::uint32_t shapeWrites = 0;
    std::uint64_t mark = 0;
    /// The curves of the outline's and the inner lines' elements, made as the pass first cuts them or cuts by them.
    ChainCurves outlineCurves{outline};
    ChainCurves innerCurves{innerLines};
    /// The faces as the pieces of every object under this one are tested under them.
    FaceTests faceTests{faces};
};

/// The parties that one pass of many objects has made, and the pieces that it has found of one under another.
/// Neighbours come near one another in the pass, so the last few parties are taken as they were made, as the pass has
/// always done: while a pass runs mostly cover edges change, and a party is made of its object's shape. The others are
/// held with the kept plans that they were made of, and serve while that plan and polyline would still be the answer,
/// so that a party is made again where something that it is made of has changed. The pieces of a crossing are made of
/// two parties, and are kept for those two, which the other side of the crossing asks for again.
class PartyCache {
public:
    std::shared_ptr<const CoverParty> Of(const TDbInterfacesObj& object) {
        const AcDbObjectId id = object.objectId();
        if (const std::shared_ptr<const CoverParty>* party = lately_.Find(id)) return *party;
        const HeldWithPlan held = HeldWithPlanOf(object, HeldKind::kCoverParty);
        auto party = std::static_pointer_cast<const CoverParty>(held.made);
        if (!held.serves) {
            std::optional<KeptAnswersOf::Notes> madeOf;
            auto made = std::make_shared<const CoverParty>(object, ++g_partiesMade, &madeOf);
            // One made again the same as before is the one before, whose pieces under others are kept.
            if (party && party->IsTheSameAs(*made)) {
                party->shapeWrites = made->shapeWrites;
            } else {
                party = made;
            }
            // Held with the notes of the party made now, which the one before, if kept, is the same as.
            if (madeOf) HoldWithPlan(object, *madeOf, HeldKind::kCoverParty, party);
        }
        return lately_.Add(id, std::move(party));
    }

    /// The two parties by their marks.
    struct Crossing {
        std::uint64_t lower;
        std::uint64_t upper;
        bool withOutline;
        bool operator==(const Crossing&) const = default;
    };
    struct CrossingHash {
        std::size_t operator()(const Crossing& crossing) const {
            const std::hash<std::uint64_t> hash;
            return hash(crossing.lower * 2 + crossing.withOutline) ^ (hash(crossing.upper) * kSpread);
        }
        /// Odd, and with its bits spread, so that the two marks do not cancel out.
        static constexpr std::size_t kSpread = 0x9e3779b97f4a7c15;
    };

    /// Null when the pass has not found them lately.
    const TComplexCurve* PiecesOf(const Crossing& crossing) const {
        const auto found = pieces_.find(crossing);
        return found == pieces_.end() ? nullptr : &found->second;
    }

    /// Only for a crossing that `PiecesOf` does not know: a chain's assignment appends, so nothing is assigned here.
    /// What it answers lasts until the next `Keep`.
    const TComplexCurve& Keep(const Crossing& crossing, TComplexCurve&& pieces) {
        if (piecesOrder_.size() == kKeptPieces) {
            pieces_.erase(piecesOrder_.front());
            piecesOrder_.pop_front();
        }
        piecesOrder_.push_back(crossing);
        return pieces_.try_emplace(crossing, std::move(pieces)).first->second;
    }

private:
    /// The parties of the last objects asked for, each object once, which take the place of the oldest as more are:
    /// their ids side by side, since every question looks through them.
    class Lately {
    public:
        const std::shared_ptr<const CoverParty>* Find(AcDbObjectId id) const {
            const auto found = std::find(ids_.begin(), ids_.begin() + count_, id);
            return found == ids_.begin() + count_ ? nullptr : &parties_[found - ids_.begin()];
        }
        /// Only for an object that `Find` does not know.
        const std::shared_ptr<const CoverParty>& Add(AcDbObjectId id, std::shared_ptr<const CoverParty> party) {
            std::size_t place = count_;
            if (count_ < kLately) {
                ++count_;
            } else {
                place = oldest_;
                oldest_ = (oldest_ + 1) % kLately;
            }
            ids_[place] = id;
            parties_[place] = std::move(party);
            return parties_[place];
        }

    private:
        static constexpr std::size_t kLately = 32;
        std::array<AcDbObjectId, kLately> ids_{};
        std::array<std::shared_ptr<const CoverParty>, kLately> parties_{};
        std::size_t count_ = 0;
        std::size_t oldest_ = 0;
    };

    /// Marks every party made, in any pass.
    static inline std::uint64_t g_partiesMade = 0;
    /// A pass keeps the crossings of the parties made lately, and of some before them whose other side comes later: as
    /// many crossings as there are kept plans (2,048), with which the parties that the later sides ask for are held.
    static constexpr std::size_t kKeptPieces = 2048;
    Lately lately_;
    std::unordered_map<Crossing, TComplexCurve, CrossingHash> pieces_{kKeptPieces};
    std::deque<Crossing> piecesOrder_;
};

/// The cache of the pass that runs, if any.
PartyCache* passCache = nullptr;

std::shared_ptr<const CoverParty> PartyOf(const TDbInterfacesObj& object) {
    if (passCache && !object.objectId().isNull()) return passCache->Of(object);
    return std::make_shared<const CoverParty>(object, 0);
}

/// The pieces of the lower object's lines that lie under the upper one. Outside a pass they are made into `made`;
/// otherwise what is answered lasts until the next question.
const TComplexCurve& PiecesUnder(const CoverParty& lowerParty, const CoverParty& upperParty, bool withOutline,
                                 TComplexCurve& made) {
    const PartyCache::Crossing crossing{lowerParty.mark, upperParty.mark, withOutline};
    if (!passCache || crossing.lower == 0 || crossing.upper == 0) {
        TComplexCurve pieces = lowerParty.PiecesUnder(upperParty, withOutline);
        made.swap(pieces);
        return made;
    }
    if (const TComplexCurve* pieces = passCache->PiecesOf(crossing)) return *pieces;
    return passCache->Keep(crossing, lowerParty.PiecesUnder(upperParty, withOutline));
}

/// The extents of the object's outline as a polyline: the party's while its object's map is as it was, else those
/// of the shape that the map now gives.
std::optional<AcDbExtents> OutlineBox(const TDbInterfacesObj& object, const CoverParty& own) {
    if (own.shapeWrites == object.unrecordedChanges()) return own.box;
    PolyCurveWithExtents fresh;
    return PolyCurveOf(object, fresh).extents;
}

/// The change of world coordinates into the UCS's, worked out again only when the UCS's matrix changes, to the bit: a
/// pass selects around every object in one UCS, and the same matrix gives the same transform.
const AcGeMatrix3d& WcsToUcsOfThisUcs() {
    thread_local std::optional<std::pair<AcGeMatrix3d, AcGeMatrix3d>> last;
    const AcGeMatrix3d ucs = acedGetCurrentUCS();
    if (!last || !SameBits(ucs, last->first)) last.emplace(ucs, WcsToUcsTransform());
    return last->second;
}

/// Connectable objects only; made once, since every window asks for it.
const SelectionFilter& ConnectableFilter() {
    static const SelectionFilter filter{{100, TDbInterfacesObj::className()}};
    return filter;
}

AcDbObjectIdArray CrossingObjects(const TDbInterfacesObj& object, const CoverParty& own) {
    AcDbObjectIdArray ids;
    const std::optional<AcDbExtents> outlineBox = OutlineBox(object, own);
    if (!outlineBox) return ids;
    const AcDbExtents& box = *outlineBox;

    // All four corners, since in a turned UCS two of them span another window altogether.
    const AcGeVector3d margin(kSearchMargin, kSearchMargin, 0);
    const AcGePoint3d low = WithZ(box.minPoint(), 0) - margin;
    const AcGePoint3d high = WithZ(box.maxPoint(), 0) + margin;
    AcDbExtents window;
    const AcGeMatrix3d& toUcs = WcsToUcsOfThisUcs();
    for (const AcGePoint3d& corner : {low, {high.x, low.y, 0}, high, {low.x, high.y, 0}}) {
        window.addPoint(toUcs * corner);
    }
    acedSSGet(L"C", {window.minPoint(), window.maxPoint()}, ConnectableFilter(), ids);
    ids.remove(object.objectId());
    return ids;
}

/// Boxes that only touch do overlap.
bool OverlapInPlan(const AcDbEntity& first, const AcDbEntity& second) {
    AcDbExtents a;
    AcDbExtents b;
    if (first.getGeomExtents(a) != Acad::eOk || second.getGeomExtents(b) != Acad::eOk) return false;
    return ComeNear(PlanBox::Of(a), PlanBox::Of(b), kNegligibleLength);
}

AcDbObjectIdArray CoveringIds(const TDbInterfacesObj& object) {
    AcDbObjectIdArray ids;
    object.GetCoverEdgeIds(ids);
    return ids;
}

/// Replaces the cover edge that an open object has for `upper`. An object that stays uncovered is not written to.
void SetCoverEdge(TDbInterfacesObj& lower, AcDbObjectId upper, const TComplexCurve& pieces = {}) {
    if (pieces.isEmpty() && !CoveringIds(lower).contains(upper)) return;
    WriteAccess writable(lower);
    if (!writable) return;
    // Cover edges change what an object draws in plan, and never its extents.
    writable.KeepExtents();
    lower.RemoveCoverEdge(upper);
    if (!pieces.isEmpty()) lower.AddCoverEdge(upper, pieces);
    lower.recordGraphicsModified();
}

void SetCover(TDbInterfacesObj& lower, TDbInterfacesObj& upper, const TComplexCurve& pieces) {
    SetCoverEdge(lower, upper.objectId(), pieces);
    if (pieces.isEmpty()) return;
    WriteAccess writable{upper};
    // An object draws its own cover edges; the list of those that it covers plays no part in its drawing or ports.
    writable.KeepLooks();
    if (writable) upper.AddIdsCoverByMe(lower.objectId());
}

/// Whether the object can be written; finding out leaves it as it was.
bool IsWritable(TDbInterfacesObj& object) {
    WriteAccess writable{object};
    writable.KeepLooks();
    return static_cast<bool>(writable);
}

/// Lifts the object's cover from all that it has covered, and adds those still near it to the crossing objects.
void Uncover(const TDbInterfacesObj& object, AcDbObjectIdArray& crossing) {
    AcDbObjectIdArray covered;
    object.GetIdsCoverByMe(covered);
    for (const AcDbObjectId id : covered) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> lower{id}) {
            SetCoverEdge(*lower, object.objectId());
            if (!crossing.contains(id) && OverlapInPlan(*lower, object)) crossing.append(id);
        } else if (const TAcDbObjectPtr<AcDbEntity> other{id, AcDb::kForWrite}) {
            other->recordGraphicsModified();
        }
    }
}

void RelateToConnectable(TDbInterfacesObj& object, const CoverParty& own, TDbInterfacesObj& other) {
    const std::shared_ptr<const CoverParty> kept = PartyOf(other);
    const CoverParty& theirs = *kept;
    const bool withOutlines = other.GetSpecialtyDataReadOnly()->Get(keys::kSingleLine, 0) == 0;
    TComplexCurve made;
    SetCover(object, other, PiecesUnder(own, theirs, withOutlines, made));
    TComplexCurve madeToo;
    SetCover(other, object, PiecesUnder(theirs, own, withOutlines, madeToo));
}

void RelateToForeign(TDbInterfacesObj& object, const CoverParty& own, const AcDbEntity& other) {
    const AcDbCurve* pipe = IsWaterPipe(other) ? AcDbCurve::cast(&other) : nullptr;
    if (DrawingSetting(context::kPipeDuctBreak, 0) == 0) {
        SetCoverEdge(object, other.objectId());
    } else if (pipe) {
        CoveringShape band{{}, MakeCurveClipFaces(*pipe)};
        MakeCurveClipBoundary(*pipe, band.outline);
        SetCoverEdge(object, other.objectId(), own.PiecesUnder(band));
    }
}

}  // namespace

void TCoverReleationManager::ProcessRelations(const AcDbObjectIdArray& ids) {
    PartyCache cache;
    const struct InUse {
        PartyCache* outer;
        ~InUse() { passCache = outer; }
    } inUse{std::exchange(passCache, &cache)};
    // Only cover edges change while the pass runs, and an object's cover edges are its own, so what each object draws
    // for the crossing selections stays right until its own edges are written.
    const AcEdKeepCrossingDrawings drawings;
    // Nor do cover edges take part in an object's plan, which its drawing takes the covered pieces out of.
    const KeepShapes shapes;
    // An object drawn again after a write of its cover edges often has the covers of its last drawing first.
    const KeepCoverCuts cuts;
    ForEachWithProgress(ids, [](AcDbObjectId id) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id, AcDb::kForRead, true}) UpdateCoverRelation(*object);
    });
}

void TCoverReleationManager::UpdateCoverRelation(TDbInterfacesObj& object) {
    const std::shared_ptr<const CoverParty> kept = PartyOf(object);
    const CoverParty& own = *kept;
    AcDbObjectIdArray crossing = CrossingObjects(object, own);
    if (!IsWritable(object)) return;

    for (const AcDbObjectId upper : CoveringIds(object)) {
        if (!crossing.contains(upper)) SetCoverEdge(object, upper);
    }
    Uncover(object, crossing);
    if (object.isErased()) return;

    for (const AcDbObjectId id : crossing) {
        const TAcDbObjectPtr<AcDbEntity> other(id);
        if (TDbInterfacesObj* connectable = TDbInterfacesObj::cast(other.get())) {
            RelateToConnectable(object, own, *connectable);
        } else if (other) {
            RelateToForeign(object, own, *other);
        }
    }
}

bool IsWaterPipe(const AcDbObject& object) {
    return std::wstring_view(object.isA()->name()) == L"TDbPipe";
}
