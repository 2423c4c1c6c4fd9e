/*
 * Turns a format with DV_ tokens into the text of an equipment label and draws that text as a
 * leader with a table. TransTextToResult splits the format at "|", fills each piece from the
 * linked equipment's map and stores the joined text. Drawing splits the stored text again and
 * never reads the format, so new equipment data shows only once the text has been made anew. Table
 * is the one way from pieces to geometry, for the drawing and the point queries alike.
 * InitDuctXData sets the link to the equipment and runs after each successful read of a file.
 */
#include "annotation/grid_label/grid_label.h"

#include <cmath>

#include "annotation/grid_label/grid_layout.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "core/registration.h"
#include "core/text.h"
#include "core/ucs.h"
#include "hvac/equipment/air_outlet/air_outlet.h"
#include "hvac/hvac_equipment.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"
#include "kernel/shapes.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

// Registered beside the duct label, not below it, so that a duct's label updates pass it by.
RX_DEFINE_CLASS(TDbHvacDimensionEx, TDbEntity, EntityClassInfo(L"VYX_HVACDIMENSIONEX", ProxyNotice::kCapitalised));

DEFINE_CLASS_HOOKS(TDbHvacDimensionEx);

namespace {

constexpr int kVersion = 1;
constexpr int kDefaultColumns = 3;
/// No table of a label has more columns; a larger count is a broken map.
constexpr int kMostColumns = 64;
// Must equal the code that OPMInfo offers for the half arrow, as the drawing picks its own filled
// head by it.
constexpr int kHalfArrow = 4;
// Times the arrow's length this gives the half head's width: about 0.1405, so a head 100 long is
// 14.05 wide.
const double kArrowHalfAngle = std::tan(8 * kPi / 180);
const wchar_t* const kTimes = L"\u00D7";

namespace grid_keys {
// A value stored under one of these keys reads as its getter's default once the key is changed.
const wchar_t* const kColumns = L"I29";
const wchar_t* const kUpGrid = L"S8";
const wchar_t* const kDownGrid = L"S9";
const wchar_t* const kMask = L"S15";
const wchar_t* const kLeadShown = L"I30";
}  // namespace grid_keys

// The flags 1, 0, 1 are first written as "1,0,1," and lose the last comma at the end, which is the
// form ReadFlags splits.
CString FlagsText(const CUIntArray& flags) {
    CString text;
    for (const unsigned flag : flags) text += Format(L"%d,", static_cast<int>(flag));
    return text.TrimRight(L",");
}

}  // namespace

// The base constructor has already run, so this kind name replaces one it may have put under the
// same key.
TDbHvacDimensionEx::TDbHvacDimensionEx() {
    GetSpecialtyData()->SetAt(L"DXF", CString(L"VYX_HVACDIMENSIONEX"));
}

int TDbHvacDimensionEx::GetFirstVersion() const {
    return 10;
}

// The count is bounded here, on reading: a stored 0 gives 3 and a stored 200 gives 64. The flag
// rows and the table take their size from this answer, not from the raw value.
int TDbHvacDimensionEx::GetColumnCount() const {
    const int count = GetSpecialtyDataReadOnly()->Get(grid_keys::kColumns, kDefaultColumns);
    return count < 1 ? kDefaultColumns : std::min(count, kMostColumns);
}
// Stored as given. Flag rows already stored are not resized: after a change from 3 to 4 columns a
// row "1,0,1" reads as 1, 1, 1, 1 until it is set again.
void TDbHvacDimensionEx::SetColumnCount(int count) {
    SetAt(grid_keys::kColumns, count);
}

