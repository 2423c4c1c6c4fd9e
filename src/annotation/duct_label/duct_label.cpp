/*
 * Keeps a duct label's settings in its data map and rebuilds its text from the format and the duct
 * it belongs to. The link to the duct is filed as a persistent reactor; `duct_` only caches it and
 * is found again after each read. Regenerate is the common path to a new text: TransTextToResult
 * has it open the linked duct, while UpdateDataMap hands it the duct's map directly. When the duct
 * is erased, the label drops the link and keeps its last text.
 */
#include "annotation/duct_label/duct_label.h"

#include "annotation/duct_label/duct_label_keys.h"
#include "cad/database/open.h"
#include "connection/filing.h"
#include "core/registration.h"
#include "hvac/hvac_duct.h"
#include "kernel/text.h"

namespace keys = duct_label_keys;
using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbHvacDimension, TDbEntity, EntityClassInfo(L"VYX_HVACDIMENSION", ProxyNotice::kCapitalised));

// Shared by all labels: Fields passes both on as the air for the friction loss, so a change shows
// in a label only once its text is regenerated.
double TDbHvacDimension::m_dDensity = 0.0;
double TDbHvacDimension::m_dMoveVis = 0.0;

namespace {

/// Version 1 carries the map itself; version 2 leaves it to the kernel base.
constexpr int kSelfFiledVersion = 1;
constexpr int kDwgVersion = 2;
constexpr int kDxfVersion = 2;
constexpr double kDefaultArrowLength = 350.0;
constexpr int kRegularArrow = 1;

}  // namespace

// Settings not stored here read as the getters' defaults until they are set, such as elevation
// kind 0, the top of the duct.
TDbHvacDimension::TDbHvacDimension() {
    GetSpecialtyData()->SetAt(keys::kKindName, CString(L"VYX_HVACDIMENSION"));
    GetSpecialtyData()->SetAt(keys::kArrowLength, kDefaultArrowLength);
    GetSpecialtyData()->SetAt(keys::kArrowStyle, kRegularArrow);
}

AcGePoint3d TDbHvacDimension::GetBasePoint() const {
    return Own().Get(keys::kBasePoint, AcGePoint3d::kOrigin);
}
AcGePoint3d TDbHvacDimension::GetLeadPoint() const {
    return Own().Get(keys::kLeadPoint, AcGePoint3d::kOrigin);
}
TDb::HvacDimType TDbHvacDimension::GetType() const {
    return static_cast<TDb::HvacDimType>(Own().Get(keys::kType, 0));
}
CString TDbHvacDimension::GetText() const {
    return Own().Get(keys::kText, L"");
}
CString TDbHvacDimension::GetFormatStr() const {
    return Own().Get(keys::kFormat, L"");
}
AcDbObjectId TDbHvacDimension::GetTextStyle() const {
    return Own().Get(keys::kTextStyle, AcDbObjectId());
}
double TDbHvacDimension::GetTextHeigh() const {
    return Own().Get(keys::kTextHeight, 0.0);
}
double TDbHvacDimension::GetTextAngle() const {
    return Own().Get(keys::kTextAngle, 0.0);
}
double TDbHvacDimension::GetArrowLen() const {
    return Own().Get(keys::kArrowLength, 0.0);
}
int TDbHvacDimension::GetArrowStyle() const {
    return Own().Get(keys::kArrowStyle, 0);
}
int TDbHvacDimension::GetEleType() const {
    return Own().Get(keys::kElevationKind, 0);
}

void TDbHvacDimension::SetBasePoint(const AcGePoint3d& point) {
    SetAt(keys::kBasePoint, point);
}
void TDbHvacDimension::SetLeadPoint(const AcGePoint3d& point) {
    SetAt(keys::kLeadPoint, point);
}
void TDbHvacDimension::SetType(TDb::HvacDimType type) {
    SetAt(keys::kType, static_cast<int>(type));
}
void TDbHvacDimension::SetText(const CString& text) {
    SetAt(keys::kText, text);
}
void TDbHvacDimension::SetFormatStr(const CString& format) {
    SetAt(keys::kFormat, format);
}
void TDbHvacDimension::SetTextStyle(AcDbObjectId style) {
    SetAt(keys::kTextStyle, style);
}
void TDbHvacDimension::SetTextHeigh(double height) {
    SetAt(keys::kTextHeight, height);
}
void TDbHvacDimension::SetTextAngle(double angle) {
    SetAt(keys::kTextAngle, angle);
}
void TDbHvacDimension::SetArrowLen(double length) {
    SetAt(keys::kArrowLength, length);
}
void TDbHvacDimension::SetArrowStyle(int style) {
    SetAt(keys::kArrowStyle, style);
}
void TDbHvacDimension::SetEleType(int kind) {
    SetAt(keys::kElevationKind, kind);
}

// Asks each id for its class, so no object has to be opened. The first live match wins, and a null
// id means that there is none.
AcDbObjectId TDbHvacDimension::FindLabelled(AcRxClass* labelledClass) const {
    for (const AcDbObjectId id : reactors()) {
        if (id.isValid() && !id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(labelledClass)) {
            return id;
        }
    }
    return {};
}

// Has to run after every read, because `duct_` itself is not filed. Answers 1 when a duct was
// found, otherwise 0 with `duct_` null.
int TDbHvacDimension::InitDuctXData() {
    duct_ = FindLabelled(TDbHvacDuct::desc());
    return duct_.isValid();
}

