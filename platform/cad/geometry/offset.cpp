// Every segment is offset by itself, and the gaps at outer corners are closed. The result is cut wherever it meets
// itself, the pieces that lie too near the original are dropped, and the rest are strung together again.
#include "cad/geometry/offset.h"

#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/intersection.h"

namespace {

using Segments = std::vector<GeSegment>;

constexpr int kNone = -1;

/// A stretch of one raw offset segment between two cuts.
struct Piece {
    GeSegment segment;
    std::size_t source = 0;
};

using Pieces = std::vector<Piece>;

AcGeVector3d StartDirection(const GeSegment& segment) {
    return segment.Derivative(segment.From()).normal();
}
AcGeVector3d EndDirection(const GeSegment& segment) {
    return segment.Derivative(segment.To()).normal();
}

/// How far the parameter has to run on from `from` to reach `to`; none when that lies behind.
std::optional<double> Ahead(const GeSegment& segment, double from, double to) {
    const double gap = segment.IsStraight() ? to - from : std::remainder(to - from, kTwoPi);
    const bool overlapsItself = !segment.IsStraight() && segment.Span() + gap >= kTwoPi;
    if (gap < 0 || overlapsItself) return std::nullopt;
    return gap;
}

/// Lengthens two neighbours until they meet, if they do. Of a circle's two crossings only the nearer is a mitre.
bool Mitre(GeSegment& before, GeSegment& after) {
    const Crossings crossings = Intersect(before.Extended(), after.Extended(), AcGeTol());
    if (crossings.empty()) return false;
    const auto gap = [&](const Crossing& crossing) {
        return before.PointAt(crossing.onFirst).distanceTo(before.End());
    };
    const Crossing& nearer = crossings[crossings.size() > 1 && gap(crossings[1]) < gap(crossings[0]) ? 1 : 0];
    const auto forward = Ahead(before, before.To(), nearer.onFirst);
    const auto backward = Ahead(after, nearer.onSecond, after.From());
    if (!forward || !backward) return false;
    before = before.Between(before.From(), before.To() + *forward);
    after = after.Between(after.From() - *backward, after.To());
    return true;
}

class Offsetter {
public:
    Offsetter(const SegmentChain& chain, double distance, const AcGeVector3d& normal)
        : closed_(chain.closed),
          distance_(std::abs(distance)),
          up_((distance < 0 ? -normal : normal).normal()),
          weld_(std::max(1e-6, distance_ * 1e-5)) {
        std::copy_if(chain.segments.begin(), chain.segments.end(), std::back_inserter(original_),
                     [&](const GeSegment& segment) { return segment.Length() > weld_; });
    }

    std::vector<SegmentChain> Run() const {
        if (original_.empty()) return {};
        if (distance_ <= weld_) return {{original_, closed_}};
        Pieces pieces = WithoutSlits(ClearPieces(RawOffset()));
        if (closed_) DropDeadEnds(pieces);
        return Stitch(pieces);
    }

private:
    bool Meet(const AcGePoint3d& a, const AcGePoint3d& b) const { return a.distanceTo(b) <= 4 * weld_; }

    /// Positive to the left, in [−π, π].
    double Turn(const GeSegment& before, const GeSegment& after) const {
        const AcGeVector3d in = EndDirection(before);
        const AcGeVector3d out = StartDirection(after);
        const double turn = std::atan2(in.crossProduct(out).dotProduct(up_), in.dotProduct(out));
        constexpr double kReversal = kPi - 1e-6;
        return turn < -kReversal ? kPi : turn;
    }

    /// The arc about the end of `segment` that starts on its offset.
    GeSegment RoundCorner(const GeSegment& segment, double sweep) const {
        const AcGeVector3d forward = EndDirection(segment) * distance_;
        return GeSegment::Arc(segment.End(), forward.crossProduct(up_), forward, 0, sweep);
    }

    Segments RawOffset() const {
        const std::size_t count = original_.size();
        std::vector<std::optional<GeSegment>> sides;
        std::vector<std::optional<GeSegment>> corners(count);
        for (const GeSegment& segment : original_) sides.push_back(segment.Offset(distance_, up_));
        for (std::size_t i = 0; i < (closed_ ? count : count - 1); ++i) {
            const std::size_t next = (i + 1) % count;
            const double turn = Turn(original_[i], original_[next]);
            if (turn * distance_ <= weld_) continue;
            if (!sides[i] || !sides[next] || !Mitre(*sides[i], *sides[next]))
                corners[i] = RoundCorner(original_[i], turn);
        }
        Segments raw;
        for (std::size_t i = 0; i < count; ++i) {
            if (sides[i]) raw.push_back(*sides[i]);
            if (corners[i]) raw.push_back(*corners[i]);
        }
        return raw;
    }

