/*
 * Draws the mark of a broken-off duct and handles its moves, palette and listing. Port, normal,
 * section and form are read from the map on each call, so an edit to the map shows in the next
 * drawing. MakeCurves turns the single port from ReadPorts into a frame measured in duct widths,
 * then lays one of three shapes in it: a straight stroke, a round S or a zig-zag.
 */
#include "hvac/fitting/break_symbol/break_symbol.h"

#include <cmath>

#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "hvac/common/line_styles.h"

using namespace fitting_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr const wchar_t* kName = L"断管符号";
constexpr Key kDuctDirection = L"I3";

/// For each zig-zag form, how far from the axis its two peaks lie, in widths of the duct.
constexpr double kPeakOffsets[] = {1.0 / 8, 1.0 / 16, 0};

/// Half the sweep of an arc of the round symbol: 53.13°.
constexpr double kHalfSweep = 0.9272934315845873;

/// The symbol's own coordinates, in widths of the duct.
struct SymbolFrame {
    AcGePoint3d center;
    AcGeVector3d along;
    AcGeVector3d across;
    double width;

    // Both factors are in duct widths: at width 400, At(0.5, 0.125) lies 200 across and 50 along
    // from the centre.
    AcGePoint3d At(double acrossBy, double alongBy = 0) const {
        return center + (across * acrossBy + along * alongBy) * width;
    }
};

void AppendZigZag(const SymbolFrame& frame, int form, double skirt, const ElementStyle& style, TComplexCurve& chain) {
    // The form comes unchecked from the map and indexes the table, so a number outside it draws
    // nothing.
    if (form < 0 || form >= std::ssize(kPeakOffsets)) return;
    // Sizes near the largest double reach beyond any number once the overshoot is added: no zig-zag then.
    if (!std::isfinite(frame.width + 2 * skirt)) return;
    const double peak = kPeakOffsets[form];
    constexpr double kJog = 1.0 / 8;
    // The skirt is a length, not a share of the width, so it is added to the end points outside
    // At.
    const AcGeVector3d overshoot = frame.across * skirt;
    // At width 800 and form 0 the line turns at 100 across, runs 100 back along the axis, slants
    // to the opposite peak and returns. With form 2 both peaks lie on the axis, so the middle
    // stroke runs along it.
    AppendPath({frame.At(-0.5) - overshoot, frame.At(-kJog), frame.At(-peak, -kJog), frame.At(peak, kJog),
                frame.At(kJog), frame.At(0.5) + overshoot},
               style, chain);
}

/// Two arcs make the S, and a third closes its second half to a lens.
void AppendRoundBreak(const SymbolFrame& frame, const ElementStyle& style, TComplexCurve& chain) {
    // An arc's rise is half its chord times the tangent of half this angle: 0.25 × 0.5 = 0.125
    // widths.
    const double rise = std::tan(kHalfSweep / 2) / 4;
    // Neighbouring arcs share a point, so seven points give three arcs.
    const std::array points = {frame.At(-0.5), frame.At(-0.25, -rise), frame.center, frame.At(0.25, rise),
                               frame.At(0.5),  frame.At(0.25, -rise),  frame.center};
    AppendArcs(points, style, chain);
}

}  // namespace

const FittingLayout& THImpHvacBroSymbol::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kBreakSymbol,
        L"VYX_HBROSYMBOL",
        {kStartPoint},
        {{kStartPoint}, {kDuctDirection}, {kSkirt, keys::kWidth, keys::kHeight}, {keys::kNormal}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

DuctPorts THImpHvacBroSymbol::ReadPorts() const {
    return {StoredPort(kStartPoint, Map().Get(kDuctDirection, AcGeVector3d()), keys::kWidth, keys::kHeight)};
}

int THImpHvacBroSymbol::MakeCurves(TComplexCurve& outline) const {
    const DuctPort port = ReadPorts().front();
    const AcGeVector3d along = port.out.normal();
    const SymbolFrame frame{port.at, along, LeftOf(along, Map().Get(keys::kNormal, AcGeVector3d())), port.width};
    const ElementStyle style{.width = GetEdgeLineWidth(Map())};
    const auto section = Map().Find<SectionShape>(keys::kSection);
    // A missing section also ends here. The result then tells only whether the outline already
    // held curves.
    if (section != SectionShape::kRectangular && section != SectionShape::kRound) return !outline.isEmpty();

    // Tested before the section, so both sections get the same stroke, without skirt.
    if (IsSingleLine(Map())) {
        outline.append(LineElement(frame.At(-0.5), frame.At(0.5), style));
    } else if (IsRound()) {
        AppendRoundBreak(frame, style, outline);
    } else {
        AppendZigZag(frame, Map().Get(kStyle, 0), ScaledSkirt(), style, outline);
    }
    return !outline.isEmpty();
}

int THImpHvacBroSymbol::GetCurvesInSide(TComplexCurve& innerLines) const {
    // In double-line display innerLines stays untouched.
    return IsSingleLine(Map()) ? MakeCurves(innerLines) : 0;
}

Status THImpHvacBroSymbol::subTransformBy(const AcGeMatrix3d& transform) {
    // The map changes before the announcement goes out.
    TransformShape(Layout().shape, transform, Map());
    AnnounceTransform(*this, ToolKitMessage(OwnerId(), transform));
    return Acad::eOk;
}

Status THImpHvacBroSymbol::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Only grip 0, the port's point, moves the symbol; other indices are ignored and still return
    // eOk.
    if (indices.contains(0)) HandOverGrip(ReadPorts().front().at, TDb::kMoveGrip, offset);
    return Acad::eOk;
}

int THImpHvacBroSymbol::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    return request.Answer(BasicRows(request, kName));
}

void THImpHvacBroSymbol::subList() const {
    ListBasics(kName);
    ListPoint(L"自 点", ReadPorts().front().at);
}
