// How an elbow describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "core/commands.h"
#include "core/text.h"
#include "hvac/common/connected_moves.h"
#include "hvac/fitting/elbow/elbow.h"
#include "hvac/fitting/elbow/elbow_keys.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace elbow_keys;

namespace {

constexpr const wchar_t* kName = L"弯头";

/// Those for every section first, then those that suit the elbow's.
PaletteChoices StyleChoices(int section) {
    PaletteChoices choices;
    for (const bool forAny : {true, false}) {
        for (const ElbowStyle& style : ElbowStyles()) {
            // Each style passes in one of the two rounds at most, so none is listed twice. The
            // section code is tested before the cast; with a code other than 0 or 1 only the
            // styles for every section remain.
            const bool suits =
                style.sections == ElbowSections::kAny
                    ? forAny
                    : !forAny && (section == 0 || section == 1) && style.Offers(static_cast<SectionShape>(section));
            if (suits) choices.push_back({style.name, style.code});
        }
    }
    return choices;
}

}  // namespace

int THImpHvacElbow::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const ElbowParams params = Params();
    const int section = params.SectionCode();
    const bool round = section == 1;
    const bool segmented = params.StyleCode() == 3;
    PaletteRequest request(key, info, Owner());
    // The row callbacks hold the request by reference, so they may run only while this call lasts.
    const auto commit = [&] { request.Commit(); };
    const PaletteRows own = {
        request.KindRow(kName, TDb::kElbow),
        {keys::kSection, true, true, kRectangularOrRound, [&] { EditSection(request); }},
    };
    const PaletteRows sizes = {
        {kStyle, true, true, StyleChoices(section)},
        {kCurvature, true, true, {}, [&] { EditRadius(request); }},
        {kPieces, segmented, !params.singleLine && segmented},
        {kStartWidth, !round, true, {}, commit},
        {kEndWidth, !round, true, {}, commit},
        {keys::kHeight, !round, true},
        {kEndHeight, !round, true},
        {kDiameter, round, true, {}, [&] { request.StandFor(kStartWidth); }},
        {kEndDiameter,
         round,
         true,
         {},
         [&] {
             // An end diameter is optional. With a start width of 300 and no end width, the row
             // shows the start value, 300; a pending value still goes to the end width, so that
             // editing the end leaves the start as it is.
             if (request.IsPending() || Map().Find<double>(kEndWidth)) return request.StandFor(kEndWidth);
             request.StandFor(kStartWidth);
         }},
    };
    return request.Answer(own + FittingRows(request) + sizes + PortPointRows(request, *this));
}

void THImpHvacElbow::EditSection(PaletteRequest& request) {
    const auto section = request.Pending<int>();
    if (!section) return;
    const auto style = Params().Style();
    // A style made for particular sections may not exist for the new one, so it falls back to
    // style 1, as does a style that is out of range. Styles for every section are kept. The test
    // reads the style before the new section is stored.
    if (!style || style->sections != ElbowSections::kAny) Map().SetAt(kStyle, 1);
    Map().SetAt(keys::kSection, *section);
    request.Consume();
}

void THImpHvacElbow::EditRadius(PaletteRequest& request) {
    const auto curvature = request.Pending<double>();
    if (!curvature) return;
    Map().SetAt(kCurvature, *curvature);
    request.Consume();
    // The ports move to the new radius, and the ducts joined there come along.
    const JointsBeforeEdit joints(*this);
    // Works from the curvature in the map, so the new value has to be stored first, and the joints
    // have to be noted before the ports move. For a right-angle bend 400 wide, going from
    // curvature 1 to 1.5 moves each port from 450 to 650 from its corner. Where the legs give no
    // bend, the ports stay put but the curvature is kept.
    IsValid(nullptr);
    joints.MoveConnectedObjects();
    CloseAndRedraw();
}

void THImpHvacElbow::subList() const {
    const ElbowParams params = Params();
    ListHeading(kName, static_cast<SectionShape>(params.SectionCode()));
    // A round elbow keeps its diameter in the start width, so it has no separate width and height
    // to list.
    if (params.IsRound()) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t直径：%.2f", params.StartWidth(0.0));
    } else {
        ListMainSizes(Map());
    }
    ListEnds(Map());
}

CString THImpHvacElbow::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const ElbowParams params = Params();
    // Absent end sizes repeat the start ones, and absent start sizes become 0: an elbow with only
    // width 400 and height 200 reports these at both ends. Sizes are written without decimals.
    const XmlRows rows = {
        DrawStyleRow(value, L"绘制表现形式1:内外圆弧,2:消音,3…"),
        SectionTypeRow(value),
        // The normal stays as the elbow has it, whatever the transform.
        NormalRow(normal().normal()),
        {L"Start_point", L"起点位置", nullptr, value.Point(kStartPoint)},
        {L"Inflection_point", L"拐点位置", nullptr, value.Point(kBendPoint)},
        {L"Helper_point", L"辅助点位置", nullptr, value.Point(params.endCorner)},
        {L"End_point", L"终点位置", nullptr, value.Point(kEndPoint)},
        {L"Width_start", L"弯头起始端的宽度", nullptr, FormatDouble(params.StartWidth(0.0), 0)},
        {L"Width_end", L"弯头终止端的宽度", nullptr, FormatDouble(params.EndWidthOrStart(0.0), 0)},
        {L"Height_start", L"弯头起始端的高度", nullptr, FormatDouble(params.startHeight.value_or(0.0), 0)},
        {L"Height_end", L"弯头终止端的高度", nullptr, FormatDouble(params.EndHeightOrStart(0.0), 0)},
        ObjectIdRow(L"弯头ID", OwnerId()),
        {L"Segments", L"虾米弯节数", L"虾米弯节的个数", value.Int(kPieces)},
    };
    // Kept apart from the other rows so that the curvature follows the shared system, line width
    // and lining rows.
    const XmlRows tail = {
        {L"Curve", L"曲率半径", L"弯头圆弧的曲率", FormatDouble(params.curvature, 1)},
    };
    return WriteFittingXml(kName, rows + SystemRows(value) + LineWidthRows(value) + LiningRows(value) + tail);
}
