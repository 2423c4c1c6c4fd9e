#include "hvac/duct/duct_section.h"

#include <algorithm>

#include "cad/geometry/circular_arc.h"
#include "core/settings.h"
#include "core/vectors.h"

namespace {

/// Fills hold lines only, so the arc of the old round mark becomes so many.
constexpr int kMarkArcLines = 10;

/// Where the duct's start shows on the cut, and how deep the duct lies behind it.
struct AxisOnCut {
    AcGePoint3d point;
    double depth;

    AxisOnCut(const DuctShape& duct, const QXGeSectionPlane& cut) {
        QXGeLine shown;
        AcGePoint3d pierced;
        if (SectionUtility::Projection_line2plane(cut, {duct.start, duct.end}, shown, pierced)) {
            shown = {pierced, pierced};
        }
        point = shown.start;
        depth = -std::min(shown.start.distanceTo(duct.start), shown.end.distanceTo(duct.end));
    }
};

DuctSection::Outline Projected(std::span<const AcGePoint3d> face, const QXGeSectionPlane& cut) {
    DuctSection::Outline outline;
    outline.depth = SectionUtility::Projection_poly2plane(cut, QXGePoly2D(face), outline.polygon);
    return outline;
}

DuctSection RectFromTheSide(const Mesh& walls, const QXGeSectionPlane& cut) {
    DuctSection section;
    for (const Quad& wall : walls.Cells()) {
        if (auto outline = Projected(wall, cut); outline.polygon.Length() > 0) section.outlines.push_back(outline);
    }
    return section;
}

DuctSection RoundFromTheSide(const DuctShape& duct, const QXGeSectionPlane& cut) {
    const AcGeVector3d toRim = (duct.IsRiser() ? LeftOf(duct.Chord(), cut.View()) : duct.normal) * (duct.width / 2);
    const QXGePoly2D silhouette = {duct.start + toRim, duct.end + toRim, duct.end - toRim, duct.start - toRim};
    return {{{silhouette, AxisOnCut(duct, cut).depth}}};
}

DuctSection RectEndOn(const DuctShape& duct, RiserMark mark, const QXGeSectionPlane& cut) {
    const DuctEnd farEnd = duct.Chord().isCodirectionalTo(cut.View()) ? kDuctEnd : kDuctStart;
    Quad corners = duct.SectionAt(duct.At(farEnd), LeftOf(-duct.Outward(farEnd), duct.normal));
    DuctSection section = {{{QXGePoly2D(corners), AxisOnCut(duct, cut).depth}}, TComplexCurve()};
    for (AcGePoint3d& corner : corners) corner = cut.Project(corner);
    AppendRiserMark(mark, corners, false, {}, *section.mark);
    return section;
}

void AppendRoundMark(const DuctShape& duct, RiserMark mark, const Quad& quarters, TComplexCurve& lines) {
    TComplexCurve elements;
    AppendRiserMark(mark, quarters, true, {}, elements);
    for (const TDb::TCurveElement& element : elements) {
        if (IsLine(element)) {
            lines.append(element);
            continue;
        }
        // In the sense of the duct's own axis, whichever way it is seen.
        const AcGeCircArc3d arc(element.start, element.second, element.end);
        const AcGePoint3d& from = arc.normal().dotProduct(duct.Chord()) > 0 ? element.start : element.end;
        AppendPath(Revolution{arc.center(), duct.Chord(), arc.sweep(), kMarkArcLines}.Stations(from), {}, lines);
    }
}

DuctSection RoundEndOn(const DuctShape& duct, RiserMark mark, const QXGeSectionPlane& cut) {
    const AxisOnCut axis(duct, cut);
    const int steps = StepCount(kTwoPi, GetMinDiffAng());
    const int count = steps + steps % 2;  // even, so that every point has its opposite
    const AcGeVector3d toFirst = cut.View().crossProduct(duct.normal).normal() * (duct.width / 2);
    std::vector<AcGePoint3d> rim = ClosedCircle(axis.point, toFirst, cut.View(), count);
    rim.pop_back();

    DuctSection section;
    if (count > 0) section.outlines.push_back({QXGePoly2D(rim), axis.depth});
    if (count >= 8) {
        const int first = count / 8;
        const int second = first + count / 4;
        const Quad quarters = {rim[second + count / 2], rim[first + count / 2], rim[second], rim[first]};
        // The old mark bows away from the first quarter point; the diagonals end there.
        const Quad turned = {quarters[0], quarters[3], quarters[2], quarters[1]};
        AppendRoundMark(duct, mark, mark == RiserMark::kOld ? turned : quarters, section.mark.emplace());
    }
    return section;
}

/// The inner and outer walls, the top and the bottom, also where nothing is seen of them. Any other section than a
/// rectangle is taken as the square around it.
DuctSection GetArcSection(DuctShape duct, const QXGeSectionPlane& cut) {
    if (!duct.IsRectangular()) duct.height = duct.width;
    const Revolution bend = duct.Bend(GetMinDiffAng());
    const auto [outerLow, innerLow, innerHigh, outerHigh] = duct.SectionAt(duct.start, duct.Radial(duct.start));

    const auto wall = [&](const AcGePoint3d& out, const AcGePoint3d& back, bool fromTheEnd) {
        std::vector<AcGePoint3d> face = bend.Stations(out);
        std::vector<AcGePoint3d> other = bend.Stations(back);
        std::ranges::reverse(fromTheEnd ? face : other);
        face.insert(face.end(), other.begin(), other.end());
        return Projected(face, cut);
    };
    return {{wall(innerLow, innerHigh, false), wall(outerHigh, outerLow, false), wall(innerHigh, outerHigh, true),
             wall(innerLow, outerLow, false)}};
}

}  // namespace

std::optional<DuctSection> CutDuct(const DuctShape& duct, const Mesh& walls, RiserMark mark,
                                   const QXGeSectionPlane& cut) {
    if (duct.IsBent()) return GetArcSection(duct, cut);
    // Unlike a plan, a section always has a mark.
    if (mark != RiserMark::kOld && mark != RiserMark::kSupply) mark = RiserMark::kExhaust;
    const bool endOn = duct.Chord().isParallelTo(cut.View());
    if (duct.IsRectangular()) return endOn ? RectEndOn(duct, mark, cut) : RectFromTheSide(walls, cut);
    if (duct.IsRound()) return endOn ? RoundEndOn(duct, mark, cut) : RoundFromTheSide(duct, cut);
    return std::nullopt;
}
