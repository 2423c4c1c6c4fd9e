#include "annotation/cable_label/cable_label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/filer.h"
#include "cad/database/open.h"
#include "cad/database/resbuf.h"
#include "cad/files/dxf_input.h"
#include "connection/filing.h"
#include "connection/interfaces_obj.h"
#include "core/registration.h"
#include "core/ucs.h"
#include "entity/fitting_base.h"
#include "entity/pipe_base.h"
#include "kernel/document.h"
#include "kernel/xdata_map.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbCableDim, TDbEntity, EntityClassInfo(L"VYX_CABLEDIM"));

namespace {

const wchar_t* const kStartLineLength = L"STARTLINELEN";
const wchar_t* const kDownLeadApplication = L"DownLeadXData";
const wchar_t* const kDownLeadCount = L"DownLeadCount";
/// The members that follow the subclass marker in DXF, so that a label survives a DXF file.
constexpr int kDxfVersionCode = 70;

/// The version whose records name the labelled objects by their handles.
constexpr int kHandleVersion = 3;

/// The object that a handle of a version-3 record names. A batch save reads each drawing apart from the working one,
/// so the handles mean the label's own drawing then. Without a drawing to look in, the entry repeats the one before.
AcDbObjectId ResolveListedHandle(const AcDbObject& label, AcDbHandle handle, AcDbObjectId previous) {
    const ZarnPerDocData* document = GetCurDocData();
    const bool batchSave = document && document->CommandName().CompareNoCase(L"W61_WBatSave") == 0;
    const AcDbDatabase* database = batchSave ? label.database() : acdbHostApplicationServices()->workingDatabase();
    if (!database) return previous;
    AcDbObjectId id;
    database->getAcDbObjectId(id, true, handle);
    return id;
}

}  // namespace

DEFINE_CLASS_HOOKS(TDbCableDim);

TDbCableDim::TDbCableDim() = default;

Status TDbCableDim::subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool isPrimary) const {
    assertReadEnabled();
    return AcDbObject::subDeepClone(owner, clone, idMap, isPrimary);
}

Status TDbCableDim::subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool isPrimary) const {
    assertReadEnabled();
    return AcDbObject::subWblockClone(owner, clone, idMap, isPrimary);
}

int TDbCableDim::GetFirstVersion() const {
    return 8;
}

Status TDbCableDim::subGetClassID(CLSID* classId) const {
    if (classId) *classId = CLSID{0x4458C61C, 0x2FD3, 0x41AB, {0x8E, 0x4E, 0x27, 0x6C, 0xC3, 0x65, 0xFF, 0x6E}};
    return Acad::eOk;
}

