#include "core/cover_cuts.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/geometry/tolerance.h"
#include "core/outline_edge.h"

namespace {

/// A cover as it was taken out: its pieces, whether it left a gap, and whether its first cut took from the outline.
struct KeptCover {
    TComplexCurve pieces;
    bool leavesGap = false;
    bool tookFromOutline = false;
};

/// What one object's cuts were made of, and what they gave.
struct KeptCuts {
    AcDbObjectId id;
    double equalPoint = 0;
    double equalVector = 0;
    double gap = 0;
    TComplexCurve outline;
    TComplexCurve innerLines;
    std::vector<KeptCover> covers;
    /// After each cover's first cut.
    TComplexCurve firstCutOutline;
    TComplexCurve firstCutInnerLines;
    /// After the second cuts as well.
    TComplexCurve cutOutline;

    /// Whether cuts of the chains by the covers begin with these, to the bit.
    bool StartWith(const TComplexCurve& givenOutline, const TComplexCurve& givenInnerLines,
                   std::span<const CoverCut> given, double givenGap) const {
        if (!SameBits(equalPoint, AcGeContext::gTol.equalPoint()) ||
            !SameBits(equalVector, AcGeContext::gTol.equalVector()) || !SameBits(gap, givenGap) ||
            given.size() < covers.size() || !SameBits(outline, givenOutline) ||
            !SameBits(innerLines, givenInnerLines)) {
            return false;
        }
        return std::equal(covers.begin(), covers.end(), given.begin(), [](const KeptCover& kept, const CoverCut& cut) {
            return kept.leavesGap == cut.leavesGap && SameBits(kept.pieces, cut.edge->Curve());
        });
    }
};

/// Replaces `chain` with a copy of `with`, which assigning would append to.
void Replace(TComplexCurve& chain, const TComplexCurve& with) {
    TComplexCurve(with).swap(chain);
}

/// The cuts of the objects drawn lately; the least lately drawn goes first.
class KeptCoverCuts {
public:
    /// Null when none is kept for the object.
    KeptCuts* Find(AcDbObjectId id) {
        const auto found = byId_.find(id);
        if (found == byId_.end()) return nullptr;
        kept_.splice(kept_.end(), kept_, found->second);
        return &*found->second;
    }

    /// Whether the object's covers are cut for the first time. Most objects of a drawing are cut once in a pass, or
    /// with other covers each time, and keeping their cuts costs more than it spares; one cut again is cut again
    /// more often.
    bool CutsFirst(AcDbObjectId id) { return cut_.insert(id).second; }

    KeptCuts& Make(AcDbObjectId id) {
        LetGo(id);
        while (kept_.size() >= kKept) {
            byId_.erase(kept_.front().id);
            kept_.pop_front();
        }
        // Entered in both or in neither: the entry is made apart, and moved into the list, which cannot fail, only
        // once the table has it.
        std::list<KeptCuts> made(1);
        made.front().id = id;
        byId_.emplace(id, made.begin());
        kept_.splice(kept_.end(), made);
        return kept_.back();
    }

    /// Forgets what is kept for the object, if anything.
    void LetGo(AcDbObjectId id) {
        if (const auto found = byId_.find(id); found != byId_.end()) {
            kept_.erase(found->second);
            byId_.erase(found);
        }
    }

private:
    /// A pass comes back to an object while it goes over its neighbours: enough for the neighbours of a few hundred.
    static constexpr std::size_t kKept = 1024;

    std::list<KeptCuts> kept_;
    std::unordered_map<AcDbObjectId, std::list<KeptCuts>::iterator> byId_;
    std::unordered_set<AcDbObjectId> cut_;
};

std::unique_ptr<KeptCoverCuts> g_cuts;

/// The first cuts of the covers from `from` on, which the chains have been through up to there.
void CutFirst(std::span<CoverCut> covers, std::size_t from, double gap, TComplexCurve& outline,
              TComplexCurve& innerLines, EdgeClipRoom& room) {
    for (std::size_t i = from; i < covers.size(); ++i) {
        const TDbExtentsEdge& edge = *covers[i].edge;
        // Only a gap needs an edge of its own: without one the opening is the edge.
        std::optional<TDbExtentsEdge> lengthened;
        if (covers[i].leavesGap) lengthened.emplace(edge).ExtendStartAndEnd(gap);
        const TDbExtentsEdge& opening = lengthened ? *lengthened : edge;
        covers[i].tookFromOutline = ClipCurveByEdges(outline, opening, room) != 0;
        ClipCurveByEdges(innerLines, opening, room);
    }
}

void CutSecond(std::span<const CoverCut> covers, TComplexCurve& outline, EdgeClipRoom& room) {
    for (const CoverCut& cover : covers) ClipCurveByEdges(outline, *cover.edge, room);
}

}  // namespace

KeepCoverCuts::KeepCoverCuts() : isOutermost_(!g_cuts) {
    if (isOutermost_) g_cuts = std::make_unique<KeptCoverCuts>();
}

KeepCoverCuts::~KeepCoverCuts() {
    if (isOutermost_) g_cuts.reset();
}

void CutCovers(AcDbObjectId object, std::span<CoverCut> covers, double gap, TComplexCurve& outline,
               TComplexCurve& innerLines) {
    // The cuts of one plan share their room.
    EdgeClipRoom room;
    // Without covers there is nothing to cut, nor to keep.
    if (!g_cuts || object.isNull() || covers.empty() || g_cuts->CutsFirst(object)) {
        CutFirst(covers, 0, gap, outline, innerLines, room);
        CutSecond(covers, outline, room);
        return;
    }
    KeptCuts* kept = g_cuts->Find(object);
    const bool goesOn = kept && kept->StartWith(outline, innerLines, covers, gap);
    if (goesOn) {
        for (std::size_t i = 0; i < kept->covers.size(); ++i)
            covers[i].tookFromOutline = kept->covers[i].tookFromOutline;
        if (kept->covers.size() == covers.size()) {
            Replace(outline, kept->cutOutline);
            Replace(innerLines, kept->firstCutInnerLines);
            return;
        }
        Replace(outline, kept->firstCutOutline);
        Replace(innerLines, kept->firstCutInnerLines);
    }
    // Made or grown where they are kept, and let go if the cuts throw, so that none is left half made. Cutting throws
    // only where room for a curve cannot be had (std::bad_alloc).
    try {
        if (!goesOn) {
            kept = &g_cuts->Make(object);
            kept->equalPoint = AcGeContext::gTol.equalPoint();
            kept->equalVector = AcGeContext::gTol.equalVector();
            kept->gap = gap;
            Replace(kept->outline, outline);
            Replace(kept->innerLines, innerLines);
        }
        const std::size_t from = kept->covers.size();
        CutFirst(covers, from, gap, outline, innerLines, room);
        for (std::size_t i = from; i < covers.size(); ++i) {
            kept->covers.push_back({covers[i].edge->Curve(), covers[i].leavesGap, covers[i].tookFromOutline});
        }
        Replace(kept->firstCutOutline, outline);
        Replace(kept->firstCutInnerLines, innerLines);
        CutSecond(covers, outline, room);
        Replace(kept->cutOutline, outline);
    } catch (...) {
        g_cuts->LetGo(object);
        throw;
    }
}
