#include "connection/interfaces_obj.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/database/match_properties.h"
#include "cad/editor/system_variables.h"
#include "cad/files/dxf_input.h"
#include "connection/changed_blocks.h"
#include "connection/cover_relation.h"
#include "connection/drawing_state.h"
#include "connection/filing.h"
#include "connection/joints.h"
#include "connection/kept_ports.h"
#include "connection/message_writer.h"
#include "connection/working_record.h"
#include "core/keys.h"
#include "core/registration.h"
#include "kernel/match_prop.h"

RX_DEFINE_CLASS(TDbInterfacesObj, TDbCurveEntity, EntityClassInfo(L"VYX_INTERFACESOBJ", ProxyNotice::kWithoutComma));

namespace {

constexpr int kVersion = 1;

TEntityBase::EditMethod g_editMethod = nullptr;

/// What `use` answers for the record of an object's drawing; 0 for an object that is in none.
template <class Use>
int WithRecordOf(const AcDbObject& object, AcDb::OpenMode mode, Use use) {
    if (!object.database()) return 0;
    const WorkingRecord record(mode, object.database());
    return record && use(*record);
}

// Undo files with an object's state the count of commands started, and so tells, reading it back, which command it
// takes back or does again.
void WriteCommandCountForUndo(AcDbDwgFiler* filer) {
    filer->writeInt32(CommandsStarted());
}

void ReadCommandCountForUndo(AcDbDwgFiler* filer) {
    std::int32_t count = 0;
    filer->readInt32(&count);
    if (filer->filerStatus() == Acad::eOk) NoteGivenBackFrom(count);
}

}  // namespace

const wchar_t* GripText(TDb::Position position) {
    static constexpr struct {
        TDb::Position first;
        TDb::Position last;
        const wchar_t* text;
    } kTexts[] = {
        {TDb::kStartGrip, TDb::kStartGrip, L"改变起点位置"},
        {TDb::kMoveGrip, TDb::kMoveGrip, L"移动"},
        {TDb::kEndGrip, TDb::kEndGrip, L"改变终点位置"},
        {TDb::kFittingPortGrip, TDb::kLastFittingPortGrip, L"端点"},
        {TDb::kEquipmentPortGrip, TDb::kLastEquipmentPortGrip, L"接口夹点"},
        {TDb::kSizeGrip, TDb::kLastSizeGrip, L"调整尺寸"},
        {TDb::kDrawGrip, TDb::kLastDrawGrip, L"启动绘制命令"},
        {TDb::kLabelGrip, TDb::kLastLabelGrip, L"标注"},
        {TDb::kAdjustGrip, TDb::kAdjustGrip, L"调整点"},
    };
    for (const auto& row : kTexts) {
        if (position >= row.first && position <= row.last) return row.text;
    }
    return L"";
}

void SwitchMatchProtocol(AcRxClass* entityClass, bool on) {
    static ZarnMatchProp protocol;
    if (on) {
        entityClass->addX(AcDbMatchProperties::desc(), &protocol);
    } else {
        entityClass->delX(AcDbMatchProperties::desc());
    }
}

TEntityBase::EditMethod TDbInterfacesObj::SetEditMethod(EditMethod method) {
    return std::exchange(g_editMethod, method);
}

TEntityBase::EditMethod TDbInterfacesObj::GetEditMethod() const {
    return g_editMethod;
}

void TDbInterfacesObj::InitMatchProtocol(int on) {
    SwitchMatchProtocol(desc(), on);
}