void TDbCableDim::SetTextHeight(double height) {
    assertWriteEnabled();
    m_dTextHeight = height;
}
void TDbCableDim::SetTextStyleId(AcDbObjectId style) {
    assertWriteEnabled();
    m_idTextStyle = style;
}
void TDbCableDim::SetPrintScale(double scale) {
    assertWriteEnabled();
    SetPScale(scale);
}
double TDbCableDim::GetPrintScale() const {
    return GetPScale();
}
void TDbCableDim::SetLayoutRotationAngle(double angle) {
    assertWriteEnabled();
    SetLayoutRotation(angle);
}
double TDbCableDim::GetLayoutRotationAngle() const {
    return GetLayoutRotation();
}
void TDbCableDim::SetCableLabelType(const wchar_t* type) {
    assertWriteEnabled();
    m_strCableLabelType = type ? type : L"";
}
CString TDbCableDim::GetCableLabelType() const {
    assertReadEnabled();
    return m_strCableLabelType;
}
void TDbCableDim::SetStartPt(const AcGePoint3d& point) {
    assertWriteEnabled();
    m_ptStart = point;
}
void TDbCableDim::SetTurnPt(const AcGePoint3d& point) {
    assertWriteEnabled();
    m_ptTurn = point;
}
void TDbCableDim::SetVtDir(const AcGeVector3d& direction) {
    assertWriteEnabled();
    m_vtDir = (direction.isZeroLength() ? GetUcsXAxis() : direction).normal();
}
void TDbCableDim::SetTextRotation(double angle) {
    assertWriteEnabled();
    m_dTextRotation = angle;
}
bool TDbCableDim::IsTextRotated() const {
    return std::abs(m_dTextRotation) > VyxGeLib::_angSnap;
}
void TDbCableDim::SetTextLayerId(AcDbObjectId layer) {
    assertWriteEnabled();
    m_idTextLayer = layer;
}
void TDbCableDim::SetTextRowDisFact(double factor) {
    assertWriteEnabled();
    m_dTextRowDisFact = factor;
}
void TDbCableDim::SetLableLineColor(unsigned short color) {
    assertWriteEnabled();
    m_nLableLineColor = color;
}
void TDbCableDim::SetLableTextColor(unsigned short color) {
    assertWriteEnabled();
    m_nLableTextColor = color;
}
void TDbCableDim::SetLableStyle(int style) {
    assertWriteEnabled();
    m_nLableStyle = static_cast<unsigned short>(style);
}
void TDbCableDim::SetLableStartStyle(int style) {
    assertWriteEnabled();
    m_nLableStartStyle = static_cast<unsigned short>(style);
}
void TDbCableDim::SetLableEntsType(int type) {
    assertWriteEnabled();
    m_nLableEntsType = static_cast<unsigned short>(type);
}
void TDbCableDim::SetLableFds(const CString& separator) {
    assertWriteEnabled();
    m_strLableFds = separator;
}

double TDbCableDim::GetStartLineLen() const {
    double length = 0;
    GetFields()->GFD(kStartLineLength, length);
    return length == 0 || !std::isfinite(length) ? 1.0 : length;
}

void TDbCableDim::SetStartLineLen(double length) {
    Fields()->SFD(kStartLineLength, length == 0 ? 1.0 : length);
}

void TDbCableDim::ScaleSizes(double scale) {
    m_dTextHeight *= scale;
    m_dMaxTextLen *= scale;
    for (double& width : m_arrLayColWidths) width *= scale;
    // The tick's length only where it is set; without one it stays the default.
    if (double tick = 0; GetFields()->GFD(kStartLineLength, tick) && tick != 0) SetStartLineLen(tick * scale);
}

void TDbCableDim::GetLableEntsIds(AcArray<AcDbObjectId>& ids) const {
    for (const AcDbObjectId id : m_arrLableEntsIds) ids.append(id);
}

void TDbCableDim::SetLableEntsIds(const AcArray<AcDbObjectId>& ids) {
    assertWriteEnabled();
    if (m_nVersion >= kNewestVersion) return;
    for (const AcDbObjectId id : ids) m_arrLableEntsIds.append(id);
    if (ids.isEmpty()) return;
    int runtime = 0;
    if (const TAcDbObjectPtr<AcDbEntity> first(ids[0]); first) {
        const AcDbEntity* entity = first.get();
        if (entity->isKindOf(TDbPipeBase::desc()) || entity->isKindOf(TDbFittingBase::desc())) {
            runtime = TEntityBase::From(entity)->GetSpecialtyDataReadOnly()->Get(L"Runtime", 0);
        }
    }
    InitLableContent(runtime);
}

void TDbCableDim::RenewCableEnts(const AcArray<AcDbObjectId>& ids) {
    assertWriteEnabled();
    m_arrLableEntsIds = ids;
}

void TDbCableDim::ReadReactorID(AcArray<AcDbObjectId>& ids) const {
    ids.setLogicalLength(0);
    for (const AcDbObjectId id : reactors()) {
        if (id.isValid() && !id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(AcDbEntity::desc())) {
            ids.append(id);
        }
    }
}

