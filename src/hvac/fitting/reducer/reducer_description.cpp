// How a reducer describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "cad/geometry/angles.h"
#include "core/text.h"
#include "hvac/common/description.h"
#include "hvac/common/fitting_description.h"
#include "hvac/fitting/reducer/reducer.h"

using namespace reducer_keys;

namespace {

// The palette's style row replaces this name for a transition; the list and the XML keep it for
// every reducer.
constexpr const wchar_t* kName = L"变径";
// The numbers are what the map stores under kLengthMode. OPMInfo compares them with
// ReducerLengthMode, so the two must agree.
constexpr PaletteChoice kLengthModes[] = {{L"自动计算", 1}, {L"角度", 2}, {L"长度", 3}};

// A section without a name prints no line.
void ListEndSection(const wchar_t* label, int section) {
    if (const wchar_t* shape = SectionName(static_cast<SectionShape>(section))) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t  %s截面：%s", label, shape);
    }
}

// Each end goes by its own section here, unlike in the palette: a transition lists one diameter
// and one pair of width and height. A round end keeps its diameter in `width`.
void ListEndSize(const wchar_t* label, const ReducerEnd& end) {
    if (end.IsRound()) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t%s直径：%.2f", label, end.width);
    } else {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t%s宽度：%.2f  %s厚度：%.2f", label, end.width, label, end.height);
    }
}

}  // namespace

// The diameter rows have no stored value of their own: their handlers let the request stand for
// the width keys. The handlers hold references to locals of this call, so the rows must be
// answered before it returns.
int THImpHvacReducer::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const ReducerShape shape = Shape(AbsentSize::kZero);
    // Every size entry, the end's included, follows the start's section: a round start offers two diameters, any
    // other start the widths and heights of both ends.
    const bool round = shape.start.IsRound();
    // A reducer with no stored mode counts as 1, the first of kLengthModes, and gets neither the
    // angle row nor the length row.
    const int mode = Map().Get(kLengthMode, 1);
    PaletteRequest request(key, info, Owner());
    const auto commit = [&] { request.Commit(); };
    PaletteRows rows = {
        request.KindRow(kName, TDb::kReducer),
        {fitting_keys::kStyle, true, false, {{shape.IsTransition() ? L"天圆地方" : kName, 0}}},
        {keys::kShowCenterLine, true, true, kHiddenOrShown},
        {keys::kSingleLine, true, true, kDoubleOrSingle, commit},
        {fitting_keys::kStartSection, true, true, kRectangularOrRound, [&] { request.StandFor(keys::kSection); }},
        {kEndSection, true, true, kRectangularOrRound},
        {kLengthMode, true, false, kLengthModes},
        {kStartWidth, !round, !round, {}, commit},
        {kStartHeight, !round, !round},
        {kEndWidth, !round, !round, {}, commit},
        {kEndHeight, !round, !round},
        {fitting_keys::kStartDiameter, round, round, {}, [&] { request.StandFor(kStartWidth); }},
        {fitting_keys::kEndDiameter, round, round, {}, [&] { request.StandFor(kEndWidth); }},
    };
    // The angle is stored in radians and shown in degrees: an entered 30 is stored as about 0.5236
    // and offered again as 30. A pending value means that the row is being written, and EditLength
    // then does the whole change.
    if (mode == static_cast<int>(ReducerLengthMode::kByAngle)) {
        rows.push_back({kTaperAngle, true, true, {}, [&] {
                            if (request.IsPending()) return EditLength(request, Radians(1));
                            request.Offer(Degrees(Map().Get(kTaperAngle, 0.0)));
                        }});
    }
    if (mode == static_cast<int>(ReducerLengthMode::kByLength)) {
        // The length is stored as entered, hence the factor 1.
        rows.push_back({kLength, true, true, {}, [&] { EditLength(request, 1); }});
    }
    return request.Answer(rows + PortPointRows(request, *this));
}

// The value is read before the request is consumed, and consuming happens even when there is no
// value, in which case the map stays as it was.
void THImpHvacReducer::EditLength(PaletteRequest& request, double toStored) {
    const auto value = request.Pending<double>();
    request.Consume();
    if (!value) return;
    Map().SetAt(request.Key(), *value * toStored);
    // PlaceEnd computes the end point from the map, so the new angle or length must already be
    // stored.
    Reshape([this] { PlaceEnd(); });
    CloseAndRedraw();
}

void THImpHvacReducer::subList() const {
    const ReducerShape shape = Shape(AbsentSize::kZero);
    ListKind(kName);
    ListEndSection(L"始端", shape.start.section);
    ListEndSection(L"末端", shape.end.section);
    ListEndSize(L"始端", shape.start);
    ListEndSize(L"末端", shape.end);
    ListEnds(Map());
}

CString THImpHvacReducer::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    // The start's section lies under the general section key, while the end has a key of its own.
    // Widths and heights are written whatever the sections, so a round end's diameter appears as
    // its width.
    const XmlRows rows = {
        {L"SectionType_start", L"起始端截面类型", L"0:矩形,1:圆形", value.Int(keys::kSection)},
        {L"SectionType_end", L"终止端截面类型", L"0:矩形,1:圆形", value.Int(kEndSection)},
        NormalRow(Map().Get(keys::kNormal, AcGeVector3d())),
        {L"Start_point", L"起点位置", nullptr, value.Point(kStartPoint)},
        {L"Start_direction", L"起点方向", nullptr, value.Stored(kMainDirection)},
        {L"End_point", L"终点位置", nullptr, value.Point(kEndPoint)},
        {L"Width_Start", L"起始端宽度", nullptr, value.Real(kStartWidth, 0)},
        {L"Width_End", L"终止端宽度", nullptr, value.Real(kEndWidth, 0)},
        {L"Height_Start", L"起始端高度", nullptr, value.Real(kStartHeight, 0)},
        {L"Height_End", L"终止端高度", nullptr, value.Real(kEndHeight, 0)},
        {L"PlusEdge", L"咬口法兰翻边余量", nullptr, value.Real(kSeam, 1)},
        ObjectIdRow(L"变径ID", OwnerId()),
    };
    return WriteXml({L"VYX_DBHFITTING", kName, L"澄梧对象名称，包含天圆地方"},
                    rows + SystemRows(value) + LiningRows(value) + LineWidthRows(value));
}
