// How an offset describes itself: to the property palette, to the LIST command and as XML.
#include "cad/geometry/angles.h"
#include "hvac/common/fitting_description.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/offset/offset.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

// Shared by the palette's kind row, the LIST heading and the XML, so a change here shows in all
// three.
constexpr const wchar_t* kName = L"乙字弯";
// The numbers are the values of the style key. Style 3, which the section polygons also accept, is
// not offered.
constexpr PaletteChoice kStyles[] = {{L"双弧", 1}, {L"角接", 2}};
/// A size must be more than this to be a size at all.
constexpr double kLeastSize = 1e-9;

}  // namespace

int THImpHvacOffset::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const bool round = IsRound();
    const bool doubleLine = !IsSingleLine(Map());
    PaletteRequest request(key, info, Owner());
    const auto sizeRow = [&](Key size) {
        // `size` is captured by value because it is a parameter that ends with this call, while
        // `request` outlives the rows. A refused size has been consumed already and is not
        // committed.
        return PaletteRow{size, !round, true, {}, [&request, this, size] {
                              if (TrySetSizeKey(size, request)) request.Commit();
                          }};
    };
    const PaletteRows own = {
        request.KindRow(kName, TDb::kOffset),
        {kStyle, true, true, kStyles},
        {keys::kSection, true, true, kRectangularOrRound, [&] { request.Commit(); }},
        {offset_keys::kAngle, true, true, {}, [&] { EditAngle(request); }},
        sizeRow(kStartWidth),
        sizeRow(kEndWidth),
        // The palette stores a height that is left pending.
        {keys::kHeight, !round, true, {}, [&] { TrySetSizeKey(keys::kHeight, request); }},
        {kDiameter,
         round,
         round && doubleLine,
         {},
         [&] {
             // With nothing pending, the row stands for the start width, where a round offset
             // keeps its diameter.
             if (!request.IsPending()) return request.StandFor(kStartWidth);
             // A round offset is as high as it is wide.
             const auto diameter = request.Pending<double>();
             // The value was read beforehand, as a refusal consumes the request. An accepted 250
             // is by now in the map as the start width; the height becomes 250 too, and the commit
             // goes under the start width. A refusal leaves the height alone.
             if (TrySetSizeKey(kStartWidth, request) && diameter) {
                 Map().SetAt(keys::kHeight, *diameter);
                 request.Commit(kStartWidth);
             }
         }},
    };
    return request.Answer(own + FittingRows(request) + PortPointRows(request, *this));
}

bool THImpHvacOffset::TrySetSizeKey(Key key, PaletteRequest& request) {
    if (!request.IsPending()) return true;
    // What is no number is no size either.
    const auto size = request.Pending<double>();
    if (!size || !(*size >= kLeastSize)) {
        request.Consume();
        return false;
    }
    const TXData* stored = Map().Lookup(key);
    // A copy, since the entry is about to be overwritten. An absent key is remembered as such, so
    // that a refusal removes it again instead of leaving a zero.
    const std::optional<TXData> before = stored ? std::optional(*stored) : std::nullopt;
    Map().SetAt(key, *size);
    // The shape is read from the map, so the size has to be stored before it can be tested. An
    // accepted one stays pending for the caller to commit.
    if (Shape().IsShapeValid()) return true;
    // The cast gives both branches the type void, as the conditional operator requires.
    before ? Map().SetAt(key, *before) : static_cast<void>(Map().Remove(key));
    request.Consume();
    return false;
}

void THImpHvacOffset::EditAngle(PaletteRequest& request) {
    if (!request.IsPending()) {
        // The map holds radians and the palette shows degrees: a stored pi/4 is offered as 45.
        request.Offer(Degrees(Map().Get(offset_keys::kAngle, 0.0)));
        return;
    }
    const auto degrees = request.Pending<double>();
    // Consumed on every path, because the typed value is in degrees and must not be stored as it
    // stands. It is read first for that reason.
    request.Consume();
    if (!degrees) return;
    const TXData* stored = Map().Lookup(offset_keys::kAngle);
    const std::optional<TXData> before = stored ? std::optional(*stored) : std::nullopt;
    // Stored before `IsValid`, which places port 1 from the map. In the length mode the angle
    // worked out from the lengths replaces this one.
    Map().SetAt(offset_keys::kAngle, Radians(*degrees));

    // Has to be made before `IsValid` moves port 1, so that it still sees the joints at their old
    // places.
    const JointsBeforeEdit joints(*this);
    // An angle that gives no proper offset is refused whole, not kept beside the old end.
    if (!IsValid(nullptr))
        before ? Map().SetAt(offset_keys::kAngle, *before) : static_cast<void>(Map().Remove(offset_keys::kAngle));
    // Reached after a refusal too; port 1 is then where it was before the edit.
    joints.MoveConnectedObjects();
    CloseAndRedraw();
}

void THImpHvacOffset::subList() const {
    ListHeading(kName, Section());
    if (IsRound()) {
        // The start width is the diameter, so the height is passed as 0.
        ListSize(SectionShape::kRound, Map().Get(kStartWidth, 0.0), 0);
    } else {
        ListMainSizes(Map());
    }
    ListEnds(Map());
}

CString THImpHvacOffset::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    // An offset has one height for both ports, so the start and end height rows carry the same
    // value.
    const XmlRows rows = {
        DrawStyleRow(value, L"绘制表现形式1:双弧,2:角接,3…"),
        SectionTypeRow(value),
        NormalRow(normal()),
        {L"Start_point", L"起点位置", nullptr, value.Point(kStartPoint)},
        {L"Start_direction", L"起点方向", nullptr, value.Stored(kStartDirection)},
        {L"End_point", L"终点位置", nullptr, value.Point(kEndPoint)},
        {L"End_direction", L"终点方向", nullptr, value.Stored(kEndDirection)},
        {L"Width_Start", L"起始端宽度", nullptr, value.Real(kStartWidth, 0)},
        {L"Width_End", L"终止端宽度", nullptr, value.Real(kEndWidth, 0)},
        {L"Height_Start", L"起始端高度", nullptr, value.Real(keys::kHeight, 0)},
        {L"Height_End", L"终止端高度", nullptr, value.Real(keys::kHeight, 0)},
        {L"PlusEdge", L"咬口法兰翻边余量", nullptr, value.Real(kSeam, 1)},
        ObjectIdRow(L"乙字弯ID", OwnerId()),
    };
    // The offset's own rows come first, then those for the system, the lining and the line widths.
    return WriteFittingXml(kName, rows + SystemRows(value) + LiningRows(value) + LineWidthRows(value));
}