namespace {

// An empty text leaves the array as it was passed in, so a fresh one is then filled with 1s by the
// size check below.
void ReadFlags(const CString& text, int columns, CUIntArray& flags) {
    if (!text.IsEmpty()) {
        flags.RemoveAll();
        CStringArray pieces;
        SplitString(text, L",", pieces);
        // A piece that is no number reads as 0, and the max stops a negative one from wrapping
        // round to a huge unsigned flag.
        for (const CString& piece : pieces) flags.Add(static_cast<unsigned>(std::max(_wtoi(piece), 0)));
    }
    // A row of the wrong length is not padded or cut but replaced whole: "1,0" for three columns
    // becomes 1, 1, 1.
    if (flags.GetSize() != columns) {
        flags.RemoveAll();
        for (int i = 0; i < columns; ++i) flags.Add(1);
    }
}

}  // namespace

void TDbHvacDimensionEx::GetUpGrid(CUIntArray& flags) const {
    ReadFlags(GetSpecialtyDataReadOnly()->Get(grid_keys::kUpGrid, L""), GetColumnCount(), flags);
}
void TDbHvacDimensionEx::GetDownGrid(CUIntArray& flags) const {
    ReadFlags(GetSpecialtyDataReadOnly()->Get(grid_keys::kDownGrid, L""), GetColumnCount(), flags);
}
// A row of any other length is dropped without notice, so the column count has to be set before
// the rows.
void TDbHvacDimensionEx::SetUpGrid(const CUIntArray& flags) {
    if (flags.GetSize() == GetColumnCount()) SetAt(grid_keys::kUpGrid, FlagsText(flags));
}
void TDbHvacDimensionEx::SetDownGrid(const CUIntArray& flags) {
    if (flags.GetSize() == GetColumnCount()) SetAt(grid_keys::kDownGrid, FlagsText(flags));
}
CString TDbHvacDimensionEx::GetGridMask() const {
    return GetSpecialtyDataReadOnly()->Get(grid_keys::kMask, L"");
}
void TDbHvacDimensionEx::SetGridMask(const wchar_t* mask) {
    // A null mask is stored as an empty one.
    SetAt(grid_keys::kMask, CString(mask ? mask : L""));
}
int TDbHvacDimensionEx::GetLeadShow() const {
    // A label without the key shows its leader.
    return GetSpecialtyDataReadOnly()->Get(grid_keys::kLeadShown, 1);
}
void TDbHvacDimensionEx::SetLeadShow(int shown) {
    SetAt(grid_keys::kLeadShown, shown);
}

// The answer is 0 when no valid equipment id results. The equipment getters read through DuctId,
// so without this link they give zeros and an empty name.
int TDbHvacDimensionEx::InitDuctXData() {
    SetLabelled(FindLabelled(TDbHvacEquipment::desc()));
    return DuctId().isValid();
}

// Answers a copy of the map, which stays usable after the equipment pointer has gone out of scope.
// An invalid or erased id and an object that does not open all give an empty optional, which the
// callers turn into defaults.
std::optional<TDbXDataMap> TDbHvacDimensionEx::EquipmentMap() const {
    if (!DuctId().isValid() || DuctId().isErased()) return std::nullopt;
    const TAcDbObjectPtr<TDbHvacEquipment> equipment(DuctId());
    if (!equipment) return std::nullopt;
    return *equipment->GetSpecialtyData();
}

namespace {

// Missing equipment, a missing key and a NaN or infinite value all come out as 0, so a caller
// cannot tell them from a stored 0.
double RealOf(const std::optional<TDbXDataMap>& map, const wchar_t* key) {
    const double value = map ? map->Get(key, 0.0) : 0.0;
    return std::isfinite(value) ? value : 0;
}

}  // namespace

double TDbHvacDimensionEx::GetEquipWidth() const {
    return RealOf(EquipmentMap(), L"R2");
}
double TDbHvacDimensionEx::GetEquipHeight() const {
    return RealOf(EquipmentMap(), L"R3");
}
double TDbHvacDimensionEx::GetEquipAirVol() const {
    return RealOf(EquipmentMap(), L"R27");
}

