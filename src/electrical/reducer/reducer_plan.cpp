// The reducer in plan: its outline, seen from above or end-on, its centre line and boards, and its faces.
#include "core/vectors.h"
#include "electrical/common/outlines.h"
#include "electrical/common/partitions.h"
#include "electrical/reducer/reducer.h"
#include "electrical/reducer/reducer_shape.h"

using namespace tray;
using tray::reducer::ReducerKind;
using tray::reducer::ReducerShape;
using tray::reducer::SectionCorner;
using tray::reducer::Station;

namespace {

/// The edges that carry the outline's width and colour in an end-on view: the first three.
constexpr int kEndOnEdges = 3;

/// The named corners of an upright reducer seen end-on, where both sections stand on the start. Sizes of the start
/// are capitals: a, b are the end's floor corners on its − and + side, A, B the start's; a primed corner is raised.
struct EndOnCorners {
    AcGePoint3d a, b, A, B, a1, b1, A1, B1;
};

EndOnCorners EndOn(const ReducerShape& s) {
    const Station small{s.start, s.endWidth, s.endHeight};
    const Station large{s.start, s.startWidth, s.startHeight};
    return {s.At(small, SectionCorner::kBottomMinus), s.At(small, SectionCorner::kBottomPlus),
            s.At(large, SectionCorner::kBottomMinus), s.At(large, SectionCorner::kBottomPlus),
            s.At(small, SectionCorner::kTopMinus),    s.At(small, SectionCorner::kTopPlus),
            s.At(large, SectionCorner::kTopMinus),    s.At(large, SectionCorner::kTopPlus)};
}

/// An upright offset reducer end-on: the start's section, and the end's beside it from the start's − side; q6 is the
/// end's top on that side.
struct OffsetEndOnCorners {
    AcGePoint3d q0, q1, q2, q3, q4, q5, q6;
};

OffsetEndOnCorners OffsetEndOn(const ReducerShape& s) {
    OffsetEndOnCorners q;
    q.q1 = s.start - s.across * (s.startWidth / 2);
    q.q0 = q.q1 + s.up * s.startHeight;
    q.q2 = s.start + s.across * (s.startWidth / 2);
    q.q3 = q.q2 + s.up * s.startHeight;
    q.q5 = s.start + s.across * (s.endWidth - s.startWidth / 2);
    q.q4 = q.q5 + s.up * s.endHeight;
    // The end's top on the side it shares with the start, below or above the start's top.
    q.q6 = q.q1 + s.up * s.endHeight;
    return q;
}

void Line(const AcGePoint3d& from, const AcGePoint3d& to, TComplexCurve& chain) {
    chain.append(LineElement(from, to));
}

void AppendEndOn(const ReducerShape& s, TComplexCurve& outline) {
    if (s.IsOffset()) {
        const OffsetEndOnCorners q = OffsetEndOn(s);
        Line(q.q0, q.q1, outline);
        Line(q.q1, q.q2, outline);
        Line(q.q2, q.q3, outline);
        if (s.covered) {
            Line(q.q3, q.q0, outline);
            Line(q.q4, q.q6, outline);
        }
        Line(q.q3, q.q4, outline);
        Line(q.q4, q.q5, outline);
        // A taller end shows its side above the start's, up to its own top.
        if (s.endHeight > s.startHeight) Line(q.q0, q.q6, outline);
        return;
    }
    const EndOnCorners c = EndOn(s);
    if (s.kind == ReducerKind::kFlatBottom) {
        Line(c.a1, c.a, outline);
        Line(c.a, c.b, outline);
        Line(c.b, c.b1, outline);
        Line(c.a1, c.A1, outline);
        Line(c.A1, c.A, outline);
        Line(c.b1, c.B1, outline);
        Line(c.B1, c.B, outline);
        if (s.covered) {
            Line(c.a1, c.b1, outline);
            Line(c.A1, c.B1, outline);
        }
        return;
    }
    Line(c.A1, c.A, outline);
    Line(c.A, c.B, outline);
    Line(c.B, c.B1, outline);
    if (s.covered) {
        Line(c.A1, c.B1, outline);
        Line(c.a1, c.b1, outline);
    }
    Line(c.A1, c.a1, outline);
    Line(c.a1, c.a, outline);
    Line(c.B1, c.b1, outline);
    Line(c.b1, c.b, outline);
}

}  // namespace

