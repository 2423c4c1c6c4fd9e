// How a duct label is edited: grips, stretch, transforms, snaps, the palette and its sub-texts.
#include <cmath>

#include "annotation/common/directions.h"
#include "annotation/common/sub_text_rows.h"
#include "annotation/duct_label/duct_label.h"
#include "annotation/duct_label/duct_label_keys.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/point.h"
#include "cad/database/grip_data.h"
#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "connection/stretch_selection.h"
#include "core/text.h"
#include "hvac/hvac_duct.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

namespace keys = duct_label_keys;
using Status = Acad::ErrorStatus;

namespace {

// These values are also the indices into kGripKinds and the order of the stretch points, so all
// three must change together.
enum GripKind { kBaseGrip = 0, kLeadGrip = 1 };

/// The grip's record: its kind and tip, kept with the grip that the host owns.
struct LabelGrip final : AcDbGripData {
    int kind = kBaseGrip;
    int code = 0;
    // Held by the grip itself because GripTip() hands out a pointer into it, which must stay valid
    // as long as the grip does.
    CString tip;
};

const wchar_t* GripTip(AcDbGripData* grip) {
    // A grip of another type gets an empty tip, never a null pointer.
    const auto* label = dynamic_cast<LabelGrip*>(grip);
    return label ? label->tip.GetString() : L"";
}

// Indexed by GripKind, so the rows must keep the order of that enum.
constexpr struct {
    int code;
    const wchar_t* tip;
} kGripKinds[] = {{44, L"标注基点"}, {45, L"引线点"}};

AcGeVector3d Along(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

// Moves the negative half of atan2's range up by a full turn before normalizing: (0,-1) gives -π/2
// and then 3π/2.
double PlanAngle(const AcGeVector3d& direction) {
    const double angle = std::atan2(direction.y, direction.x);
    return NormalizeAngle(angle < 0 ? angle + kTwoPi : angle);
}

}  // namespace

Status TDbHvacDimension::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray&) const {
    assertReadEnabled();
    points.append(GetBasePoint());
    // The array meant for snap modes carries the grip kinds instead. The other overload reads them
    // back from it, and the integer form of subMoveGripPointsAt expects the same values.
    osnapModes.append(kBaseGrip);
    if (IsLeaderType(GetType())) {
        points.append(GetLeadPoint());
        osnapModes.append(kLeadGrip);
    }
    return Acad::eOk;
}

// Builds on the overload above, so both agree on which grips a label type has, and wraps each
// point in a record that carries its kind.
Status TDbHvacDimension::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&, int) const {
    AcGePoint3dArray points;
    AcDbIntArray kinds;
    AcDbIntArray unused;
    const Status status = subGetGripPoints(points, kinds, unused);
    for (int i = 0; i < points.length() && i < 3; ++i) {
        auto* grip = new LabelGrip;
        grip->kind = kinds[i];
        grip->code = kGripKinds[kinds[i]].code;
        grip->tip = kGripKinds[kinds[i]].tip;
        grip->setGripPoint(points[i]);
        // The grip is its own application data. The move method casts this pointer straight back
        // to LabelGrip, so no other type may be stored here.
        grip->setAppData(grip);
        grip->setToolTipFunc(GripTip);
        grips.append(grip);
    }
    return status;
}

// Asks the reactors for the duct on every call and does not rely on the stored id. A label without
// a duct may always move.
int TDbHvacDimension::AllowMoveGirp() const {
    const AcDbObjectId duct = FindLabelled(TDbHvacDuct::desc());
    return !duct.isValid() || !IsInStretchSelection(duct);
}

Status TDbHvacDimension::subMoveGripPointsAt(const AcDbIntArray& kinds, const AcGeVector3d& offset) {
    assertWriteEnabled();
    // A refused move still reports success, so the label simply stays where it is while the
    // stretched duct carries it along.
    if (!AllowMoveGirp() || kinds.isEmpty()) return Acad::eOk;
    for (const int kind : kinds) {
        if (kind == kBaseGrip) SetBasePoint(GetBasePoint() + offset);
        if (kind == kLeadGrip) SetLeadPoint(GetLeadPoint() + offset);
        // The text keeps running from the base point towards the leader.
        if (RunsAgainst(Along(GetTextAngle()), GetLeadPoint() - GetBasePoint())) {
            SetTextAngle(NormalizeAngle(GetTextAngle() + kPi));
        }
    }
    return Acad::eOk;
}

Status TDbHvacDimension::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset, int) {
    AcDbIntArray kinds;
    for (void* data : gripAppData) {
        // Entries without application data are skipped; if none remain, the move below does
        // nothing.
        if (const auto* grip = static_cast<const LabelGrip*>(data)) kinds.append(grip->kind);
    }
    return subMoveGripPointsAt(kinds, offset);
}