// ResolveGridFlags edits its rows in place, hence the copies. The two rows can end with different
// lengths, and then only as many leading entries of each count as the answer says.
int TDbHvacDimensionEx::GetValidGridFlag(CUIntArray& up, CUIntArray& down) const {
    GetUpGrid(up);
    GetDownGrid(down);
    GridFlags upper(up.begin(), up.end());
    GridFlags lower(down.begin(), down.end());
    const int columns = ResolveGridFlags(upper, lower, GetColumnCount());
    up.RemoveAll();
    down.RemoveAll();
    for (const unsigned flag : upper) up.Add(flag);
    for (const unsigned flag : lower) down.Add(flag);
    return columns;
}

double TDbHvacDimensionEx::GetEquipLength() const {
    return RealOf(EquipmentMap(), L"R28");
}
CString TDbHvacDimensionEx::GetEquipName() const {
    const auto map = EquipmentMap();
    return map ? map->Get(L"S5", L"") : CString();
}
int TDbHvacDimensionEx::IsSideEquip() const {
    const auto map = EquipmentMap();
    return map ? map->Get(L"I11", 0) != 0 : 0;
}

// For an empty text the answer is 0 and `parts` keeps what it held, so the answer has to be
// checked before the parts are used.
int TDbHvacDimensionEx::GetEachStr(const CString& text, CStringArray& parts) const {
    if (text.IsEmpty()) return 0;
    parts.RemoveAll();
    SplitString(text, L"|", parts);
    return 1;
}

// Puts the value in place of every occurrence of the token in the text. DV_SIZE and DV_WIDTH both
// stand for the equipment's width.
void TDbHvacDimensionEx::ChangeTextIdByValue(CString& text, const CString& id) const {
    CString value;
    if (id == L"DV_NAME") {
        value = GetEquipName();
    } else {
        // An id outside this list gives 0, so its token is replaced by that number and not left
        // standing.
        const double number = id == L"DV_SIZE" || id == L"DV_WIDTH" ? GetEquipWidth()
                              : id == L"DV_LENGTH"                  ? GetEquipLength()
                              : id == L"DV_HEIGH"                   ? GetEquipHeight()
                              : id == L"DV_AIRVOL"                  ? GetEquipAirVol()
                                                                    : 0.0;
        value = FormatDouble(number, 0);
        if (id == L"DV_LENGTH") {
            // A fixed-length air outlet shows its extra length beside its own.
            const auto map = EquipmentMap();
            const AcDbObjectId block = map ? map->Get(L"Id3", AcDbObjectId()) : AcDbObjectId();
            const double extra = RealOf(map, L"R26");
            // A length of 1000 with an extra of 200 reads "1000(+200)"; an extra of 0.001 or less
            // is left out.
            if (block.isValid() && IsPartFixedLenArilets(block) && extra > 0.001) {
                value = FormatDouble(number, 0) + L"(+" + FormatDouble(extra, 0) + L")";
            }
        }
    }
    text.Replace(id, value);
}

// Works on the first DV_SIZE of a piece, which two digits may follow. Where I0 is 1 only the
// second digit counts: "DV_SIZE00" gives "%%C" and the width, "DV_SIZE01" gives "D" and the width.
// Elsewhere only the first counts: "DV_SIZE10" on side equipment gives width × height, and other
// cases give length × width. Without equipment I0 counts as 0.
void TDbHvacDimensionEx::TranslateDimText(CString& piece) const {
    const auto map = EquipmentMap();
    const int section = map ? map->Get(L"I0", 0) : 0;
    if (const int at = piece.Find(L"DV_SIZE"); at >= 0) {
        const int token = CString(L"DV_SIZE").GetLength();
        // The two switches are digits; anything else stays in the text and counts as 0.
        const auto takeSwitch = [&](int position) {
            const wchar_t digit = piece.GetAt(position);
            if (digit < L'0' || digit > L'9') return 0;
            piece.Delete(position, 1);
            return digit - L'0';
        };
        // Both calls look at the same position, because taking the first digit moves the second
        // one up to it. In "DV_SIZE01" the first switch is 0 and the second 1.
        const int first = takeSwitch(at + token);
        const int second = takeSwitch(at + token);
        if (section != 1) {
            piece.Delete(at, token);
            piece.Insert(at, IsSideEquip() && first != 0 ? CString(L"DV_WIDTH") + kTimes + L"DV_HEIGH"
                                                         : CString(L"DV_LENGTH") + kTimes + L"DV_WIDTH");
            // The tokens just inserted are turned into numbers here, together with any others of
            // the three that the piece already held.
            for (const wchar_t* id : {L"DV_LENGTH", L"DV_WIDTH", L"DV_HEIGH"}) ChangeTextIdByValue(piece, id);
        } else {
            // The prefix goes in front of the token, which is still in the piece and is replaced
            // next. "%%C" is the drawing text code for the diameter sign.
            piece.Insert(at, second != 0 ? L"D" : L"%%C");
            ChangeTextIdByValue(piece, L"DV_SIZE");
        }
    }
    if (piece.Find(L"DV_AIRVOL") >= 0) ChangeTextIdByValue(piece, L"DV_AIRVOL");
    // The name comes last, so that a name which happens to contain one of the other tokens is not
    // itself translated.
    if (piece.Find(L"DV_NAME") >= 0) ChangeTextIdByValue(piece, L"DV_NAME");
}

