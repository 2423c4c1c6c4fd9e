/*
 * Builds a one-line label from strings in an object's extended data and draws it as a leader, a
 * frame and a text. Both constructors run Init, which works out the points, content and text
 * length and stores them in the parameter map. Drawing, transforms and grips then work from that
 * map, so a later change of the object's strings does not show in the label. Text height and
 * length are stored without the print scale and multiplied by GetPScale when the frame is drawn.
 */
#include "annotation/relation_label/equ_relative_dim.h"

#include "annotation/common/text_length.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/database/resbuf.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "connection/interfaces_obj.h"
#include "core/registration.h"
#include "core/ucs.h"
#include "kernel/draw_stream.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

RX_DEFINE_CLASS(TDbEquRelativeDim, TDbEntity, EntityClassInfo(L"VYX_EQURELATIVEDIM"));

DEFINE_CLASS_HOOKS(TDbEquRelativeDim);

namespace {

namespace keys {
// The strings are the names under which a label's values are stored. With another string the
// getters would miss the values of existing labels and answer their defaults.
const wchar_t* const kBase = L"Pt0";
const wchar_t* const kKnee = L"Pt1";
const wchar_t* const kTextHeight = L"R0";
const wchar_t* const kFrameFactor = L"R1";
const wchar_t* const kTextLength = L"R2";
const wchar_t* const kContent = L"S0";
const wchar_t* const kColor = L"I0";
const wchar_t* const kTextStyle = L"Id0";
const wchar_t* const kLabelled = L"Id1";
}  // namespace keys

// The frame is 1.5 times this factor times the text height: 1.8 text heights, or 5.4 for a text
// height of 3.
constexpr double kFrameFactor = 1.2;
/// The knee lies this many print-scaled units below the labelled point.
constexpr double kKneeDrop = 5;
// As a constructor argument this is a request, not a colour to store: it is replaced by the
// layer's colour before the map is written.
constexpr int kOnEquipmentLayer = 255;

/// Each control-point entry: its extended-data application and its label.
constexpr struct {
    const wchar_t* application;
    const wchar_t* name;
} kEntries[] = {{L"xdata_equip_di", L"DI"}, {L"xdata_equip_do", L"DO"},   {L"xdata_equip_ai", L"AI"},
                {L"xdata_equip_ao", L"AO"}, {L"xdata_equip_com", L"COM"}, {L"xdata_equip_pos", L"POS"}};

// Gives an empty string when the object cannot be opened, has no data for the application, or its
// first value is not a string.
CString EntryOf(AcDbObjectId id, const wchar_t* application) {
    const TAcDbObjectPtr<AcDbObject> object(id);
    if (!object) return {};
    const ResbufPtr items(object->xData(application));
    // An extended-data list starts with the application name, so the value is the item after it.
    const resbuf* value = items ? items->rbnext : nullptr;
    return value && value->restype == AcDb::kDxfXdAsciiString ? CString(value->resval.rstring) : CString();
}

}  // namespace

TDbEquRelativeDim::TDbEquRelativeDim() {
    Init(3.0);
    const AcDbObjectId layer = TDbEntity::InitLayer(LAY_CABLELAY_EQUIP, true);
    if (layer.isValid()) setLayer(layer);
    GetSpecialtyData()->SetAt(keys::kColor, VyxExport::GetLayerColor(layer));
}

TDbEquRelativeDim::TDbEquRelativeDim(const TEntitySet& labelled, int color) : labelled_(labelled) {
    Init(0.3);
    if (color == kOnEquipmentLayer) {
        const AcDbObjectId layer = TDbEntity::InitLayer(LAY_CABLELAY_EQUIP, true);
        if (layer.isValid()) setLayer(layer);
        color = VyxExport::GetLayerColor(layer);
    }
    GetSpecialtyData()->SetAt(keys::kColor, color);
}

