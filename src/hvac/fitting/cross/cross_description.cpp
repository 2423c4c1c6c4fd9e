// How a cross describes itself: to the property palette, to the LIST command and as XML.
#include <algorithm>

#include "cad/editor/transcript.h"
#include "core/text.h"
#include "core/vectors.h"
#include "hvac/common/junction.h"
#include "hvac/fitting/cross/cross.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace cross_keys;

namespace {

// The palette's kind row, the LIST output and the XML all take this one string, so a change here
// shows in all three.
constexpr const wchar_t* kName = L"四通";

// The numbers are the style codes kept under kStyle, the same ones IsValid branches on, so they
// must not be renumbered. 3, the mitred cross, appears only in the round list.
constexpr PaletteChoice kRectangularStyles[] = {{L"普通", 1},         {L"承插", 2}, {L"承插(插管式)", 7}, {L"圆角", 4},
                                                {L"圆角(插管式)", 8}, {L"直角", 5}, {L"交叉", 6}};
constexpr PaletteChoice kRoundStyles[] = {{L"普通", 1}, {L"承插", 2}, {L"斜接", 3}};

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// The shape is read once, before any row's handler runs, so the flags and choices below describe
// the cross as it stood before the edit.
int THImpHvacCross::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const CrossShape cross = Shape();
    const int style = cross.style;
    const bool round = cross.IsRound();
    PaletteRequest request(key, info, Owner());
    const auto commit = [&] { request.Commit(); };
    // Stays empty for a section that is neither rectangular nor round, so such a cross has no
    // styles to choose from.
    PaletteChoices styles;
    if (cross.IsRectangular()) styles = kRectangularStyles;
    if (round) styles = kRoundStyles;

    // A round cross keeps its diameters under the width keys. Its four diameter rows therefore
    // stand for those keys instead of storing values of their own.
    PaletteRows rows = {
        request.KindRow(kName, TDb::kCross),
        {keys::kSection, true, !(round && style != 1), kRectangularOrRound,
         [&] {
             const auto section = request.Pending<int>();
             if (!section) return;
             // The two sections have different style lists, and 1 is in both. Without the reset, a
             // rectangular cross of style 7 turned round would keep a style its new list lacks.
             Map().SetAt(kStyle, 1);
             Map().SetAt(keys::kSection, *section);
             request.Consume();
             Refit(false);
         }},
        {kStyle, true, !round, styles, [&] { EditStyle(request); }},
        {kCurvature,
         cross.IsRectangular() && IsOneOf(style, {4, 8}),
         true,
         {},
         [&] {
             const auto curvature = request.Pending<double>();
             if (!curvature) return;
             // Stored before the refit, because the rounded styles place their ports by it.
             // Between ports at a right angle, a curvature of 1.0 and a narrower width of 400 put
             // a port 2 * 0.5 * 400 = 400 plus the collar beyond its corner.
             Map().SetAt(kCurvature, *curvature);
             request.Consume();
             Refit(false);
         }},
        {kStartWidth, !round, true, {}, commit},
        {kEndWidth, !round, true, {}, commit},
        {kBranch1Width, !round, true, {}, commit},
        {kBranch2Width, !round, true, {}, commit},
        {keys::kHeight, !round, true},
        {kBranch1Height, cross.IsRectangular() && IsOneOf(style, {2, 7, 8}), true},
        {kBranch2Height, cross.IsRectangular() && IsOneOf(style, {2, 7, 8}), true},
        {kStartDiameter, round, true, {}, [&] { request.StandFor(kStartWidth); }},
        {kEndDiameter, round, true, {}, [&] { request.StandFor(kEndWidth); }},
        {kBranch1Diameter, round, true, {}, [&] { request.StandFor(kBranch1Width); }},
        {kBranch2Diameter, round, true, {}, [&] { request.StandFor(kBranch2Width); }},
    };
    // Only the inserted styles show the end's own height. Without one it is the main run's.
    if (IsOneOf(style, {7, 8})) {
        rows.push_back({kEndHeight, !round, true, {}, [&] {
                            if (const auto height = request.Pending<double>()) {
                                Map().SetAt(kEndHeight, *height);
                                return request.Consume();
                            }
                            // With a height of 320 and no end height in the map, 320 is offered,
                            // and the map is left as it was.
                            request.Offer(TXData(Map().Get(kEndHeight, Map().Get(keys::kHeight, 0.0))));
                        }});
    }
    return request.Answer(rows + FittingRows(request) + PortPointRows(request, *this));
}