AcArray<AcDbObjectId> TDbCableDim::LabelledObjects() const {
    if (m_nVersion < kNewestVersion) return m_arrLableEntsIds;
    AcArray<AcDbObjectId> ids;
    ReadReactorID(ids);
    return ids;
}

void TDbCableDim::ReadDownLeadData() {
    m_arrDownLeadPts.setLogicalLength(0);
    TDbXDataMap map;
    if (!map.Read(this, kDownLeadApplication)) return;
    // A map that claims more vertices than it can hold is cut to those it holds.
    const int count = std::min(map.Get(kDownLeadCount, 0), map.Length());
    AcGePoint3d point;
    for (int i = 0; i < count; ++i) {
        map.GetAt(Format(L"%d", i).str(), point);
        m_arrDownLeadPts.append(point);
    }
}

void TDbCableDim::SetDownLeadXData(const AcArray<AcGePoint3d>& points) {
    m_arrDownLeadPts = points;
    // Kept only in memory, they would be lost at the next transform or save.
    if (isWriteEnabled()) WriteDownLeadData();
}

void TDbCableDim::WriteDownLeadData() {
    TDbXDataMap map;
    map.SetAt(kDownLeadCount, m_arrDownLeadPts.length());
    for (int i = 0; i < m_arrDownLeadPts.length(); ++i) map.SetAt(Format(L"%d", i).str(), m_arrDownLeadPts[i]);
    map.Write(this, kDownLeadApplication);
}

namespace {

int LastFlagOf(const AcDbObject& object, const wchar_t* application, int flag) {
    resbuf* items = object.xData(application);
    for (const resbuf* item = items ? items->rbnext : nullptr; item; item = item->rbnext) {
        if (item->restype == AcDb::kDxfXdAsciiString) flag = _wtoi(item->resval.rstring.c_str());
    }
    acutRelRb(items);
    return flag;
}

}  // namespace

void TDbCableDim::ReadIsDimPipeFlow() {
    m_bIsDimPipeFlow = LastFlagOf(*this, L"IsDimPipeFlow", m_bIsDimPipeFlow);
}

void TDbCableDim::ReadIsMulitCableLayDim() {
    m_bIsMultiCableLayDim = LastFlagOf(*this, L"IsMultiCableLayDim", m_bIsMultiCableLayDim);
}

Status TDbCableDim::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    if (const Status base = TDbEntity::dwgOutFields(filer); base != Acad::eOk) return base;
    // A label read from an older version keeps its objects in its record, which only those versions hold.
    const bool listed = m_nVersion < kNewestVersion;
    filer->writeUInt16(listed ? kLastListedVersion : kNewestVersion);
    filer->writeDouble(m_dTextHeight);
    filer->writeDouble(m_dTextRotation);
    filer->writeHardPointerId(m_idTextLayer);
    filer->writeHardPointerId(m_idTextStyle);
    filer->writePoint3d(m_ptStart);
    filer->writePoint3d(m_ptTurn);
    filer->writeVector3d(m_vtDir);
    filer->writeDouble(m_dMaxTextLen * GetPScale());
    filer->writeDouble(m_dTextRowDisFact);
    for (const unsigned short value :
         {m_nLableLineColor, m_nLableTextColor, m_nLableStyle, m_nLableStartStyle, m_nLableEntsType}) {
        filer->writeUInt16(value);
    }
    filer->writeString(m_strCableLabelType);
    if (listed) {
        filer->writeUInt16(static_cast<std::uint16_t>(m_arrLableEntsIds.length()));
        for (const AcDbObjectId id : m_arrLableEntsIds) filer->writeSoftPointerId(id);
    }
    filer->writeString(m_strLableContent);
    filer->writeUInt16(m_nDataValidPrecision);
    filer->writeUInt16(m_nSpare);
    filer->writeDouble(m_dSpare);
    filer->writeString(m_strLableFds);
    if (!listed) {
        filer->writeUInt16(static_cast<std::uint16_t>(m_arrLayColWidths.size()));
        for (const double width : m_arrLayColWidths) filer->writeDouble(width);
        filer->writeString(m_strCabSign);
    }
    return filer->filerStatus();
}