int TEImpCabReducer::MakeOutline(TComplexCurve& outline) const {
    const auto shape = ReducerShape::Read(Map());
    if (!shape) return 0;
    if (shape->upright) {
        AppendEndOn(*shape, outline);
        return kEndOnEdges;
    }
    const std::vector<AcGePoint3d> ring = shape->FloorRing();
    AppendRing(ring, {}, outline);
    return static_cast<int>(ring.size());
}

Acad::ErrorStatus TEImpCabReducer::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick,
                                                     const AcGePoint3d& last, AcGePoint3dArray& points) const {
    if (mode != AcDb::kOsModeEnd) return TEImpTrayFitting::subGetOsnapPoints(mode, pick, last, points);
    TComplexCurve outline;
    MakeCurves(outline);
    for (int i = 0; i < outline.length(); ++i) points.append(outline[i].start);
    if (HasKeys(Map(), {keys::kStart, keys::kEnd})) {
        points.append(Map().Get(keys::kStart, AcGePoint3d()));
        points.append(Map().Get(keys::kEnd, AcGePoint3d()));
    }
    return Acad::eNotImplementedYet;
}

int TEImpCabReducer::GetCurvesInSide(TComplexCurve& innerLines) const {
    // What lies inside an outline is not drawn without one.
    if (!ReducerShape::Read(Map())) return 0;
    const AcGePoint3d start = Map().Get(keys::kStart, AcGePoint3d());
    const AcGePoint3d end = Map().Get(keys::kEnd, AcGePoint3d());
    if (HasCenterLine(Map()) && UnitVector(Map(), keys::kNormal).isParallelTo(AcGeVector3d::kZAxis)) {
        innerLines.append(LineElement(start, end, CenterLineStyle(Map())));
    }
    SetCenterLineWidth(Map(), innerLines);
    if (!ShowsPartitions(Map())) return 1;

    const auto boards = PairedPartitions(Map(), Map().Get(kWidth1, 0.0), Map().Get(kWidth2, 0.0));
    if (!boards) return 0;
    const AcGeVector3d across = UnitVector(Map(), kPartitionDirection);
    for (const Partition& board : *boards) {
        innerLines.append(
            LineElement(start + across * board.atStart, end + across * board.atEnd, PartitionLineStyle(Map())));
    }
    return 1;
}

int TEImpCabReducer::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const auto shape = ReducerShape::Read(Map());
    if (!shape) return 0;
    const ReducerShape& s = *shape;
    if (!s.upright) {
        // One face between each two stations.
        const std::vector<AcGePoint3d> ring = s.FloorRing();
        const std::size_t n = s.stations.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            faces.push_back({ring[i], ring[i + 1], ring[2 * n - 2 - i], ring[2 * n - 1 - i]});
        }
    } else if (s.IsOffset()) {
        const OffsetEndOnCorners q = OffsetEndOn(s);
        faces.push_back({q.q2, q.q3, q.q4, q.q5});
    } else {
        // The walls between the two sections on either side, whatever cover lines the outline shows. Each face runs
        // round its corners, so that none crosses itself.
        const EndOnCorners c = EndOn(s);
        if (s.kind == ReducerKind::kFlatBottom) {
            faces.push_back({c.a1, c.a, c.A, c.A1});
            faces.push_back({c.b, c.b1, c.B1, c.B});
        } else {
            faces.push_back({c.A1, c.A, c.a, c.a1});
            faces.push_back({c.B, c.B1, c.b1, c.b});
        }
    }
    return !faces.empty();
}
