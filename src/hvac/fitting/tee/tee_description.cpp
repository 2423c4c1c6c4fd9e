// How a tee describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "core/text.h"
#include "hvac/common/junction.h"
#include "hvac/fitting/tee/tee.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace tee_keys;

namespace {

constexpr const wchar_t* kName = L"三通";

// Each choice pairs the name shown with the number stored under `kStyle`. The order here is the
// display order, not the numeric one: the second entry stores 4. The bare style numbers tested
// further down are these same values, so a changed number must change there too.
constexpr PaletteChoice kRectangularStyles[] = {{L"普通", 1}, {L"承插", 4}, {L"承插(插管式)", 8},
                                                {L"斜接", 2}, {L"Y型", 5},  {L"V型", 6},
                                                {L"T型", 7},  {L"圆角", 3}, {L"圆角(插管式)", 9}};
// Numbers mean the same as for rectangular tees, but 3, 7, 8 and 9 have no round entry.
constexpr PaletteChoice kRoundStyles[] = {{L"普通", 1}, {L"承插", 4}, {L"斜接", 2}, {L"Y型", 5}, {L"V型", 6}};

constexpr const wchar_t* kRefusedStyle = L"不允许直接修改为该样式,请双击管件修改\n";

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Builds the whole row table afresh on each call from the tee's present shape, then lets
// `request.Answer` work on it. The edits sit in the rows' handlers, which capture `request` by
// reference, so the rows must not outlive this call.
int THImpHvacTee::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const TeeShape tee = Shape();
    const int style = tee.style;
    const bool round = tee.IsRound();
    // A round tee in style 1 or 5 keeps the second flag of its section and style rows set; one in
    // style 2, 4 or 6 has both cleared.
    const bool roundKept = round && IsOneOf(style, {1, 5});
    PaletteRequest request(key, info, Owner());
    const auto commit = [&] { request.Commit(); };
    // Stays empty for a tee that is neither rectangular nor round.
    PaletteChoices styles;
    if (tee.IsRectangular()) styles = kRectangularStyles;
    if (round) styles = kRoundStyles;

    PaletteRows rows = {
        request.KindRow(kName, TDb::kTee),
        {keys::kSection, true, !tee.IsRectangularV() && (!round || roundKept), kRectangularOrRound,
         [&] { EditSection(request); }},
        {kStyle, true, (tee.IsRectangular() && style != 6) || roundKept, styles, [&] { EditStyle(request); }},
        {kCurvature,
         (tee.IsRectangular() && !IsOneOf(style, {1, 2, 4, 6, 8})) || (round && style == 5),
         true,
         {},
         [&] {
             const auto curvature = request.Pending<double>();
             if (!curvature) return;
             Map().SetAt(kCurvature, *curvature);
             request.Consume();
             Refit(false);
         }},
        {kStartWidth, !round, !round, {}, commit},
        {kEndWidth, !round, !round, {}, commit},
        {kBranchWidth, !round, !round, {}, commit},
        {keys::kHeight, !round, !round},
        // Only a socket's branch has a height of its own; for the others the palette's flags stay as they are.
        IsOneOf(style, {4, 8, 9}) || !info ? PaletteRow{kBranchHeight, !round, !round}
                                           : PaletteRow{kBranchHeight, info->firstFlag != 0, info->secondFlag != 0},
        {kStartDiameter, round, round, {}, [&] { request.StandFor(kStartWidth); }},
        {kEndDiameter, round, round, {}, [&] { request.StandFor(kEndWidth); }},
        {kBranchDiameter, round, round, {}, [&] { request.StandFor(kBranchWidth); }},
    };
    // Only the inserted styles show the end's own height. Without one it is the main run's.
    if (IsOneOf(style, {8, 9})) {
        rows.push_back({kEndHeight, !round, !round, {}, [&] {
                            if (request.IsPending()) return request.Commit();
                            request.Offer(TXData(Map().Get(kEndHeight, Map().Get(keys::kHeight, 0.0))));
                        }});
    }
    return request.Answer(rows + FittingRows(request) + PortPointRows(request, *this));
}

