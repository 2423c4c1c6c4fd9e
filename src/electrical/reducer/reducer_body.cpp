// The reducer in 3D: one mesh of sheet metal through its stations, or a ladder of rails and two rungs, and the closed
// hull that stands for either.
#include "core/shell.h"
#include "core/vectors.h"
#include "electrical/common/partitions.h"
#include "electrical/common/solids.h"
#include "electrical/reducer/reducer.h"
#include "electrical/reducer/reducer_shape.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::reducer::ReducerKind;
using tray::reducer::ReducerShape;
using tray::reducer::SectionCorner;
using tray::reducer::Station;

namespace {

/// A ladder rung is this wide along the run.
constexpr double kRungWidth = 50;

/// Boards stand on the floor from section to section, as high as the section at each end.
void DrawPartitions(const TDbXDataMap& map, const ReducerShape& s, QXGiExplodeDrawBase& stream) {
    // Leaves without drawing when boards are hidden or their two lists can't be paired; the body
    // itself is already drawn by then.
    if (!ShowsPartitions(map)) return;
    const auto boards = PairedPartitions(map, s.startWidth, s.endWidth);
    if (!boards) return;
    // Boards are set out along their own stored direction, not along the shape's `across`.
    const AcGeVector3d across = UnitVector(map, kPartitionDirection);
    const AcGeVector3d up = UnitVector(map, keys::kNormal);
    for (const Partition& board : *boards) {
        const AcGePoint3d atStart = s.start + across * board.atStart;
        const AcGePoint3d atEnd = s.end + across * board.atEnd;
        // Two rows of two: the floor edge, then the top edge. With heights of 100 at the start and
        // 50 at the end the board's top slopes down by 50 while its foot stays on the floor.
        stream.DrawMesh(2, 2, {atStart, atEnd, atStart + up * s.startHeight, atEnd + up * s.endHeight});
    }
}

/// Walls, floor and, with a cover, the cover plate, from the start's section to the end's.
void DrawSolid(const TDbXDataMap& map, const ReducerShape& s, QXGiExplodeDrawBase& stream) {
    // The offset kinds go round from their − side, the others from their + side.
    const std::array<SectionCorner, 4> rows = s.IsOffset()
                                                  ? std::array{SectionCorner::kTopMinus, SectionCorner::kBottomMinus,
                                                               SectionCorner::kBottomPlus, SectionCorner::kTopPlus}
                                                  : std::array{SectionCorner::kTopPlus, SectionCorner::kBottomPlus,
                                                               SectionCorner::kBottomMinus, SectionCorner::kTopMinus};
    // Filled row by row: one row for each section corner, one column for each station. DrawMesh is
    // given the same two counts, so the order here must match them.
    std::vector<AcGePoint3d> vertices;
    const auto addRow = [&](SectionCorner corner) {
        for (const Station& station : s.stations) vertices.push_back(s.At(station, corner));
    };
    for (const SectionCorner corner : rows) addRow(corner);
    // Repeating the first row closes the section, and that last strip is the cover plate. A
    // covered offset reducer has 5 rows of 4 stations, 20 vertices; an open plain one has 4 rows
    // of 2, 8 vertices.
    if (s.covered) addRow(rows[0]);
    stream.DrawMesh(s.covered ? 5 : 4, static_cast<int>(s.stations.size()), vertices);
    DrawPartitions(map, s, stream);
}

// Two rails, each one straight piece from section to section, and two rungs between their lower
// edges. The rails are thickened away from the middle, so the stored width stays clear between
// them.
void DrawPlainLadder(const ReducerShape& s, QXGiExplodeDrawBase& stream) {
    const Station& first = s.stations.front();
    const Station& last = s.stations.back();
    const auto at = [&](const Station& station, SectionCorner corner) { return s.At(station, corner); };
    DrawExtrudedQuad({at(first, SectionCorner::kTopPlus), at(last, SectionCorner::kTopPlus),
                      at(first, SectionCorner::kBottomPlus), at(last, SectionCorner::kBottomPlus)},
                     s.across * kRailWidth, stream);
    DrawExtrudedQuad({at(first, SectionCorner::kTopMinus), at(last, SectionCorner::kTopMinus),
                      at(first, SectionCorner::kBottomMinus), at(last, SectionCorner::kBottomMinus)},
                     -s.across * kRailWidth, stream);

    const AcGePoint3d plus = at(first, SectionCorner::kBottomPlus);
    const AcGePoint3d minus = at(first, SectionCorner::kBottomMinus);
    // The rung places are measured along the floor edge on the + side, and the same distances are
    // then used on the − side, each along its own edge. So the rungs follow the taper and end on
    // both edges.
    const double side = plus.distanceTo(at(last, SectionCorner::kBottomPlus));
    const AcGeVector3d plusWay = Direction(plus, at(last, SectionCorner::kBottomPlus));
    const AcGeVector3d minusWay = Direction(minus, at(last, SectionCorner::kBottomMinus));
    // One rung centred at a third of the way, the other starting at two thirds.
    const auto rung = [&](double far, double near) {
        DrawExtrudedQuad({plus + plusWay * far, plus + plusWay * near, minus + minusWay * far, minus + minusWay * near},
                         s.up * kRungThickness, stream);
    };
    // With a side of 900 the first rung covers 275 to 325 and the second 600 to 650.
    rung(side / 3 + kRungWidth / 2, side / 3 - kRungWidth / 2);
    rung(2 * side / 3 + kRungWidth, 2 * side / 3);
}

// The rails follow the bends: each side gets one piece for each part between two stations, six in
// all, thickened outwards along `out`. The station indices used for the rungs need the four
// stations that Read gives an offset kind.
void DrawOffsetLadder(const ReducerShape& s, QXGiExplodeDrawBase& stream) {
    for (const auto& [top, bottom, out] : {std::tuple{SectionCorner::kTopMinus, SectionCorner::kBottomMinus, -s.across},
                                           std::tuple{SectionCorner::kTopPlus, SectionCorner::kBottomPlus, s.across}}) {
        // Adding 1 to the index, rather than taking 1 from the unsigned size, keeps the test from
        // wrapping round on an empty list.
        for (std::size_t i = 0; i + 1 < s.stations.size(); ++i) {
            const Station& a = s.stations[i];
            const Station& b = s.stations[i + 1];
            DrawExtrudedQuad({s.At(a, top), s.At(b, top), s.At(a, bottom), s.At(b, bottom)}, out * kRailWidth, stream);
        }
    }
    // Both lie in the necks, against the transition.
    const Station& endNeck = s.stations[2];
    const Station& startNeck = s.stations[1];
    // From the end of the transition the rung reaches towards the end port, and the other one from
    // the start of the transition towards the start port. So neither enters the slanted part.
    DrawRung(s.At(endNeck, SectionCorner::kBottomMinus), s.At(endNeck, SectionCorner::kBottomPlus),
             s.along * kRungWidth, s.up, stream);
    DrawRung(s.At(startNeck, SectionCorner::kBottomMinus), s.At(startNeck, SectionCorner::kBottomPlus),
             -s.along * kRungWidth, s.up, stream);
}

// The faces that close the body on all sides, with a top whether or not there is a cover. The
// plain kind gives six quads, an offset kind fourteen: four sides of three parts each, and two
// ends.
std::vector<Quad> Hull(const ReducerShape& s) {
    const auto at = [&](const Station& station, SectionCorner corner) { return s.At(station, corner); };
    if (s.kind == ReducerKind::kPlain) {
        const Station& S = s.stations.front();
        const Station& E = s.stations.back();
        const SectionCorner tp = SectionCorner::kTopPlus, bp = SectionCorner::kBottomPlus,
                            bm = SectionCorner::kBottomMinus, tm = SectionCorner::kTopMinus;
        // In order: the start section, the + wall, the end section, the − wall, the floor and the
        // top.
        return {{at(S, bp), at(S, tp), at(S, tm), at(S, bm)}, {at(S, bp), at(S, tp), at(E, tp), at(E, bp)},
                {at(E, bp), at(E, tp), at(E, tm), at(E, bm)}, {at(S, bm), at(S, tm), at(E, tm), at(E, bm)},
                {at(S, bp), at(S, bm), at(E, bm), at(E, bp)}, {at(S, tp), at(S, tm), at(E, tm), at(E, tp)}};
    }
    // Each side in turn along the three parts, then the two ends.
    std::vector<Quad> faces;
    // Lays one quad on each part between two neighbouring stations, along the strip between two
    // section corners. The four calls below go once round the section, each starting at the corner
    // where the last one stopped, so the strips meet without a gap.
    const auto band = [&](SectionCorner first, SectionCorner second) {
        for (std::size_t i = 0; i + 1 < s.stations.size(); ++i) {
            const Station& a = s.stations[i];
            const Station& b = s.stations[i + 1];
            faces.push_back({at(a, first), at(b, first), at(b, second), at(a, second)});
        }
    };
    band(SectionCorner::kTopMinus, SectionCorner::kBottomMinus);
    band(SectionCorner::kBottomMinus, SectionCorner::kBottomPlus);
    band(SectionCorner::kBottomPlus, SectionCorner::kTopPlus);
    band(SectionCorner::kTopPlus, SectionCorner::kTopMinus);
    // Only the outer stations are capped; faces at the inner ones would cut the hull into
    // chambers.
    for (const Station& end : {s.stations.front(), s.stations.back()}) {
        faces.push_back({at(end, SectionCorner::kTopMinus), at(end, SectionCorner::kBottomMinus),
                         at(end, SectionCorner::kBottomPlus), at(end, SectionCorner::kTopPlus)});
    }
    return faces;
}

}  // namespace