// Gives both points for every label type, so index 0 is the base and index 1 the leader point,
// just as in GripKind.
Status TDbHvacDimension::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(GetBasePoint());
    points.append(GetLeadPoint());
    return Acad::eOk;
}

Status TDbHvacDimension::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Stretch indices pass as grip kinds because the two orders match, and the move keeps the same
    // refusal while the duct itself is being stretched.
    return subMoveGripPointsAt(indices, offset);
}

// The points are transformed before the text angle, because the last step compares the new angle
// with the new leader direction.
Status TDbHvacDimension::subTransformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    TDbEntity::subTransformBy(transform);
    SetBasePoint(transform * GetBasePoint());
    // An on-duct label may have no leader point, and a transform gives it none.
    if (GetSpecialtyData()->Has(keys::kLeadPoint)) SetLeadPoint(transform * GetLeadPoint());
    // A scaled label keeps its proportions: the text and the arrow grow with it, where they are set.
    if (const double scale = transform.scale(); scale != 1) {
        // A transform that doubles the label turns a stored height of 3.5 into 7. A key that is
        // not in the map stays out of it.
        for (const wchar_t* key : {keys::kTextHeight, keys::kArrowLength}) {
            if (GetSpecialtyData()->Has(key)) GetSpecialtyData()->SetAt(key, GetSpecialtyData()->Get(key, 0.0) * scale);
        }
    }
    // The text turns with the label; a leader label's text then keeps running towards its leader.
    const AcGeVector3d turned = (transform * Along(GetTextAngle())).orthoProject(AcGeVector3d::kZAxis);
    // The angle is carried as a direction, so rotation and mirroring need no separate case: a
    // quarter turn takes (1,0) to (0,1), an angle of π/2. A transform that stands the text upright
    // leaves no direction in plan, and the old angle is kept.
    if (!turned.isZeroLength()) SetTextAngle(PlanAngle(turned));
    if (IsLeaderType(GetType()) && RunsAgainst(Along(GetTextAngle()), GetLeadPoint() - GetBasePoint())) {
        SetTextAngle(NormalizeAngle(GetTextAngle() + kPi));
    }
    return Acad::eOk;
}

// End and near snaps follow the leader's path, which an on-duct label does not have. Other modes
// are answered by a temporary point at the base.
Status TDbHvacDimension::subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick,
                                           const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                           AcDbIntArray& geomIds) const {
    assertReadEnabled();
    if (mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeNear) {
        if (!IsLeaderType(GetType())) return Acad::eNotImplementedYet;
        AcDbPolyline path;
        const AcGePoint3d corners[] = {GetBasePoint(), GetLeadPoint(), GetDirectPoint()};
        for (int i = 0; i < 3; ++i) path.addVertexAt(i, AcGePoint2d(corners[i].x, corners[i].y));
        // The path is planar, so the whole of it lies at the base point's height even where the
        // leader point is higher or lower.
        path.setElevation(GetBasePoint().z);
        return path.getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
    }
    AcDbPoint point(GetBasePoint());
    return point.getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
}