Status TDbCableDim::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const Status base = TDbEntity::dwgInFields(filer); base != Acad::eOk) return base;
    std::uint16_t version = 0;
    filer->readUInt16(&version);
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    if (version > kNewestVersion) return KeepNewerLevel(*filer, className(), version, kNewestVersion);
    m_nVersion = version;
    filer->readDouble(&m_dTextHeight);
    filer->readDouble(&m_dTextRotation);
    filer->readHardPointerId(&m_idTextLayer);
    filer->readHardPointerId(&m_idTextStyle);
    filer->readPoint3d(&m_ptStart);
    filer->readPoint3d(&m_ptTurn);
    filer->readVector3d(&m_vtDir);
    double length = 0;
    filer->readDouble(&length);
    m_dMaxTextLen = GetPScale() != 0 ? length / GetPScale() : 0;
    filer->readDouble(&m_dTextRowDisFact);
    for (unsigned short* value :
         {&m_nLableLineColor, &m_nLableTextColor, &m_nLableStyle, &m_nLableStartStyle, &m_nLableEntsType}) {
        filer->readUInt16(value);
    }
    if (version >= 2) filer->readString(&m_strCableLabelType);
    if (version <= kLastListedVersion) {
        std::int32_t count = 0;
        std::uint16_t stored = 0;
        filer->readUInt16(&stored);
        count = stored;
        m_arrLableEntsIds.setLogicalLength(0);
        AcDbObjectId id;
        for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            if (version == kHandleVersion) {
                AcDbHandle handle = 0;
                filer->readDbHandle(&handle);
                id = ResolveListedHandle(*this, handle, id);
            } else {
                filer->readSoftPointerId(&id);
            }
            m_arrLableEntsIds.append(id);
        }
    }
    filer->readString(&m_strLableContent);
    if (version >= 3) {
        filer->readUInt16(&m_nDataValidPrecision);
        filer->readUInt16(&m_nSpare);
        filer->readDouble(&m_dSpare);
        filer->readString(&m_strLableFds);
    }
    if (version >= kNewestVersion) {
        m_arrLayColWidths.clear();
        std::uint16_t count = 0;
        filer->readUInt16(&count);
        for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            double width = 0;
            filer->readDouble(&width);
            m_arrLayColWidths.push_back(width);
        }
        filer->readString(&m_strCabSign);
    }
    ReadDownLeadData();
    ReadIsDimPipeFlow();
    ReadIsMulitCableLayDim();
    return filer->filerStatus();
}

Status TDbCableDim::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    if (const Status base = TDbEntity::dxfOutFields(filer); base != Acad::eOk) return base;
    filer->writeSubclass(className());
    filer->writeInt(kDxfVersionCode, m_nVersion < kNewestVersion ? kLastListedVersion : kNewestVersion);
    filer->writeDouble(40, m_dTextHeight);
    filer->writeDouble(50, m_dTextRotation);
    filer->writeObjectId(340, m_idTextLayer);
    filer->writeObjectId(341, m_idTextStyle);
    filer->writePoint3d(10, m_ptStart);
    filer->writePoint3d(11, m_ptTurn);
    filer->writeVector3d(12, m_vtDir);
    filer->writeDouble(41, m_dMaxTextLen * GetPScale());
    filer->writeDouble(42, m_dTextRowDisFact);
    filer->writeInt(71, m_nLableLineColor);
    filer->writeInt(72, m_nLableTextColor);
    filer->writeInt(73, m_nLableStyle);
    filer->writeInt(74, m_nLableStartStyle);
    filer->writeInt(75, m_nLableEntsType);
    filer->writeString(1, m_strCableLabelType);
    filer->writeString(2, m_strLableContent);
    filer->writeInt(76, m_nDataValidPrecision);
    filer->writeInt(77, m_nSpare);
    filer->writeDouble(43, m_dSpare);
    filer->writeString(3, m_strLableFds);
    filer->writeString(4, m_strCabSign);
    for (const double width : m_arrLayColWidths) filer->writeDouble(44, width);
    // The leader's vertices too, for a reader that keeps no extended data.
    for (const AcGePoint3d& point : m_arrDownLeadPts) filer->writePoint3d(13, point);
    if (m_nVersion < kNewestVersion) {
        for (const AcDbObjectId id : m_arrLableEntsIds) filer->writeObjectId(331, id);
    }
    return filer->filerStatus();
}