int TDbInterfacesObj::UpdateRecInterface(const AcDbObjectIdArray& ids) {
    // Each object's ports are asked for by the object itself and by each neighbour, many times over.
    const KeepPorts keep;
    RebuildRelations(ids);
    // Outside a command, as after a drawing is opened, the objects that this changed are settled now, as a command's
    // end would settle them. Left for the next command, which may come to nothing, as an undo with nothing to undo
    // does, they would be taken for objects that command gave back, and their joints guessed again from where their
    // ports lie, which copies stacked on one another make ambiguous.
    if (!ids.isEmpty() && SystemVariable<CString>(L"CMDNAMES").IsEmpty()) {
        const OrderedIdSet touched = std::exchange(StateOf(ids.first().database()).touched, {});
        for (const AcDbObjectId id : touched.Ids()) ReconcileEntries(id);
        FollowChangedBlocks(ids.first().database());
    }
    return 1;
}

int TDbInterfacesObj::HasInterfaceAt(const AcGePoint3d& at) const {
    TInterface port;
    return GetInterface(at, port);
}

std::wstring TDbInterfacesObj::PartnerKey(int index) const {
    return keys::PartnerKeyOf(index);
}

int TDbInterfacesObj::FindInterfaceRec(const AcGePoint3d& at, TInterface& port) const {
    return WithRecordOf(*this, AcDb::kForRead, [&](auto& record) { return record.Find(objectId(), at, port); });
}

int TDbInterfacesObj::UpdateInterfaceRec(const AcGePoint3d& at, const AcGeVector3d& outDir) const {
    return WithRecordOf(*this, AcDb::kForWrite, [&](auto& record) { return record.Update(objectId(), at, outDir); });
}

int TDbInterfacesObj::UpdateInterfaceRec(const AcGePoint3d& from, const AcGePoint3d& to) const {
    return WithRecordOf(*this, AcDb::kForWrite, [&](auto& record) { return record.Update(objectId(), from, to); });
}

int TDbInterfacesObj::UpdateInterfaceRec(const AcGeMatrix3d& transform, const AcGePoint3d* port) const {
    return TransformRecordedPorts(*this, objectId(), transform, port);
}

double TDbInterfacesObj::GetElevation() const {
    if (GetInterfaceCount() < 2) return 0;
    TInterface first;
    TInterface second;
    GetInterface(0, first);
    GetInterface(1, second);
    return Midpoint(first.GetPosition(), second.GetPosition()).z;
}

void TDbInterfacesObj::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    if (outline) MakeCurves(*outline);
    GetCurvesInSide(innerLines);
}

int TDbInterfacesObj::UpdateCoverDisplay() const {
    if (objectId().isNull()) return 0;
    WriteMark(TDb::kOperCover, objectId());
    WriteMark(TDb::kOperRejoin, objectId());
    AcDbObjectIdArray covered;
    GetIdsCoverByMe(covered);
    for (const AcDbObjectId id : covered) WriteMark(TDb::kOperCover, id);
    return 1;
}

int TDbInterfacesObj::FlashCoverDisplay() {
    if (objectId().isNull()) return 0;
    // The objects that this one crosses look at it while they make their outlines, which a writer would forbid.
    const bool wasWritable = isWriteEnabled();
    if (wasWritable) downgradeOpen();
    TCoverReleationManager::UpdateCoverRelation(*this);
    if (wasWritable) upgradeOpen();
    return 1;
}

AcDbObjectId TDbInterfacesObj::DashLayer() const {
    return dashLayer_;
}

void TDbInterfacesObj::SetDashLayer(AcDbObjectId layer) {
    assertWriteEnabled();
    dashLayer_ = layer;
}

AcDbObjectId TDbInterfacesObj::CenterLayer() const {
    return centerLayer_;
}

void TDbInterfacesObj::SetCenterLayer(AcDbObjectId layer) {
    assertWriteEnabled();
    centerLayer_ = layer;
}

Acad::ErrorStatus TDbInterfacesObj::setLayer(AcDbObjectId layer, bool doSubents) {
    const Acad::ErrorStatus status = TDbCurveEntity::setLayer(layer, doSubents);
    if (status == Acad::eOk) DefaultLayersTo(layer);
    return status;
}