void THImpHvacTee::EditStyle(PaletteRequest& request) {
    const auto style = request.Pending<int>();
    if (!style) return;
    const TeeShape tee = Shape();
    // Being listed does not make a style selectable here: a round tee offers 4 in its choices, yet
    // going from 1 to 4 is refused, while 1 to 5 passes. A rectangular tee refuses only 6.
    const bool refused = (tee.IsRectangular() && *style == 6) || (tee.IsRound() && !IsOneOf(*style, {1, 5}));
    if (refused) {
        acutPrintf(L"%s", kRefusedStyle);
        // Nothing has been stored yet, so `tee.style` is still the current style, and that is what
        // the palette gets back.
        request.Offer(TXData(tee.style));
        request.Consume();
        return;
    }
    // These three styles have no curvature row to set, so a value left from a curved style is put
    // back to 1.0 before the refit.
    if (tee.IsRectangular() && IsOneOf(*style, {2, 4, 8})) Map().SetAt(kCurvature, 1.0);
    // Must precede `Refit`, which reads the style back from the map to choose the flanges.
    Map().SetAt(kStyle, *style);
    request.Consume();
    Refit(true);
}

void THImpHvacTee::EditSection(PaletteRequest& request) {
    const auto section = request.Pending<int>();
    if (!section) return;
    // Styles 1 and 5 are the ones that stay editable on a round tee. A rectangular 9 therefore
    // becomes 1 when its section changes, while a 5 stays 5. The reset applies in both directions.
    if (Map().Get(kStyle, 1) != 5) Map().SetAt(kStyle, 1);
    Map().SetAt(keys::kSection, *section);
    request.Consume();
    Refit(false);
}

void THImpHvacTee::Refit(bool styleChanged) {
    // Must be recorded before `IsValid`, which may correct the ports; afterwards the old joints
    // could no longer be read from the tee.
    const JointsBeforeEdit joints(*this);
    // Without a style change the tee's own map is also passed as the one to receive the corrected
    // ports.
    IsValid(styleChanged ? nullptr : &Map());
    // A tee with no object id is still validated, but no neighbours, flanges or redraw follow.
    if (OwnerId().isNull()) return;
    joints.MoveConnectedObjects();
    constexpr int kMainPorts[] = {kStartPort, kEndPort};
    // The flag is true when the new style is an inserted one: 1 to 8 passes true, 8 to 1 passes
    // false.
    if (styleChanged) RefitMainRunFlanges(*this, IsOneOf(Map().Get(kStyle, 1), {8, 9}), kBranchPort, kMainPorts);
    CloseAndRedraw();
}

void THImpHvacTee::subList() const {
    const TDbXDataMap& map = Map();
    // A true result selects the round listing, where the branch's diameter is read from
    // `kBranchWidth`: diameters have no storage of their own.
    if (ListMainRun(kName, map)) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t支管直径：%.2f", map.Get(kBranchWidth, 0.0));
    } else {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t支管宽度：%.2f  支管厚度：%.2f", map.Get(kBranchWidth, 0.0),
                   map.Get(kBranchHeight, 0.0));
        // Depends on the key being present, not on the style, so a tee without its own end height
        // lists none.
        if (map.Has(kEndHeight)) acutPrintf(L"\n\t\t\t\t\t\t\t\t末端厚度：%.2f", map.Get(kEndHeight, 0.0));
    }
    ListEnds(map);
    ListPoint(L"支 管", map.Get(kBranchPoint, AcGePoint3d()));
}

CString THImpHvacTee::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    XmlRows rows = {
        DrawStyleRow(value, L"绘制表现形式1:普通,2:斜接,3…"),
        SectionTypeRow(value),
        NormalRow(normal()),
    };
    rows = rows + MainRunRows(value) +
           XmlRows{
               {L"Branch_point", L"支管位置", nullptr, value.Point(kBranchPoint)},
               {L"Branch_direction", L"支管方向", nullptr, value.Stored(kBranchDirection)},
               {L"Width_Start", L"起始端宽度", nullptr, value.Real(kStartWidth, 0)},
               {L"Width_End", L"终止端宽度", nullptr, value.Real(kEndWidth, 0)},
               {L"Width_Branch", L"分支端宽度", nullptr, value.Real(kBranchWidth, 0)},
               {L"Height_Start", L"起始端高度", nullptr, value.Real(keys::kHeight, 0)},
               {L"Height_End", L"终止端高度", nullptr, value.Real(kEndHeight, 0)},
               {L"Height_Branch", L"分支端高度", nullptr, value.Real(kBranchHeight, 0)},
           } +
           SeamRows(value) + XmlRows{ObjectIdRow(L"三通ID", OwnerId())};
    const XmlRows system = SystemRows(value);
    const XmlRows lining = LiningRows(value);
    // The order of this sum is the order of the rows, with the valve row between the system and
    // lining groups.
    rows = rows + system + XmlRows{{L"HasValve", L"调节阀", L"是否有调节阀: 1/是, 0/不是", value.Int(kDamper)}} +
           lining + LineWidthRows(value);
    return WriteFittingXml(kName, rows);
}
