// The faces that cover a cross's plan outline, for the cover relation.
#include "electrical/common/corners.h"
#include "electrical/cross/cross.h"
#include "electrical/cross/cross_shape.h"

using namespace tray;

namespace {

/// The face between two elements, corner to corner: the first from start to end, then the second.
Quad Between(const TDb::TCurveElement& first, const TDb::TCurveElement& second) {
    return {first.start, first.end, second.start, second.end};
}

void MakeEdgeOnFaces(const TComplexCurve& outline, std::vector<Quad>& faces) {
    // The side of the tray, from end to end.
    if (outline.length() > 3) faces.push_back(Between(outline[1], outline[3]));
}

void MakePlanFaces(const TComplexCurve& outline, std::vector<Quad>& faces) {
    if (outline.length() == 12) {
        // The two arm strips that cross at the middle.
        faces.push_back(Between(outline[0], outline[6]));
        faces.push_back(Between(outline[3], outline[9]));
        return;
    }
    if (outline.length() < 15) return;
    // The minor strip, the main arms to either side and the chamfered pieces beside it.
    for (const auto& [first, second] : {std::pair{0, 8}, {11, 13}, {3, 5}, {14, 10}, {2, 6}}) {
        faces.push_back(Between(outline[first], outline[second]));
    }
}

void MakeRoundPlanFaces(const TComplexCurve& outline, const AcGePoint3d& mid, std::vector<Quad>& faces) {
    if (outline.length() < 16) return;
    const auto at = [&](int element) { return outline[element]; };
    // The four arms, ...
    faces.push_back({at(0).start, at(0).end, at(1).end, at(15).start});
    faces.push_back(Between(at(3), at(5)));
    faces.push_back(Between(at(7), at(9)));
    faces.push_back({at(10).end, at(11).end, at(13).start, at(13).end});
    // ... the roundings, fanned from the middle, ...
    for (const int arc : {2, 6, 10, 14}) MakeArcStripFaces(at(arc).start, at(arc).end, mid, faces);
    // ... and what lies between the arms' inner ends.
    faces.push_back(Triangle(at(15).start, at(1).end, mid));
    faces.push_back(Triangle(at(2).end, at(5).end, mid));
    faces.push_back(Triangle(at(6).end, at(9).end, mid));
    faces.push_back(Triangle(at(10).end, at(13).end, mid));
}

}  // namespace

int TEImpCabCross::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return AppendCoverFaces(ReadCover(), faces);
}

int TEImpCabCross::AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces) {
    const TDbXDataMap& map = *reading.map;
    if (!map.Get(keys::kNormal, AcGeVector3d()).isParallelTo(AcGeVector3d::kZAxis)) {
        MakeEdgeOnFaces(reading.outline, faces);
    } else if (IsRound(CornerOf(map))) {
        MakeRoundPlanFaces(reading.outline, map.Get(keys::kMid, AcGePoint3d()), faces);
    } else {
        MakePlanFaces(reading.outline, faces);
    }
    return !faces.empty();
}