Acad::ErrorStatus TDbInterfacesObj::setLayer(const wchar_t* name, bool doSubents) {
    const Acad::ErrorStatus status = TDbCurveEntity::setLayer(name, doSubents);
    DefaultLayersTo(layerId());
    return status;
}

void TDbInterfacesObj::DefaultLayersTo(AcDbObjectId layer) {
    if (!dashLayer_.isValid()) SetDashLayer(layer);
    if (!centerLayer_.isValid()) SetCenterLayer(layer);
}

double TDbInterfacesObj::GetPrintScale() const {
    return GetPScale();
}

void TDbInterfacesObj::SetPrintScale(double scale) {
    SetPScale(scale);
}

double TDbInterfacesObj::GetLayoutRotationAngle() const {
    return GetLayoutRotation();
}

void TDbInterfacesObj::SetLayoutRotationAngle(double angle) {
    SetLayoutRotation(angle);
}

void TDbInterfacesObj::GetKindName(CString& name) const {
    name = desc()->dxfName();
}

void TDbInterfacesObj::GetTips(TDPtrList<TObjInfoUnit>& tips) const {
    CMapStringToString named;
    GetTips(named);
    for (const auto& [name, value] : named) tips.Emplace(TObjInfoUnit{name, value});
}

Acad::ErrorStatus TDbInterfacesObj::GetGripText(int index, CString& text) const {
    text = GripText(ExplainGripIndex(index));
    return Acad::eOk;
}

void TDbInterfacesObj::CopyPropertiesTo(const AcDbObjectIdArray& targets, unsigned flags) {
    for (const AcDbObjectId target : targets) CopyPropertiesTo(target, flags);
}

void TDbInterfacesObj::CopyPropertiesFrom(AcDbEntity* source, unsigned flags) {
    if (!source) return;
    using Flags = AcDbMatchProperties;
    if (flags & Flags::kColorFlag) setColorIndex(source->colorIndex());
    if (!database() || !source->database() || database() == source->database()) {
        if (flags & Flags::kLayerFlag) setLayer(source->layerId());
        if (flags & Flags::kLtypeFlag) setLinetype(source->linetypeId());
        if (flags & Flags::kMaterialFlag) setMaterial(source->materialId());
    }
    if (flags & Flags::kLtscaleFlag) setLinetypeScale(source->linetypeScale());
    setVisibility(source->visibility());
    if (TDbCurveEntity::cast(source)) CopyScaleFrom(source);
}

Acad::ErrorStatus TDbInterfacesObj::copyFrom(const AcRxObject* other) {
    assertWriteEnabled();
    if (!other) return Acad::eOk;
    TDbCurveEntity::copyFrom(other);
    if (const TDbInterfacesObj* source = cast(other)) {
        dashLayer_ = source->dashLayer_;
        centerLayer_ = source->centerLayer_;
    }
    return Acad::eOk;
}

void TDbInterfacesObj::NoteAppended() const {
    appendedIn_ = CommandsStarted();
}

Acad::ErrorStatus TDbInterfacesObj::subErase(bool erasing) {
    const Acad::ErrorStatus status = TDbCurveEntity::subErase(erasing);
    if (!erasing || !database()) return status;
    if (appendedIn_) NoteErasedAppendedIn(*appendedIn_);

    const bool wasJoined = WithRecordOf(*this, AcDb::kForWrite, [&](TDbInterfaceRecord& record) {
        record.disableUndoRecording(true);
        const bool freedAny = RemoveFromRecord(record, objectId());
        record.disableUndoRecording(false);
        return freedAny;
    });
    if (wasJoined) WriteMark(TDb::kOperErased, AcDbObjectId::kNull);
    StateOf(database()).erased.append(objectId());
    UpdateCoverDisplay();
    return status;
}

