#include "connection/cover_relation.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/database/open.h"
#include "cad/editor/selection.h"
#include "connection/covered_pieces.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "connection/progress.h"
#include "connection/write_access.h"
#include "core/clip_band.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

constexpr double kSearchMargin = 10.0;

/// An object's part in the relation: what it hides others with, what of it can be hidden, and the box around which it
/// looks for others.
struct CoverParty : CoveringShape {
    explicit CoverParty(const TDbInterfacesObj& object) {
        // Drawing can note values in the map that the outline is made of: a round mitred tee settles its collar. The
        // inner lines are drawn first, so that the outline, its box and its faces are those of the shape drawn.
        InnerLinesOf(object, innerLines);
        shapeWrites = object.unrecordedChanges();
        AcDbExtents extents;
        if (object.GetOutlineWithExtents(outline, extents)) box = extents;
        AcDbVoidPtrArray entities;
        object.MakePolyCurveFaces(entities);
        for (void* entity : entities) {
            const std::unique_ptr<AcDbEntity> owned(static_cast<AcDbEntity*>(entity));
            if (const AcDbFace* face = AcDbFace::cast(owned.get())) faces.push_back(CornersOf(*face));
        }
    }

    TComplexCurve PiecesUnder(const CoveringShape& above, bool withOutline) const {
        TComplexCurve pieces;
        if (withOutline) AppendCoveredPieces(outline, above, pieces);
        AppendCoveredPieces(innerLines, above, pieces);
        return pieces;
    }

    TComplexCurve innerLines;
    /// The extents of the object's outline as a polyline; none without one. Like the rest of the party it serves one
    /// pass only: the polyline follows the UCS and the "HideWidth" setting as well as the map, and neither changes
    /// while a pass runs.
    std::optional<AcDbExtents> box;
    /// The count of its parameter map's writes when the box was taken. A drawing of the object later in the pass that
    /// notes other values in its map may change its polyline, and its box is then taken again.
    std::uint32_t shapeWrites = 0;
};

/// The parties that one pass of many objects has made lately, and the pieces that it has found of one under another.
/// While a pass runs only cover edges change, and a party is made of its object's shape alone, so each stays right for
/// the whole pass, and so do the pieces, which are made of two parties. Neighbours come near one another in the pass,
/// so the last few are enough to make most parties once rather than once for each crossing, and to find the pieces
/// of a crossing once rather than once from each side.
class PartyCache {
public:
    std::shared_ptr<const CoverParty> Of(const TDbInterfacesObj& object) {
        const AcDbObjectId id = object.objectId();
        for (const auto& [keptId, party] : kept_) {
            if (keptId == id) return party;
        }
        if (kept_.size() == kKept) kept_.pop_front();
        return kept_.emplace_back(id, std::make_shared<const CoverParty>(object)).second;
    }

    struct Crossing {
        AcDbObjectId lower;
        AcDbObjectId upper;
        bool withOutline;
        auto operator<=>(const Crossing&) const = default;
    };

    /// Null when the pass has not found them lately.
    const TComplexCurve* PiecesOf(const Crossing& crossing) const {
        const auto found = pieces_.find(crossing);
        return found == pieces_.end() ? nullptr : &found->second;
    }

    /// Only for a crossing that `PiecesOf` does not know: a chain's assignment appends, so nothing is assigned here.
    const TComplexCurve& Keep(const Crossing& crossing, TComplexCurve&& pieces) {
        if (piecesOrder_.size() == kKeptPieces) {
            pieces_.erase(piecesOrder_.front());
            piecesOrder_.pop_front();
        }
        piecesOrder_.push_back(crossing);
        return pieces_.try_emplace(crossing, std::move(pieces)).first->second;
    }

private:
    static constexpr std::size_t kKept = 32;
    /// A pass keeps a few crossings of each object.
    static constexpr std::size_t kKeptPieces = 8 * kKept;
    std::deque<std::pair<AcDbObjectId, std::shared_ptr<const CoverParty>>> kept_;
    std::map<Crossing, TComplexCurve> pieces_;
    std::deque<Crossing> piecesOrder_;
};

/// The cache of the pass that runs, if any.
PartyCache* passCache = nullptr;

std::shared_ptr<const CoverParty> PartyOf(const TDbInterfacesObj& object) {
    if (passCache && !object.objectId().isNull()) return passCache->Of(object);
    return std::make_shared<const CoverParty>(object);
}

/// The pieces of the lower object's lines that lie under the upper one.
TComplexCurve PiecesUnder(const TDbInterfacesObj& lower, const CoverParty& lowerParty, const TDbInterfacesObj& upper,
                          const CoverParty& upperParty, bool withOutline) {
    const PartyCache::Crossing crossing{lower.objectId(), upper.objectId(), withOutline};
    if (!passCache || crossing.lower.isNull() || crossing.upper.isNull()) {
        return lowerParty.PiecesUnder(upperParty, withOutline);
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
    const AcGeMatrix3d toUcs = WcsToUcsTransform();
    for (const AcGePoint3d& corner : {low, {high.x, low.y, 0}, high, {low.x, high.y, 0}}) {
        window.addPoint(toUcs * corner);
    }
    acedSSGet(L"C", {window.minPoint(), window.maxPoint()}, {{100, TDbInterfacesObj::className()}}, ids);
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
    SetCover(object, other, PiecesUnder(object, own, other, theirs, withOutlines));
    SetCover(other, object, PiecesUnder(other, theirs, object, own, withOutlines));
}

void RelateToForeign(TDbInterfacesObj& object, const CoverParty& own, const AcDbEntity& other) {
    const AcDbCurve* pipe = IsWaterPipe(other) ? AcDbCurve::cast(&other) : nullptr;
    if (DrawingSetting(context::kPipeDuctBreak, 0) == 0) {
        SetCoverEdge(object, other.objectId());
    } else if (pipe) {
        CoveringShape band{{}, MakeCurveClipFaces(*pipe)};
        MakeCurveClipBoundary(*pipe, band.outline);
        SetCoverEdge(object, other.objectId(), own.PiecesUnder(band, true));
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
