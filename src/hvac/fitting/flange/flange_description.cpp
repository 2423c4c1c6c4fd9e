// How a flange describes itself: to the property palette, to the LIST command and as XML.
#include "core/text.h"
#include "hvac/fitting/flange/flange.h"

using namespace fitting_keys;

namespace {

constexpr const wchar_t* kName = L"法兰";
// The numbers are those of FlangeStyle, as which EditStyle reads the chosen value, so the two
// lists have to change together.
constexpr PaletteChoice kStyles[] = {{L"单线", 1}, {L"双线开口", 2}, {L"双线封口", 3}, {L"三线封口", 4}};

}  // namespace

int THImpHvacFlange::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const bool round = IsRound();
    const bool doubleLine = !Shape().singleLine;
    PaletteRequest request(key, info, Owner());
    const auto commit = [&] { request.Commit(); };
    // A round flange swaps the width and height rows for a diameter, whose edit stands for the
    // width because that is where the diameter is stored. The style has its own handler, since a
    // new style may also move an end.
    const PaletteRows own = {
        {kStyle, true, true, kStyles, [&] { EditStyle(request); }},
        {kSkirt, doubleLine, true, {}, commit},
        {keys::kWidth, !round, true, {}, commit},
        {keys::kHeight, !round, true},
        {kDiameter, round, round && doubleLine, {}, [&] { request.StandFor(keys::kWidth); }},
    };
    return request.Answer(BasicRows(request, kName) + own + FittingRows(request) + PortPointRows(request, *this));
}

// The pending value is consumed even when it holds no style. Going from style 2 to 3 just stores
// the number, while going from 1 to 2 also changes the thickness and so involves the neighbours.
void THImpHvacFlange::EditStyle(PaletteRequest& request) {
    const auto style = request.Pending<FlangeStyle>();
    request.Consume();
    if (!style) return;
    const bool thicknessChanges = (Shape().style == FlangeStyle::kOneLine) != (style == FlangeStyle::kOneLine);
    Map().SetAt(kStyle, *style);
    if (!thicknessChanges) return;

    // The joints are recorded before IsValid moves an end, so that the neighbours can be moved
    // from where they were. The new style must already be in the map, because IsValid reads the
    // thickness from it.
    const JointsBeforeEdit joints(*this);
    IsValid(nullptr);
    joints.MoveConnectedObjects();
    CloseAndRedraw();
}

void THImpHvacFlange::subList() const {
    ListBasics(kName);
    ListEnds(Map());
}

CString THImpHvacFlange::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const XmlRows rows = {
        DrawStyleRow(value, L"绘制表现形式1:单线,2:双线开口,3…"),
        SectionTypeRow(value),
        NormalRow(Map().Get(keys::kNormal, AcGeVector3d())),
        {L"Start_point", L"起点位置", nullptr, value.Point(kStartPoint)},
        {L"End_point", L"终点位置", nullptr, value.Point(kEndPoint)},
        {L"SkirtSize", L"出头量", L"超出风管尺寸部分", FormatDouble(ScaledSkirt(), 0)},
        {L"Width", L"宽度", nullptr, value.Real(keys::kWidth, 0)},
        {L"Height", L"高度", nullptr, value.Real(keys::kHeight, 0)},
        ObjectIdRow(L"法兰ID", OwnerId()),
    };
    return WriteFittingXml(kName, rows + SystemRows(value));
}