Acad::ErrorStatus TDbInterfacesObj::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    int version = 0;
    const Acad::ErrorStatus status =
        ReadDwgLevel(TDbCurveEntity::dwgInFields(filer), filer, className(), kVersion, &version);
    if (status != Acad::eOk || version == 0) return status;
    filer->readHardPointerId(&dashLayer_);
    filer->readHardPointerId(&centerLayer_);
    if (filer->filerType() == AcDb::kUndoFiler) {
        ReadEntriesForUndo(*this, filer);
        ReadCommandCountForUndo(filer);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus TDbInterfacesObj::dwgOutFields(AcDbDwgFiler* filer) const {
    const Acad::ErrorStatus status = WriteDwgLevel(TDbCurveEntity::dwgOutFields(filer), filer, kVersion);
    if (status != Acad::eOk) return status;
    filer->writeHardPointerId(dashLayer_);
    filer->writeHardPointerId(centerLayer_);
    if (filer->filerType() == AcDb::kUndoFiler) {
        WriteEntriesForUndo(*this, filer);
        WriteCommandCountForUndo(filer);
    }
    return filer->filerStatus();
}

// The two layers follow the version in DXF as they do in the binary filing, both where either is set, one that is not
// as the null handle. Earlier files wrote each only where it was set, so a lone layer that is set is such a file's, and
// reads as before. It may as well be left of a pair whose partner is lost: a null partner loses nothing, but a set one
// is lost without a word, since the file cannot be told from an earlier one (that would need the level's version
// raised, and earlier builds would then keep today's objects as proxies). A lone layer written as the null handle tells
// that its partner, which was set, is lost; one to no object is named as such, and tells nothing of its partner. A
// reader that does not know them passes over them.
constexpr int kDashLayerCode = 340;
constexpr int kCenterLayerCode = 341;

namespace {

/// For a layer that the level gives more than once.
[[gnu::noinline]] void NoteGivenAgain(AcDbDxfFiler& filer, const wchar_t* level, const wchar_t* what, int code) {
    if (DxfFilerNotes* const notes = DxfNotesOf(filer))
        notes->noteGivenAgain(std::wstring(what) + L" (group " + std::to_wstring(code) + L") of the level " + level,
                              code);
}

/// For a level that gives one of its layers as the null handle and not the other, which was then set and is lost: its
/// elements draw on the object's own layer.
[[gnu::noinline]] void NoteLayerLost(AcDbDxfFiler& filer, const wchar_t* level, bool hasDashLayer) {
    const std::wstring given = hasDashLayer ? L"dash layer" : L"centre layer";
    const std::wstring lost = hasDashLayer ? L"centre layer (group " + std::to_wstring(kCenterLayerCode) + L")"
                                           : L"dash layer (group " + std::to_wstring(kDashLayerCode) + L")";
    const std::wstring drawn = hasDashLayer ? L"its centre lines" : L"its covered pieces";
    filer.addWarning(L"the level " + std::wstring(level) + L" gives its " + given + L" without its " + lost + L"; " +
                     drawn + L" are drawn on the object's own layer");
}

}  // namespace

Acad::ErrorStatus TDbInterfacesObj::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = ReadDxfLevel(TDbCurveEntity::dxfInFields(filer), filer, className(), kVersion);
    if (status != Acad::eOk) return status;
    // A layer given twice keeps the last, as a map keeps the last of a key given twice, and says so.
    int dashLayers = 0;
    int centerLayers = 0;
    // The last layer's handle as the file gives it: one to no object is named as such, and tells nothing of its
    // partner.
    std::int64_t written = 0;
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == kDashLayerCode) {
            ++dashLayers;
            dashLayer_ = item.id;
            written = item.integer;
        } else if (item.code == kCenterLayerCode) {
            ++centerLayers;
            centerLayer_ = item.id;
            written = item.integer;
        } else {
            filer->passOverItem();
        }
    }
    if (dashLayers > 1) [[unlikely]]
        NoteGivenAgain(*filer, className(), L"the dash layer", kDashLayerCode);
    if (centerLayers > 1) [[unlikely]]
        NoteGivenAgain(*filer, className(), L"the centre layer", kCenterLayerCode);
    if ((dashLayers == 0) != (centerLayers == 0) && written == 0 &&
        (dashLayers != 0 ? dashLayer_ : centerLayer_).isNull() && filer->filerStatus() == Acad::eOk) [[unlikely]]
        NoteLayerLost(*filer, className(), dashLayers != 0);
    return filer->filerStatus();
}