// Reads labelled_, which must be set before the call. Without a primary point the label starts at
// the origin.
void TDbEquRelativeDim::Init(double textHeight) {
    TDbXDataMap& map = *GetSpecialtyData();
    const AcGePoint3d base = labelled_.PrimaryPoint().value_or(AcGePoint3d::kOrigin);
    map.SetAt(keys::kBase, base);
    map.SetAt(keys::kKnee, base - GetUcsYAxis() * (kKneeDrop * GetPScale()));
    map.SetAt(keys::kTextHeight, textHeight);
    map.SetAt(keys::kFrameFactor, kFrameFactor);
    map.SetAt(keys::kTextStyle, InitTextStyle(L"_VYX_DIM"));
    if (labelled_.Id().isValid()) map.SetAt(keys::kLabelled, labelled_.Id());
    CString content;
    GetDimContent(content);
    map.SetAt(keys::kContent, content);
    const double scale = GetPScale();
    // GetTextLen reads the base point, text height and style from the map, so this step must
    // follow theirs. Dividing by the scale lets the frame follow a later change of print scale; a
    // scale of 0 or less stores 0.
    map.SetAt(keys::kTextLength, scale > 0 ? GetTextLen(content) / scale : 0.0);
}

int TDbEquRelativeDim::GetDimContent(CString& content) const {
    content.Empty();
    // The order of kEntries is the order in the text. Entries without a value are left out with
    // their names: DI 4, DO 2 and POS B3 give DI=4,DO=2,POS=B3.
    for (const auto& [application, name] : kEntries) {
        const CString value = EntryOf(labelled_.Id(), application);
        if (value.IsEmpty()) continue;
        // Every entry but the last, the position, ends with a comma.
        content += CString(name) + L"=" + value + (std::wstring_view(name) == L"POS" ? L"" : L",");
    }
    return 1;
}

double TDbEquRelativeDim::GetTextLen(const wchar_t* string) const {
    const TDbXDataMap& map = *GetSpecialtyDataReadOnly();
    return LabelTextLength(*this, string, map.Get(keys::kTextStyle, AcDbObjectId()),
                           map.Get(keys::kBase, AcGePoint3d::kOrigin), map.Get(keys::kTextHeight, 0.0), GetPScale());
}

AcGePoint3d TDbEquRelativeDim::BasePoint() const {
    return GetSpecialtyDataReadOnly()->Get(keys::kBase, AcGePoint3d::kOrigin);
}
AcGePoint3d TDbEquRelativeDim::KneePoint() const {
    return GetSpecialtyDataReadOnly()->Get(keys::kKnee, AcGePoint3d::kOrigin);
}
CString TDbEquRelativeDim::Content() const {
    return GetSpecialtyDataReadOnly()->Get(keys::kContent, L"");
}

Acad::ErrorStatus TDbEquRelativeDim::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    if (Content().IsEmpty()) return Acad::eOk;
    ExplodeOrDraw2dLine(stream);
    ExplodeOrDraw2dText(stream);
    return Acad::eOk;
}

namespace {

/// Down from the knee when the knee is not above the labelled point, else up.
AcGeVector3d Hanging(const AcGePoint3d& base, const AcGePoint3d& knee) {
    // A knee level with the base counts as below it. The text placement repeats this test, and the
    // two must agree or the text would leave the frame.
    const double quarter = knee.y <= base.y ? -kHalfPi : kHalfPi;
    return AcGeVector3d(GetUcsXAxis()).rotateBy(quarter, GetUcsZAxis()).normal();
}

}  // namespace

void TDbEquRelativeDim::ExplodeOrDraw2dLine(QXGiExplodeDrawBase& stream) const {
    if (Content().IsEmpty()) return;
    const TDbXDataMap& map = *GetSpecialtyDataReadOnly();
    const double scale = GetPScale();
    const double height = map.Get(keys::kTextHeight, 0.0) * scale;
    const AcGePoint3d base = BasePoint();
    const AcGePoint3d knee = KneePoint();
    const AcGeVector3d x = GetUcsXAxis().normal() * (scale * map.Get(keys::kTextLength, 0.0));
    const AcGePoint3d p = knee + x;
    const AcGePoint3d q = p + Hanging(base, knee) * (map.Get(keys::kFrameFactor, kFrameFactor) * 1.5 * height);
    AcDbPolyline frame;
    int i = 0;
    // One polyline draws both parts: base to knee is the leader, and the last four segments run
    // round the frame back to the knee. With the knee at (0, 0) below the base, length 20, height
    // 3 and scale 1, the corners are (20, 0), (20, -5.4) and (0, -5.4).
    for (const AcGePoint3d& point : {base, knee, p, q, q - x, knee}) frame.addVertexAt(i++, {point.x, point.y});
    frame.setColorIndex(map.Get(keys::kColor, 256));
    // The vertices are two-dimensional, so the height above the plane is set apart, from the base
    // point.
    frame.setElevation(base.z);
    stream.DrawEntity(frame);
}