// An empty format answers 0 and leaves the stored text alone. Otherwise "DV_NAME|DV_SIZE00"
// becomes, say, "Grille|400×200", with the bars kept because Pieces splits the result at them.
int TDbHvacDimensionEx::TransTextToResult() {
    CStringArray pieces;
    if (!GetEachStr(GetFormatStr(), pieces)) return 0;
    CString text;
    for (CString piece : pieces) {
        if (!piece.IsEmpty()) TranslateDimText(piece);
        text += piece + L"|";
    }
    SetText(text.TrimRight(L"|"));
    return 1;
}

std::vector<CString> TDbHvacDimensionEx::Pieces() const {
    CStringArray pieces;
    if (!GetEachStr(GetText(), pieces)) return {};
    return {pieces.begin(), pieces.end()};
}

// Sizes are in drawing units. A text height of 3 at scale 100 is 300; with a ratio of 0.5 the gap
// is 150 and a row is 600 high.
GridTable TDbHvacDimensionEx::Table(const std::vector<CString>& texts, GridWidths& widths) const {
    const double height = GetTextHeigh() * GetPScale();
    CUIntArray up;
    CUIntArray down;
    GetUpGrid(up);
    GetDownGrid(down);
    std::vector<double> textWidths;
    for (const CString& text : texts) {
        // An empty text is never a piece; a piece too short to measure still takes a little room.
        const double width = LabelTextWidth(text, height);
        // A width of zero would count as an empty cell in GridColumnWidths and could cost the text
        // its column.
        textWidths.push_back(width <= g_fZero ? 0.1 : width);
    }
    const TDbConfigPtr config = GetDwgGlobal(AcDb::kForRead);
    // A drawing without a configuration object falls back on the global ratio.
    const double gap = (config ? config->GetText2BaseRatio() : g_nText2BaseRatio) * height;
    widths = GridColumnWidths({up.begin(), up.end()}, {down.begin(), down.end()}, GetColumnCount(), textWidths, gap);
    return LayGridTable(widths, GetBasePoint(), GetLeadPoint(), GetTextAngle(), height + 2 * gap);
}

double TDbHvacDimensionEx::GetTextsLen(const std::vector<CString>& texts, std::vector<double>& upWidths,
                                       std::vector<double>& downWidths) const {
    GridWidths widths;
    Table(texts, widths);
    upWidths = widths.up;
    downWidths = widths.down;
    return widths.total;
}

void TDbHvacDimensionEx::GetTextPoint(const std::vector<CString>& texts, std::vector<AcGePoint3d>& points) const {
    GridWidths widths;
    points = Table(texts, widths).textPoints;
}

void TDbHvacDimensionEx::GetKeyPoint(const std::vector<CString>& texts, std::vector<AcGePoint3d>& points) const {
    GridWidths widths;
    points = Table(texts, widths).keyPoints;
}