Acad::ErrorStatus TDbInterfacesObj::dxfOutFields(AcDbDxfFiler* filer) const {
    const Acad::ErrorStatus status = WriteDxfLevel(TDbCurveEntity::dxfOutFields(filer), filer, className(), kVersion);
    if (status != Acad::eOk) return status;
    // Each layer goes with the other, one that is not set as the null handle, so that a reader tells one lost.
    if (!dashLayer_.isNull() || !centerLayer_.isNull()) {
        filer->writeObjectId(kDashLayerCode, dashLayer_);
        filer->writeObjectId(kCenterLayerCode, centerLayer_);
    }
    return filer->filerStatus();
}

int TDbInterfacesObj::MakePolyCurveQuads(std::vector<Quad>& quads) const {
    AcDbVoidPtrArray entities;
    const int done = MakePolyCurveFaces(entities);
    for (void* entity : entities) {
        const std::unique_ptr<AcDbEntity> owned(static_cast<AcDbEntity*>(entity));
        if (const AcDbFace* face = AcDbFace::cast(owned.get())) quads.push_back(CornersOf(*face));
    }
    return done;
}

namespace {

/// The two questions, asked of the object as each answer is wanted.
class AskedCoverArea final : public CoverArea {
public:
    explicit AskedCoverArea(const TDbInterfacesObj& object) : object_(object) {}
    std::unique_ptr<AcDbPolyline> Boundary() const override {
        return std::unique_ptr<AcDbPolyline>(object_.MakePolyCurve());
    }
    int Faces(std::vector<Quad>& faces) const override { return object_.MakePolyCurveQuads(faces); }

private:
    const TDbInterfacesObj& object_;
};

}  // namespace

std::unique_ptr<CoverArea> TDbInterfacesObj::MakeCoverArea() const {
    return std::make_unique<AskedCoverArea>(*this);
}

bool TDbInterfacesObj::GetOutlineWithExtents(TComplexCurve& outline, AcDbExtents& polylineExtents) const {
    GetGeomExtentsEdge(outline);
    const PolyCurveWithExtents made = MakePolyCurveWithExtents(*this);
    if (made.extents) polylineExtents = *made.extents;
    return made.extents.has_value();
}

Acad::ErrorStatus TDbInterfacesObj::getArea(double& area) const {
    if (const std::unique_ptr<AcDbPolyline> outline{MakePolyCurve()}) {
        outline->setClosed(true);
        outline->getArea(area);
    }
    return Acad::eOk;
}

PolyCurveWithExtents MakePolyCurveWithExtents(const TDbInterfacesObj& object) {
    PolyCurveWithExtents made{std::unique_ptr<AcDbPolyline>(object.MakePolyCurve()), std::nullopt, nullptr};
    if (AcDbExtents extents; made.polyline && made.polyline->getGeomExtents(extents) == Acad::eOk) {
        made.extents = extents;
    }
    return made;
}

PolyCurveWithExtents MakePolyCurveWithArea(const TDbInterfacesObj& object) {
    std::unique_ptr<const CoverArea> area = object.MakeCoverArea();
    // A braced list is evaluated in order: the polyline is made before the area is moved.
    PolyCurveWithExtents made{area->Boundary(), std::nullopt, std::move(area)};
    if (AcDbExtents extents; made.polyline && made.polyline->getGeomExtents(extents) == Acad::eOk) {
        made.extents = extents;
    }
    return made;
}