void TDbEquRelativeDim::ExplodeOrDraw2dText(QXGiExplodeDrawBase& stream) const {
    if (Content().IsEmpty()) return;
    const TDbXDataMap& map = *GetSpecialtyDataReadOnly();
    const double scale = GetPScale();
    const double h = map.Get(keys::kTextHeight, 0.0);
    const double f = map.Get(keys::kFrameFactor, kFrameFactor);
    const AcGePoint3d base = BasePoint();
    const AcGePoint3d knee = KneePoint();
    AcGePoint3d at = knee + GetUcsXAxis().normal() * (0.5 * h * scale);
    at.y += 0.25 * h * scale;
    // A hanging frame has its lower edge one frame height below the knee; a standing frame has it
    // at the knee, and no shift is needed.
    if (knee.y <= base.y) at += Hanging(base, knee) * (1.5 * f * h * scale);
    // Together with the 0.25 above, the text lies 0.4 text heights over the lower edge for a
    // factor of 1.2. For height 3 that is 1.2 of the frame's 5.4, which leaves 1.2 above the text
    // as well.
    at.y += (0.5 * (1.5 * f - 1) - 0.25) * h * scale;
    const AcGePoint3d x = UcsToWcs(AcGePoint3d(1, 0, 0), true);
    TDbText text;
    text.setPropertiesFrom(this);
    text.SetText(Content());
    text.SetStyle(map.Get(keys::kTextStyle, AcDbObjectId()));
    text.SetLocation(at);
    text.SetHeight(h, true);
    text.SetRotation(NormalizeAngle(std::atan2(x.y, x.x)));
    // Set after setPropertiesFrom, so that the label's stored colour wins over the copied one.
    text.setColorIndex(map.Get(keys::kColor, 256));
    stream.DrawEntity(text);
}

Acad::ErrorStatus TDbEquRelativeDim::subTransformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    TDbEntity::subTransformBy(transform);
    TDbXDataMap& map = *GetSpecialtyData();
    map.SetAt(keys::kBase, transform * BasePoint());
    map.SetAt(keys::kKnee, transform * KneePoint());
    // A scaled label keeps its proportions: its text and frame grow with it.
    if (const double scale = transform.scale(); scale != 1) {
        // The frame factor is a ratio and stays as it is: scaling by 2 turns height 3 into 6, and
        // the frame grows from 5.4 to 10.8 by itself. A missing key is not created.
        for (const wchar_t* key : {keys::kTextHeight, keys::kTextLength}) {
            if (map.Has(key)) map.SetAt(key, map.Get(key, 0.0) * scale);
        }
    }
    return Acad::eOk;
}

namespace {

/// The keys of the points that the grips move, by grip index.
const wchar_t* const kGripKeys[] = {keys::kBase, keys::kKnee};

}  // namespace

Acad::ErrorStatus TDbEquRelativeDim::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& /*osnapModes*/,
                                                      AcDbIntArray& /*geomIds*/) const {
    assertReadEnabled();
    // The order must match kGripKeys, since a move gets only the index.
    points.append(BasePoint());
    points.append(KneePoint());
    return Acad::eOk;
}

Acad::ErrorStatus TDbEquRelativeDim::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    TDbXDataMap& map = *GetSpecialtyData();
    for (const int index : indices) {
        // Indices without a key are skipped and the others still move.
        if (index < 0 || index >= static_cast<int>(std::size(kGripKeys))) continue;
        const wchar_t* key = kGripKeys[index];
        // Moving one point leaves the other in place. Taking the knee past the base's height flips
        // the frame to the other side at the next drawing.
        map.SetAt(key, map.Get(key, AcGePoint3d::kOrigin) + offset);
    }
    return Acad::eOk;
}