    /// The parameters at which the cutters cross `segment` or end on it, with its own two ends, ascending.
    std::vector<double> Cuts(const GeSegment& segment, const Segments& cutters) const {
        std::vector<double> cuts = {segment.From(), segment.To()};
        for (const GeSegment& cutter : cutters) {
            for (const Crossing& crossing : Intersect(segment, cutter, AcGeTol())) cuts.push_back(crossing.onFirst);
            for (const AcGePoint3d& end : {cutter.Start(), cutter.End()}) {
                if (const auto param = segment.ParamOf(end, weld_)) cuts.push_back(*param);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        return cuts;
    }

    bool IsClear(const AcGePoint3d& point) const {
        return std::all_of(original_.begin(), original_.end(), [&](const GeSegment& segment) {
            return segment.ClosestPoint(point).distanceTo(point) >= distance_ - weld_;
        });
    }

    Pieces ClearPieces(const Segments& raw) const {
        Segments cutters = raw;
        if (!closed_) {
            for (const AcGePoint3d& end : {original_.front().Start(), original_.back().End()}) {
                const AcGeVector3d u = up_.perpVector() * distance_;
                cutters.push_back(GeSegment::Arc(end, u, up_.crossProduct(u), 0, kTwoPi));
            }
        }
        Pieces pieces;
        for (std::size_t source = 0; source < raw.size(); ++source) {
            double from = raw[source].From();
            for (const double to : Cuts(raw[source], cutters)) {
                const GeSegment part = raw[source].Between(from, to);
                if (part.Length() <= 4 * weld_) continue;
                if (IsClear(part.Start()) && IsClear(part.Middle()) && IsClear(part.End())) {
                    pieces.push_back({part, source});
                }
                from = to;
            }
        }
        return pieces;
    }

    /// A gap of exactly twice the distance leaves two pieces that run back along each other and enclose nothing.
    Pieces WithoutSlits(const Pieces& pieces) const {
        Pieces kept;
        std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(kept), [&](const Piece& piece) {
            const GeSegment& a = piece.segment;
            return std::none_of(pieces.begin(), pieces.end(), [&](const Piece& other) {
                const GeSegment& b = other.segment;
                return &a != &b && Meet(a.Start(), b.End()) && Meet(a.End(), b.Start()) && Meet(a.Middle(), b.Middle());
            });
        });
        return kept;
    }

    /// The original lies to the left, so at a fork the sharpest turn to the right stays on the outside.
    int Successor(const Pieces& pieces, const Piece& piece) const {
        int best = kNone;
        for (int i = 0; i < std::ssize(pieces); ++i) {
            const GeSegment& candidate = pieces[i].segment;
            if (!Meet(piece.segment.End(), candidate.Start())) continue;
            if (best == kNone || Turn(piece.segment, candidate) < Turn(piece.segment, pieces[best].segment)) best = i;
        }
        return best;
    }

    bool HasPredecessor(const Pieces& pieces, const Piece& piece) const {
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const Piece& other) { return Meet(other.segment.End(), piece.segment.Start()); });
    }

    void DropDeadEnds(Pieces& pieces) const {
        for (std::size_t before = 0; before != pieces.size();) {
            before = pieces.size();
            for (std::size_t i = before; i-- > 0;) {
                if (Successor(pieces, pieces[i]) == kNone) pieces.erase(pieces.begin() + i);
            }
        }
    }

    /// Follows the successors from each piece not yet seen. A walk that comes back to itself has found a closed chain,
    /// one that stops an open chain, and one that runs into an earlier walk was only a spur.
    std::vector<SegmentChain> Stitch(const Pieces& pieces) const {
        std::vector<SegmentChain> chains;
        std::vector<bool> seen(pieces.size());
        for (int start = 0; start < std::ssize(pieces); ++start) {
            std::vector<int> walk;
            int at = start;
            for (; at != kNone && !seen[at]; at = Successor(pieces, pieces[at])) {
                seen[at] = true;
                walk.push_back(at);
            }
            if (const auto loop = std::find(walk.begin(), walk.end(), at); loop != walk.end()) {
                chains.push_back(Join(pieces, {loop, walk.end()}, true));
            } else if (at == kNone && !HasPredecessor(pieces, pieces[start])) {
                chains.push_back(Join(pieces, walk, false));
            }
        }
        return chains;
    }

    /// Undoes the cuts that turned out not to matter.
    static SegmentChain Join(const Pieces& pieces, const std::vector<int>& walk, bool closed) {
        SegmentChain chain{{}, closed};
        const Piece* last = nullptr;
        for (const int index : walk) {
            const Piece& piece = pieces[index];
            if (last && last->source == piece.source && last->segment.To() == piece.segment.From()) {
                chain.segments.back() = piece.segment.Between(chain.segments.back().From(), piece.segment.To());
            } else {
                chain.segments.push_back(piece.segment);
            }
            last = &piece;
        }
        return chain;
    }

    Segments original_;
    bool closed_;
    double distance_;
    /// The normal, turned over for a negative distance, so that the offset always lies to the right.
    AcGeVector3d up_;
    /// Anything shorter is no feature of the outline.
    double weld_;
};

}  // namespace

std::vector<SegmentChain> OffsetChain(const SegmentChain& chain, double distance, const AcGeVector3d& normal) {
    return Offsetter(chain, distance, normal).Run();
}