// Returns eOk also when nothing is drawn, be it for another style, incomplete data or a kind
// without a ladder, so a caller can't tell these from a drawn body by the status.
Acad::ErrorStatus TEImpCabReducer::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const Style style = StyleOf(Map());
    if (!IsSolid(style) && style != Style::kLadder) return Acad::eOk;
    // The cover flag is required only for the solid body, which needs it to choose between four
    // and five mesh rows. A ladder is drawn without it.
    const auto shape = ReducerShape::Read(Map(), IsSolid(style));
    if (!shape) return Acad::eOk;
    // The flat-bottom kind has no ladder.
    if (style == Style::kLadder && shape->kind == ReducerKind::kFlatBottom) return Acad::eOk;
    stream.SetColor(Owner().colorIndex());
    if (IsSolid(style)) {
        DrawSolid(Map(), *shape, stream);
    } else if (shape->IsOffset()) {
        DrawOffsetLadder(*shape, stream);
    } else {
        DrawPlainLadder(*shape, stream);
    }
    return Acad::eOk;
}

// Returns 1 once the faces are appended, and 0 with the shell untouched when the data is
// incomplete or the kind has no hull. The style isn't looked at, so solid and ladder give the same
// hull.
int TEImpCabReducer::GetXBaseShell(TXShell& shell) const {
    const auto shape = ReducerShape::Read(Map());
    if (!shape || shape->kind == ReducerKind::kFlatBottom) return 0;
    for (const Quad& face : Hull(*shape)) shell.AppendFace(face);
    return 1;
}

std::vector<Quad> TEImpCabReducer::SectionFaces() const {
    return BodyFaces(*this);
}