// Points are made only for a leader type, and there are none when the texts do not fit the cells.
// The sizes then differ or the index is out of range, and the base point is the answer.
AcGePoint3d TDbHvacDimensionEx::GetTextBasePt(unsigned index) const {
    const std::vector<CString> pieces = Pieces();
    std::vector<AcGePoint3d> points;
    if (IsLeaderType(GetType())) GetTextPoint(pieces, points);
    return points.size() == pieces.size() && index < points.size() ? points[index] : GetBasePoint();
}

// Draws the texts, then the leader, the table's lines and the arrow. Having nothing to draw is no
// error and still answers eOk.
Acad::ErrorStatus TDbHvacDimensionEx::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const std::vector<CString> pieces = Pieces();
    if (pieces.empty()) return Acad::eOk;
    const TPushProperty pen(*this, stream);
    const double scale = GetPScale();
    const double angle = ReadableAngle(GetTextAngle());
    const AcGePoint3d base = GetBasePoint();
    const auto makeText = [&](const CString& string, const AcGePoint3d& at) {
        auto text = std::make_unique<TDbText>();
        text->setPropertiesFrom(this);
        text->SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
        text->SetStyle(GetTextStyle());
        text->SetHeight(GetTextHeigh(), true);
        text->SetText(string);
        text->SetRotation(angle);
        text->SetLocation(at);
        return text;
    };
    // A label of another type has no table: its pieces are joined without the bars into one text
    // centred on the base point.
    if (!IsLeaderType(GetType())) {
        CString all;
        for (const CString& piece : pieces) all += piece;
        stream.DrawEntity(*makeText(all, base));
        return Acad::eOk;
    }
    GridWidths widths;
    const GridTable table = Table(pieces, widths);
    // The texts must match the filled cells one for one. Three full columns need six texts; with
    // five the total is 0 and nothing is drawn, not even the leader.
    if (widths.total <= 0 || table.textPoints.size() != pieces.size()) return Acad::eOk;
    for (std::size_t i = 0; i < pieces.size(); ++i) stream.DrawEntity(*makeText(pieces[i], table.textPoints[i]));

    const std::vector<AcGePoint3d>& k = table.keyPoints;
    const bool leaderShown = GetLeadShow() != 0;
    if (leaderShown) stream.DrawLine(base, GetLeadPoint());
    // The line between the rows belongs to both leader types; the frame and the dividers are drawn
    // only for the framed one.
    stream.DrawLine(k[2], k[3]);
    if (GetType() == TDb::kDimLeaderWithFrame) {
        AcDbPolyline frame;
        int i = 0;
        // Upper start, upper end, lower end, lower start: the order goes round the table, whereas
        // the key points' own order would make the outline cross itself.
        for (const AcGePoint3d& point : {k[0], k[1], k[5], k[4]}) frame.addVertexAt(i++, {point.x, point.y});
        frame.setClosed(true);
        // The vertices are two-dimensional, so the height has to be given apart.
        frame.setElevation(k[0].z);
        stream.DrawEntity(frame);
        // The first six key points are the borders and the middle line; from the seventh on each
        // pair is one divider.
        for (std::size_t d = 6; d + 1 < k.size(); d += 2) stream.DrawLine(k[d], k[d + 1]);
    }
    // Hiding the leader hides its arrow as well.
    if (GetArrowStyle() == 0 || !leaderShown) return Acad::eOk;
    const double length = scale * GetArrowLen();
    const AcGeVector3d u = (GetLeadPoint() - base).orthoProject(GetUcsZAxis()).normal();
    if (GetArrowStyle() == kHalfArrow) {
        // A leader straight above its base shrinks the head to the base, which is drawn all the same.
        const AcGePoint3d e = base + u * length;
        // With the base at (0, 0), the leader along X and a length of 100, e is (100, 0) and f
        // about (100, 14.05).
        const AcGePoint3d f =
            e + AcGeVector3d(u).rotateBy(kHalfPi, GetUcsZAxis()).normal() * (length * kArrowHalfAngle);
        // A solid hatch over the triangle: the half head on the left of the leader.
        if (const auto head = VyxExport2::NewHatchFromPoly2D(QXGePoly2D{base, e, f}, L"SOLID", 1.0)) {
            stream.DrawEntity(*head);
        }
        return Acad::eOk;
    }
    // The other arrows are the duct label's.
    DrawArrow(stream);
    return Acad::eOk;
}