namespace {

/// A field of the level, by its code and as the label names it.
struct Field {
    int code;
    const wchar_t* what;
};

// The level's fields in the order that they are written: those that hold one value each, then the lists, the column
// widths, the leader's vertices and the texts' ids, which may hold none.
constexpr Field kFields[] = {
    {70, L"version"},        {40, L"text height"}, {50, L"text rotation"}, {340, L"text layer"},
    {341, L"text style"},    {10, L"start point"}, {11, L"turn point"},    {12, L"direction"},
    {41, L"longest text"},   {42, L"row spacing"}, {71, L"line colour"},   {72, L"text colour"},
    {73, L"style"},          {74, L"start style"}, {75, L"labelled kind"}, {1, L"label type"},
    {2, L"content"},         {76, L"precision"},   {77, L"spare integer"}, {43, L"spare real"},
    {3, L"field separator"}, {4, L"cable sign"},   {44, L"column widths"}, {13, L"leader's vertices"},
    {331, L"texts' ids"},
};
/// The code of the first list, the column widths.
constexpr int kFirstListCode = 44;
/// The number of fields before it, which hold one value each.
constexpr auto kSingleFields =
    static_cast<std::size_t>(std::ranges::find(kFields, kFirstListCode, &Field::code) - std::begin(kFields));
static_assert(kSingleFields < std::size(kFields), "the lists follow the fields of one value");
constexpr int kLastSingleFieldCode = [] {
    int last = 0;
    for (std::size_t i = 0; i < kSingleFields; ++i) last = std::max(last, kFields[i].code);
    return last;
}();

/// Whether a code is of a field that holds one value, by the code.
constexpr auto kIsSingleField = [] {
    std::array<bool, kLastSingleFieldCode + 1> single{};
    for (std::size_t i = 0; i < kSingleFields; ++i) single[static_cast<std::size_t>(kFields[i].code)] = true;
    return single;
}();

bool IsSingleField(int code) {
    return code >= 0 && code <= kLastSingleFieldCode && kIsSingleField[static_cast<std::size_t>(code)];
}

std::wstring FieldWords(const Field& field) {
    return L"its " + std::wstring(field.what) + L" (group " + std::to_wstring(field.code) + L")";
}

[[gnu::noinline]] void NoteFieldGivenAgain(AcDbDxfFiler& filer, const Field& field) {
    if (DxfFilerNotes* const notes = DxfNotesOf(filer)) notes->noteGivenAgain(FieldWords(field), field.code);
}

/// Names the field that the level lacks before the first of the fields that follow it that the level gives, as a
/// missing marker is named before the group in its place.
[[gnu::noinline]] void NoteFieldMissing(AcDbDxfFiler& filer, const wchar_t* level, std::size_t missing) {
    std::wstring next;
    const DxfFilerNotes* const notes = DxfNotesOf(filer);
    for (std::size_t at = missing + 1; notes && at < std::size(kFields) && next.empty(); ++at) {
        next = notes->describeGroup(kFields[at].code);
    }
    filer.addWarning(FieldWords(kFields[missing]) + L" is missing " +
                     (next.empty() ? L"at the end of the level " + std::wstring(level) : L"before group " + next) +
                     L"; it has a new label's value");
}

/// The field that holds this code.
const Field& FieldOf(int code) {
    return *std::ranges::find(kFields, code, &Field::code);
}

/// The fields of 16 bits are those of DXF's codes of 16-bit integers, 70 to 79, but for the version, which the level
/// reads as an int; their codes run on from the first, in their members' order.
constexpr bool IsShortCode(int code) {
    constexpr int kLastShortCode = 79;
    return code > kDxfVersionCode && code <= kLastShortCode;
}
constexpr int kFirstShortCode = [] {
    int first = std::numeric_limits<int>::max();
    for (const Field& field : kFields) {
        if (IsShortCode(field.code)) first = std::min(first, field.code);
    }
    return first;
}();
constexpr auto kShortFields = static_cast<std::size_t>(std::ranges::count_if(kFields, IsShortCode, &Field::code));
static_assert(
    [] {
        for (int code = kFirstShortCode; code < kFirstShortCode + static_cast<int>(kShortFields); ++code) {
            if (std::ranges::find(kFields, code, &Field::code) == std::end(kFields)) return false;
        }
        return true;
    }(),
    "the fields of 16 bits have the codes that run on from the first");

/// The group as the filer names it, less its code: its value, and its line where the filer reads a file.
std::wstring ValueWords(const std::wstring& group) {
    return group.substr(group.find(L' ') + 1);
}

/// A field's value that its member cannot hold, as the filer names the group, and the mark of the last value that it
/// could hold given before it in the level, 0 for none.
struct OutOfRange {
    std::size_t field;
    std::wstring group;
    std::size_t before;
};

/// Names a field's value that its member cannot hold. Given last, it puts the new label's value there, in place of the
/// last value given before it that the member could hold; given before another, it is not kept.
[[gnu::noinline]] void NoteOutOfRange(AcDbDxfFiler& filer, const OutOfRange& value, bool isLast) {
    const int code = kFirstShortCode + static_cast<int>(value.field);
    const DxfFilerNotes* const notes = isLast && value.before ? DxfNotesOf(filer) : nullptr;
    const std::wstring before = notes ? notes->describeMark(value.before) : std::wstring();
    filer.addWarning(FieldWords(FieldOf(code)) + L" holds " + ValueWords(value.group) + L", which is not within 0 to " +
                     std::to_wstring(std::numeric_limits<unsigned short>::max()) +
                     (!isLast ? std::wstring(L"; it is not kept")
                      : before.empty()
                          ? std::wstring(L"; it has a new label's value")
                          : L"; it has a new label's value, not the " + ValueWords(before) + L" given before it"));
}

/// Names a point of the level that lost its z, which is 0 now, as the filer names any point's: by its code, its x and
/// y as the file gives them, and its line.
[[gnu::noinline]] void NoteMissingZ(AcDbDxfFiler& filer, int code) {
    const DxfFilerNotes* const notes = DxfNotesOf(filer);
    // `10 "3000" at line 955`, and the y's group after it.
    const std::wstring x = filer.describeItem();
    const std::wstring y = notes ? notes->describeMark(notes->nextMark() - 1) : std::wstring();
    const auto value = [](const std::wstring& group) {
        const std::size_t open = group.find(L'"');
        const std::size_t close = group.rfind(L'"');
        return open < close ? group.substr(open + 1, close - open - 1) : std::wstring();
    };
    const std::size_t line = x.find(L" at line ");
    const std::wstring where = value(x).empty() || value(y).empty()
                                   ? std::wstring()
                                   : L" \"" + value(x) + L"," + value(y) + L"\"" +
                                         (line == std::wstring::npos ? std::wstring() : x.substr(line));
    constexpr int kZStep = 20;  // A point's z follows its x twenty codes on.
    filer.addWarning(L"point " + std::to_wstring(code) + where + L" has no z (group " + std::to_wstring(code + kZStep) +
                     L"); it is 0 now");
}

/// Keeps the label whose level's version is missing as it came, naming the group that stands first after its marker.
[[gnu::noinline]] Status KeepWithoutVersion(AcDbDxfFiler& filer, const wchar_t* level, int firstCode) {
    const DxfFilerNotes* const notes = DxfNotesOf(filer);
    std::wstring found = notes ? notes->describeGroup(firstCode) : std::wstring();
    if (found.empty()) found = std::to_wstring(firstCode);
    return KeepLevelWithoutVersion(filer, level, found);
}

}  // namespace

