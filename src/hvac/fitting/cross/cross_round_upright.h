// How a round cross standing upright is seen from above, where its section shows rather than a band: a riser with
// its branches square, mitred or leaning, and a level main run with its branches square or slanting.
#pragma once

#include <optional>
#include <vector>

#include "core/quad.h"
#include "hvac/common/contour.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/cross/cross_shape.h"

namespace cross {

/// A round cross standing upright with its branches square to the main run, seen from above: the main run's band,
/// and the other pair of ports as the circle of their section where it stands out of the band.
struct RoundUpright {
    AcGePoint3d bandStart[2], bandEnd[2];  ///< the band's corners at the start and the far end: −n, +n
    AcGePoint3d centre;
    double radius = 0;
    AcGeVector3d along;                  ///< the band's direction in plan
    std::vector<AcGePoint3d> low, high;  ///< where the circle crosses the band's −n and +n sides
};

/// Nothing where the branches are not square to the main run, or the main run is neither level nor plumb.
std::optional<RoundUpright> RoundUprightOf(const CrossShape& cross, const TDbXDataMap& map);

/// The band, round the circle where it stands out of it; empty where there is no `RoundUpright`.
Contour RoundUprightContour(const CrossShape& cross, const TDbXDataMap& map);

/// A round mitred cross standing upright, seen from above at its start's level. With the main run level: the main
/// run's band with its collars, the seams to the first branch, and that branch's circle end-on (the second lies
/// behind it). Plumb: the outline round the branches' halves, their collars and the circle between their joins.
Contour MitredUprightContour(const CrossShape& cross, const TDbXDataMap& map);

/// What a round mitred cross standing upright draws, in both passes, all in the edge style.
void AppendMitredUprightCurves(const CrossShape& cross, const TDbXDataMap& map, const ElementStyle& edge,
                               TComplexCurve& chain);

/// The faces that cover a round mitred cross standing upright: from the side its two collars and the run between
/// them; as a riser each branch's outer half in a fan, a face from each collar to the circle's diameter, and each
/// collar.
std::vector<Quad> MitredUprightFaces(const CrossShape& cross, const TDbXDataMap& map);

/// What a leaning riser draws, in both passes: the start's circle, each branch's half, and the four sides from the
/// halves' ends to the circle.
void AppendLeaningRiserCurves(const CrossShape& cross, const ElementStyle& edge, TComplexCurve& chain);

/// A round cross standing upright with its main run level and its branches slanting, seen from above: the main run's
/// band, branch 1's port as its section seen from above, the same section where its axis meets the start's, and the
/// branch's sides between them.
/// The same with the main run plumb: the start's circle, each branch's outer half seen from above, and the branches'
/// sides running from those halves to the circle.
Contour SlantingRoundUprightContour(const CrossShape& cross, const TDbXDataMap& map);

/// A round normal or socket riser whose branches are not square to it.
bool IsLeaningRiser(const CrossShape& cross, const TDbXDataMap& map);

/// The faces of a round normal or socket cross standing upright.
std::vector<Quad> RoundUprightFaces(const CrossShape& cross, const TDbXDataMap& map);

}  // namespace cross