// Serves both queries and edits: a non-empty value is an edit to apply, an empty one asks for the
// current state. The result is 1 for a key handled here and 0 for any other.
int TDbHvacDimension::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    if (!key || !info) return 0;
    // A plain query may come with the label open only for reading, where asserting write access
    // would fail.
    isWriteEnabled() ? assertWriteEnabled() : assertReadEnabled();
    const std::wstring_view name = key;
    const bool leader = IsLeaderType(GetType());
    TXData* value = info->value;
    const bool pending = value && !value->IsEmpty();
    const auto flags = [&](int both) { info->firstFlag = info->secondFlag = both; };
    // Names and codes are added in pairs so that the two lists stay in step; a caller that lacks
    // either list gets neither.
    const auto choices = [&](std::initializer_list<std::pair<const wchar_t*, int>> rows) {
        if (!info->choiceNames || !info->choiceValues) return;
        for (const auto& [text, code] : rows) {
            info->choiceNames->Add(text);
            info->choiceValues->Add(code);
        }
    };
    // Dereferences the value, so it may be called only when an edit is pending. Emptying the value
    // afterwards shows the caller that the edit has been taken.
    const auto store = [&] {
        SetAt(name, *value);
        *value = TXData();
    };
    if (name == keys::kType) {
        flags(1);
        // The codes are stored as the label's type, so they must equal the HvacDimType values; the
        // order of the rows is free.
        choices({{L"管子左上标注", 1},
                 {L"管子右下标注", 2},
                 {L"管子中间标注", 0},
                 {L"无边框引出标注", 3},
                 {L"有边框引出标注", 4}});
        if (!pending) return 1;
        store();
        // The type is read again because the flag taken at the top still describes the label
        // before the edit.
        if (IsLeaderType(GetType())) {
            SetTextAngle(0);
            // An identity transform moves nothing but runs the end of subTransformBy(), which
            // turns the text round if angle 0 runs against the leader.
            transformBy(AcGeMatrix3d::kIdentity);
        } else {
            ResetDimLoct();
        }
        return 1;
    }
    if (name == keys::kElevationKind) {
        flags(1);
        choices({{L"顶标高", 0}, {L"中线标高", 1}, {L"底标高", 2}});
        if (pending) {
            store();
            // The elevation kind affects what the fields print, so the text is made again at once.
            TransTextToResult();
        }
        return 1;
    }
    if (name == keys::kTextStyle) {
        flags(1);
        if (!value) return 1;
        if (pending) {
            CString styleName;
            // The edit arrives as a style name while the label stores an id. A name that does not
            // resolve changes nothing and stays in the value, not emptied.
            if (value->Get(styleName) && !styleName.IsEmpty()) {
                const AcDbObjectId style = InitTextStyle(styleName);
                if (style.isValid()) {
                    SetTextStyle(style);
                    *value = TXData();
                }
            }
        } else if (const CString current = GetTextStyleName(GetTextStyle()); !current.IsEmpty()) {
            *value = current;
        }
        return 1;
    }
    if (name == keys::kTextHeight) {
        flags(1);
        if (pending) {
            store();
            if (GetType() == TDb::kDimOnDuctMiddle) ResetDimLoct();
        }
        return 1;
    }
    if (name == keys::kTextAngle) {
        flags(leader ? 0 : 1);
        if (!value) return 1;
        double degrees = 0;
        // The palette works in degrees and the label in radians, so 90 is stored as π/2. An edit
        // that does not read as a number leaves the angle alone and the value unconsumed.
        if (pending && value->Get(degrees)) {
            SetTextAngle(degrees * kPi / 180);
            *value = TXData();
        } else if (!pending) {
            *value = GetTextAngle() * 180 / kPi;
        }
        return 1;
    }
    // Only describes the property: a pending value is neither stored nor emptied here, and the
    // same holds for the arrow length below.
    if (name == keys::kArrowStyle) {
        flags(leader ? 1 : 0);
        choices({{L"无箭头", 0}, {L"常规箭头", 1}, {L"十字", 2}, {L"圆点", 3}});
        return 1;
    }
    if (name == keys::kArrowLength) {
        flags(leader ? 1 : 0);
        return 1;
    }
    return 0;
}

long TDbHvacDimension::GetSubTextNum() const {
    // A text that splits into more than four parts still reports four, matching the limit in
    // GetPartText().
    return static_cast<long>(std::min(SubTextParts().size(), kSubTextParts));
}

std::unique_ptr<TDbText> TDbHvacDimension::GetSubText(long index) const {
    return index < 0 ? nullptr : GetPartText(static_cast<unsigned>(index));
}

void TDbHvacDimension::ReplaceSubTextPart(long index, const CString& text) {
    std::vector<CString> parts = SubTextParts();
    // Also keeps an empty list away from front() below, since no index passes when there are no
    // parts.
    if (index < 0 || index >= std::ssize(parts) || index >= static_cast<long>(kSubTextParts)) return;
    parts[index] = text;
    CString joined = parts.front();
    // Joins all the parts, including those past the fourth, so editing one loses none of the
    // others: A, B, C, D with part 2 set to X gives "A|B|X|D".
    for (std::size_t i = 1; i < parts.size(); ++i) joined += L"|" + parts[i];
    // Only the text changes, not the format, so the next regeneration from the format replaces
    // this edit.
    SetText(joined);
}

void TDbHvacDimension::SetSubText(long index, const CString& text) {
    // An empty string is ignored, so a part cannot be cleared this way.
    if (!text.IsEmpty()) ReplaceSubTextPart(index, text);
}

TTextPosition TDbHvacDimension::FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const {
    // Rows are the label's parts, and GetPartText() answers null for a row past the last one.
    return FindInRows([this](int row) { return GetPartText(row); }, pattern, from, range);
}

TTextPosition TDbHvacDimension::ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) {
    if (!replacement || at.row < 0) return {};
    const std::unique_ptr<TDbText> part = GetPartText(at.row);
    if (!part) return {};
    const TTextPosition after = ReplaceInRow(*part, at, replacement, range);
    // The replacement is made in a temporary text, so its result has to be written back to the
    // label. It bypasses SetSubText(), which lets a replacement leave the part empty.
    ReplaceSubTextPart(at.row, part->GetText());
    return after;
}