void THImpHvacCross::EditStyle(PaletteRequest& request) {
    const auto style = request.Pending<int>();
    if (!style) return;
    // The unrounded styles also scale their port distance by the curvature. A leftover 1.5 would
    // turn a wanted 400 into 600.
    if (Shape().IsRectangular() && !IsOneOf(*style, {4, 8})) Map().SetAt(kCurvature, 1.0);
    // Must be in the map before Refit, which reads the new style back from there.
    Map().SetAt(kStyle, *style);
    request.Consume();
    Refit(true);
}

void THImpHvacCross::Refit(bool styleChanged) {
    // With no owner the ports are only placed anew in the cross's own map: no reshaping, no
    // flanges, no redraw.
    if (OwnerId().isNull()) {
        IsValid(&Map());
        return;
    }
    // The ports move to where the style places them; their entries in the record and their partners go along. A new
    // style keeps each port in its own plane.
    Reshape([this, styleChanged] {
        // Taken before IsValid, which overwrites the port points in the map.
        const DuctPorts before = ReadPorts();
        // Called for the ports it writes, not for its verdict: style 3 returns 0 even when it has
        // placed them.
        IsValid(&Map());
        if (!styleChanged) return;
        const AcGeVector3d n = CrossNormal(Map());
        for (std::size_t port = 0; port < before.size(); ++port) {
            const keys::Key key = Layout().portPoints[port];
            // Only the offset along the normal is undone. With the normal along Z, a port that
            // stood at height 3000 and was placed at (500, 0, 2800) ends at (500, 0, 3000).
            Map().SetAt(key, ProjectedOnPlane(Map().Get(key, AcGePoint3d()), before[port].at, n));
        }
    });
    constexpr int kMainPorts[] = {kCrossStart, kCrossEnd};
    // Runs after the reshape, so the flanges are refitted to ports already in their new places.
    if (styleChanged) RefitMainRunFlanges(*this, IsOneOf(Map().Get(kStyle, 1), {7, 8}), kCrossBranch1, kMainPorts);
    CloseAndRedraw();
}

void THImpHvacCross::subList() const {
    const TDbXDataMap& map = Map();
    // The result picks the branch lines: diameters, read from the width keys, when true; otherwise
    // width and height for each branch.
    if (ListMainRun(kName, map)) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t支管1直径：%.2f  支管2直径：%.2f", map.Get(kBranch1Width, 0.0),
                   map.Get(kBranch2Width, 0.0));
    } else {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t支管1宽度：%.2f  厚度：%.2f", map.Get(kBranch1Width, 0.0),
                   map.Get(kBranch1Height, 0.0));
        acutPrintf(L"\n\t\t\t\t\t\t\t\t支管2宽度：%.2f  厚度：%.2f", map.Get(kBranch2Width, 0.0),
                   map.Get(kBranch2Height, 0.0));
    }
    ListEnds(map);
    ListPoint(L"支管1", map.Get(kBranch1Point, AcGePoint3d()));
    ListPoint(L"支管2", map.Get(kBranch2Point, AcGePoint3d()));
}

CString THImpHvacCross::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    XmlRows rows = {
        DrawStyleRow(value, L"绘制表现形式1:普通,2:承插,3…"),
        SectionTypeRow(value),
        NormalRow(normal()),
    };
    // The width and height rows do not depend on the section, so a round cross's diameters go out
    // under the Width names.
    rows = rows + MainRunRows(value) +
           XmlRows{
               {L"Branch1_point", L"支管1位置", nullptr, value.Point(kBranch1Point)},
               {L"Branch1_direction", L"支管1方向", nullptr, value.Stored(kBranch1Direction)},
               {L"Branch2_point", L"支管2位置", nullptr, value.Point(kBranch2Point)},
               {L"Branch2_direction", L"支管2方向", nullptr, value.Stored(kBranch2Direction)},
               {L"Width_Start", L"起始端宽度", nullptr, value.Real(kStartWidth, 0)},
               {L"Width_End", L"终止端宽度", nullptr, value.Real(kEndWidth, 0)},
               {L"Width_Branch1", L"分支1宽度", nullptr, value.Real(kBranch1Width, 0)},
               {L"Width_Branch2", L"分支2宽度", nullptr, value.Real(kBranch2Width, 0)},
               {L"Height_Start", L"起始端高度", nullptr, value.Real(keys::kHeight, 0)},
               {L"Height_End", L"终止端高度", nullptr, value.Real(kEndHeight, 0)},
               {L"Height_Branch1", L"分支1高度", nullptr, value.Real(kBranch1Height, 0)},
               {L"Height_Branch2", L"分支2高度", nullptr, value.Real(kBranch2Height, 0)},
           } +
           SeamRows(value) + XmlRows{ObjectIdRow(L"四通ID", OwnerId())};
    return WriteFittingXml(kName, rows + SystemRows(value) + LiningRows(value) + LineWidthRows(value));
}