// Answers 1 for the keys handled here and 0 for null arguments and for I10, which is kept from the
// duct label's handler. A new value that is taken over from `info` is then emptied there.
int TDbHvacDimensionEx::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    if (!key || !info) return 0;
    const std::wstring_view name = key;
    if (name == L"I10") return 0;
    if (name == L"I4" || name == L"I9") {
        TXData* value = info->value;
        // The type is flagged at all times, the arrow style only while the label is of a leader
        // type.
        info->firstFlag = info->secondFlag = name == L"I4" || IsLeaderType(GetType()) ? 1 : 0;
        const auto add = [&](const wchar_t* text, int code) {
            // Names and codes are added only when both lists are there, so the two stay in step.
            if (!info->choiceNames || !info->choiceValues) return;
            info->choiceNames->Add(text);
            info->choiceValues->Add(code);
        };
        if (name == L"I4") {
            // Just the two types that IsLeaderType accepts are offered, so a choice made here
            // always leads to a table.
            add(L"无边框引出标注", 3);
            add(L"有边框引出标注", 4);
            if (value && !value->IsEmpty()) {
                SetAt(name, *value);
                *value = TXData();
                // Choosing a type also resets the text angle, so a turned label loses its turn.
                SetTextAngle(0);
                transformBy(AcGeMatrix3d::kIdentity);
            }
        } else {
            for (const auto& [text, code] :
                 {std::pair{L"无箭头", 0}, {L"常规箭头", 1}, {L"十字", 2}, {L"圆点", 3}, {L"半箭头", 4}}) {
                add(text, code);
            }
        }
        return 1;
    }
    // The text height is settled here, so the duct label's handler is not called for it.
    if (name == L"R24") {
        info->firstFlag = info->secondFlag = 1;
        if (info->value && !info->value->IsEmpty()) {
            SetAt(name, *info->value);
            *info->value = TXData();
        }
        return 1;
    }
    return TDbHvacDimension::OPMInfo(key, info);
}

// The grid label files itself in place of the duct label, straight on the kernel's level: it registers beside the duct
// label, not below it, and its files have never held the duct label's own fields.
// NOLINTBEGIN(bugprone-parent-virtual-call)
Acad::ErrorStatus TDbHvacDimensionEx::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    // The base class files first, since the argument is evaluated before the call; dwgInFields
    // reads in the same order.
    return WriteDwgLevel(TDbEntity::dwgOutFields(filer), filer, kVersion);
}

Acad::ErrorStatus TDbHvacDimensionEx::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = ReadDwgLevel(TDbEntity::dwgInFields(filer), filer, className(), kVersion);
    // The link is looked for only after a good read. Its answer is not used, so a label that finds
    // no equipment still loads.
    if (status == Acad::eOk) InitDuctXData();
    return status;
}

Acad::ErrorStatus TDbHvacDimensionEx::dxfOutFields(AcDbDxfFiler* filer) const {
    // The class name and version given here have to agree with those in dxfInFields.
    return WriteDxfLevel(TDbEntity::dxfOutFields(filer), filer, className(), kVersion);
}

Acad::ErrorStatus TDbHvacDimensionEx::dxfInFields(AcDbDxfFiler* filer) {
    const Acad::ErrorStatus status = ReadDxfLevel(TDbEntity::dxfInFields(filer), filer, className(), kVersion);
    // As for DWG, a failed read returns its status and leaves the link alone.
    if (status == Acad::eOk) InitDuctXData();
    return status;
}
// NOLINTEND(bugprone-parent-virtual-call)