// A map passed in is only borrowed and must outlive the result. Without one the linked duct is
// opened; if that fails, the result has a null `duct`, which Regenerate takes as a reason to stop.
DuctFieldSource TDbHvacDimension::Fields(const TDbXDataMap* map) const {
    DuctFieldSource source{.elevationKind = GetEleType(), .air = {m_dDensity, m_dMoveVis}};
    if (map) {
        source.duct = map;
        return source;
    }
    if (!duct_.isValid() || duct_.isErased()) return source;
    const TAcDbObjectPtr<TDbHvacDuct> duct(duct_);
    if (!duct) return source;
    // The duct is closed when this method returns, so its map is copied; `held` keeps the copy
    // alive for as long as `duct` points to it.
    source.held = std::make_shared<const TDbXDataMap>(*duct->GetSpecialtyData());
    source.duct = source.held.get();
    return source;
}

// Answers 0 and leaves the old text in place when there is no duct data or the format lacks its
// four parts, so a label never falls back to zeros for want of a duct.
int TDbHvacDimension::Regenerate(const TDbXDataMap* ductMap) {
    const DuctFieldSource source = Fields(ductMap);
    if (!source.duct) return 0;
    const std::optional<CString> text = TranslateDuctFormat(GetFormatStr(), source);
    if (!text) return 0;
    SetText(*text);
    return 1;
}

int TDbHvacDimension::TransTextToResult() {
    return Regenerate(nullptr);
}

bool TDbHvacDimension::IsDuctLabel() const {
    // A grid label is no duct label, whatever its C++ base.
    return isKindOf(TDbHvacDimension::desc());
}

// Remembers the duct as the linked one and reads the map from the object at hand, so that it need
// not be opened a second time, which can fail while it is open for writing.
void TDbHvacDimension::UpdateDataMap(const TDbHvacDuct& duct) {
    assertWriteEnabled();
    duct_ = duct.objectId();
    Regenerate(duct.GetSpecialtyData());
}

// The new pose is worked out from the old values before either setter runs. Only the base point
// and the text angle are stored; the lead point and the type serve as input.
void TDbHvacDimension::TurnWithDuct(const AcGePoint3d& pivot, double angle) {
    const LabelPose turned =
        TurnedWithDuct({GetBasePoint(), GetLeadPoint(), static_cast<int>(GetType()), GetTextAngle()}, pivot, angle);
    SetBasePoint(turned.base);
    SetTextAngle(turned.textAngle);
}

// `parts` is cleared only once the split has succeeded, so on an answer of 0 the caller's array is
// untouched.
int TDbHvacDimension::GetEachStr(const CString& text, CStringArray& parts) const {
    const std::optional<LabelParts> split = SplitLabelParts(text);
    if (!split) return 0;
    parts.RemoveAll();
    for (const CString& part : *split) parts.Add(part);
    return 1;
}

// Also called when an erasure is undone, with `erasing` false, and then does nothing.
void TDbHvacDimension::erased(const AcDbObject* watched, bool erasing) {
    if (!erasing || !watched) return;
    bool wasWritable = false;
    // During a notification the label is open for notify only, so it must be upgraded before it
    // changes and put back with the same flag afterwards. If the upgrade fails, the link stays as
    // it was.
    if (upgradeFromNotify(wasWritable) != Acad::eOk) return;
    removePersistentReactor(watched->objectId());
    if (watched->objectId() == duct_) duct_ = AcDbObjectId();
    downgradeToNotify(wasWritable);
}

int TDbHvacDimension::GetFirstVersion() const {
    return 8;
}

Status TDbHvacDimension::subGetClassID(CLSID* classId) const {
    if (classId) *classId = CLSID{0xA25A2B3F, 0x367D, 0x4C95, {0x93, 0xD8, 0x06, 0x3A, 0x24, 0xA3, 0xE7, 0xB2}};
    return Acad::eOk;
}

// The order is base, version, then the map for the old format only. dwgInFields relies on it: the
// version number alone tells it whether a map follows.
Status TDbHvacDimension::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    if (const Status base = TDbEntity::dwgOutFields(filer); base != Acad::eOk) return base;
    if (g_nSaveZarnVer <= kLastSelfFiledMapVersion) {
        filer->writeUInt16(kSelfFiledVersion);
        Own().dwgOutFields(filer);
    } else {
        filer->writeUInt16(kDwgVersion);
    }
    return filer->filerStatus();
}

Status TDbHvacDimension::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const Status base = TDbEntity::dwgInFields(filer); base != Acad::eOk) return base;
    std::uint16_t version = 0;
    filer->readUInt16(&version);
    // A failed read can leave the version at 0, which would pass for the old format and start
    // reading a map that is not there.
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    if (version > kDwgVersion) return KeepNewerLevel(*filer, className(), version, kDwgVersion);
    if (version < kDwgVersion) {
        GetSpecialtyData()->dwgInFields(filer);
        // Set after the map is read, so that the label's present id replaces whatever id the filed
        // map brought along.
        GetSpecialtyData()->SetAt(keys::kThisId, objectId());
    }
    InitDuctXData();
    return filer->filerStatus();
}

// The base class files its part first, as the argument is evaluated before WriteDxfLevel starts on
// this class's level.
Status TDbHvacDimension::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfLevel(TDbEntity::dxfOutFields(filer), filer, className(), kDxfVersion);
}

Status TDbHvacDimension::dxfInFields(AcDbDxfFiler* filer) {
    const Status status = ReadDxfLevel(TDbEntity::dxfInFields(filer), filer, className(), kDxfVersion);
    // The reactors are only relied on after a complete read; on failure `duct_` stays as it was.
    if (status == Acad::eOk) InitDuctXData();
    return status;
}