Status TDbCableDim::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const Status base = TDbEntity::dxfInFields(filer); base != Acad::eOk) return base;
    // A record that ends before its level's marker reads as a label with its defaults there, and says so; one that ends
    // at it has the marker without the version, and is kept as it came as any level of ours is. Fields without their
    // marker, shown by the version that every record of the level holds, are refused rather than given defaults, where
    // a duct's or a fitting's level keeps its defaults without its marker whatever follows.
    const bool hasLevel = filer->atSubclassData(className());
    if (!hasLevel && filer->failsWithoutMarker(className(), kDxfVersionCode)) return filer->filerStatus();
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    if (!hasLevel) WarnOfLevelDefaults(filer, className(), L"is missing");
    AcDbDxfItem item;
    double length = -1;
    m_arrLayColWidths.clear();
    AcArray<AcDbObjectId> ids;
    AcArray<AcGePoint3d> vertices;
    // How often each field is given, by its code, so that one given again is named with the one kept, the last.
    std::array<unsigned char, kLastSingleFieldCode + 1> given{};
    Status read = hasLevel ? filer->readItem(&item) : Acad::eEndOfFile;
    // The record's end or another marker just after it: the level has its marker and not its version.
    if (hasLevel && (read != Acad::eOk || item.code == AcDbDxfFiler::kSubclassCode)) [[unlikely]] {
        if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
        return KeepLevelWithoutVersion(*filer, className(), read == Acad::eOk ? &item : nullptr);
    }
    const int firstCode = item.code;
    // A field of 16 bits, of the groups from kFirstShortCode; one out of their range has the new label's value, which
    // its member holds before the read of an opened file, and is named once the level is read, which tells whether a
    // later value is kept. Given last, it is not the one kept among those given again, and its own word names the one
    // given before it.
    const std::array<unsigned short, kShortFields> fresh = {
        m_nLableLineColor, m_nLableTextColor,     m_nLableStyle, m_nLableStartStyle,
        m_nLableEntsType,  m_nDataValidPrecision, m_nSpare};
    std::array<bool, kShortFields> isLastOutOfRange{};
    std::array<std::size_t, kShortFields> lastInRange{};  // The mark of each field's last value within range.
    std::vector<OutOfRange> outOfRange;
    DxfFilerNotes* const notes = DxfNotesOf(*filer);
    const auto take = [&](unsigned short& member) {
        const auto field = static_cast<std::size_t>(item.code - kFirstShortCode);
        isLastOutOfRange[field] = item.integer < 0 || item.integer > std::numeric_limits<unsigned short>::max();
        if (!isLastOutOfRange[field]) [[likely]] {
            member = static_cast<unsigned short>(item.integer);
            // The field is one group: the item just read is the one before the next mark.
            if (notes) lastInRange[field] = notes->nextMark() - 1;
        } else {
            member = fresh[field];
            std::wstring group = filer->describeItem();
            if (group.empty()) group = std::to_wstring(item.code) + L" \"" + std::to_wstring(item.integer) + L"\"";
            outOfRange.push_back({field, std::move(group), lastInRange[field]});
        }
    };
    // The level is the object's last: its fields run to the record's end, or to a marker, which is not one of them.
    for (; read == Acad::eOk && item.code != AcDbDxfFiler::kSubclassCode; read = filer->readItem(&item)) {
        if (IsSingleField(item.code) && given[item.code] < 2) ++given[item.code];
        // Every label writes its points with their z.
        if (item.code >= 10 && item.code <= 12 && !item.hasZ) [[unlikely]]
            NoteMissingZ(*filer, item.code);
        switch (item.code) {
            case kDxfVersionCode:
                if (item.integer > kNewestVersion)
                    return KeepNewerLevel(*filer, className(), item.integer, kNewestVersion);
                m_nVersion = static_cast<int>(item.integer);
                break;
            case 40: m_dTextHeight = item.real; break;
            case 50: m_dTextRotation = item.real; break;
            case 340: m_idTextLayer = item.id; break;
            case 341: m_idTextStyle = item.id; break;
            case 10: m_ptStart = item.point; break;
            case 11: m_ptTurn = item.point; break;
            case 12: m_vtDir = item.point.asVector(); break;
            case 41: length = item.real; break;
            case 42: m_dTextRowDisFact = item.real; break;
            case 71: take(m_nLableLineColor); break;
            case 72: take(m_nLableTextColor); break;
            case 73: take(m_nLableStyle); break;
            case 74: take(m_nLableStartStyle); break;
            case 75: take(m_nLableEntsType); break;
            case 1: m_strCableLabelType = item.text; break;
            case 2: m_strLableContent = item.text; break;
            case 76: take(m_nDataValidPrecision); break;
            case 77: take(m_nSpare); break;
            case 43: m_dSpare = item.real; break;
            case 3: m_strLableFds = item.text; break;
            case 4: m_strCabSign = item.text; break;
            case 44: m_arrLayColWidths.push_back(item.real); break;
            case 331: ids.append(item.id); break;
            case 13: vertices.append(item.point); break;
            // Named among the groups that are not kept; the fields after it are read.
            default: filer->passOverItem(); break;
        }
    }
    if (read == Acad::eOk) filer->pushBackItem();
    // The version tells what the fields are, as every level's does, and the level cannot be read without it: a label
    // of version 4 or earlier names its texts by their ids, which one read as the newest would drop. It is kept as it
    // came.
    if (hasLevel && given[kDxfVersionCode] == 0) [[unlikely]]
        return KeepWithoutVersion(*filer, className(), firstCode);
    for (auto value = outOfRange.begin(); value != outOfRange.end(); ++value) [[unlikely]] {
            const bool isLater = std::any_of(value + 1, outOfRange.end(),
                                             [&](const OutOfRange& later) { return later.field == value->field; });
            NoteOutOfRange(*filer, *value, isLastOutOfRange[value->field] && !isLater);
        }
    for (std::size_t field = 0; field < kSingleFields; ++field) {
        const auto code = static_cast<std::size_t>(kFields[field].code);
        const bool isOutOfRange = code >= kFirstShortCode && code < kFirstShortCode + kShortFields &&
                                  isLastOutOfRange[code - kFirstShortCode];
        if (given[code] > 1 && !isOutOfRange) [[unlikely]]
            NoteFieldGivenAgain(*filer, kFields[field]);
        // Every label writes each of them: one that its level lacks is lost, and has a new label's value.
        if (hasLevel && given[code] == 0) [[unlikely]]
            NoteFieldMissing(*filer, className(), field);
    }
    if (length >= 0) m_dMaxTextLen = GetPScale() != 0 ? length / GetPScale() : 0;
    if (m_nVersion < kNewestVersion) m_arrLableEntsIds = ids;
    ReadDownLeadData();
    if (m_arrDownLeadPts.isEmpty() && !vertices.isEmpty()) SetDownLeadXData(vertices);
    ReadIsDimPipeFlow();
    ReadIsMulitCableLayDim();
    return filer->filerStatus();
}
