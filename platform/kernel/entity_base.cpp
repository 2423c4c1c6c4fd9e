/*
 * Holds what the kernel's entities have in common: the print scale, the layout rotation, the value
 * map and the fields, with their filing, and the answers an entity gives unless its class has its
 * own. Display, exploding, extents and the text queries all run the same two drawing routines and
 * differ only in the stream they pass. TKernelEntity joins this to a host class: its overrides let
 * the host do its part and then call the shared code, or forward to it directly. Writers and
 * readers must keep the same order of values, as the DWG data carries no names for them.
 */
#include "kernel/entity_base.h"

#include "cad/database/database.h"
#include "cad/database/entities/text.h"
#include "cad/database/match_properties.h"
#include "cad/editor/view.h"
#include "cad/graphics/world_draw.h"
#include "kernel/document.h"
#include "kernel/filing.h"
#include "kernel/text.h"

namespace {

constexpr const wchar_t* kSubclass = L"TEntityBase";
/// A map's keys have the last code.
enum DxfCode { kDxfPrintScale = 140, kDxfLayoutRotation = 141, kDxfMapFollows = 290, kDxfMapKey = 300 };

/// The texts of an entity's 2D drawing.
QXGiExplodeDraw::Entities DrawnTexts(const TEntityBase& entity) {
    // The entity is drawn anew on each call, and the texts keep their drawing order. An index into
    // them therefore holds only as long as the entity draws the same texts.
    QXGiExplodeDraw stream;
    entity.ExplodeOrDraw2d(stream);
    QXGiExplodeDraw::Entities drawn = stream.Take();
    std::erase_if(drawn, [](const auto& piece) { return !piece->isKindOf(AcDbText::desc()); });
    return drawn;
}

std::unique_ptr<TDbText> AsKernelText(const AcDbText& drawn, double printScale) {
    auto text = std::make_unique<TDbText>();
    text->setPropertiesFrom(&drawn);
    // A plain drawn text has no print scale to copy, so the caller passes that of the entity which
    // drew it.
    text->SetPScale(printScale);
    text->SetText(drawn.textString());
    text->SetStyle(drawn.textStyle());
    text->SetHeight(drawn.height(), false);
    text->SetLocation(drawn.position());
    text->SetRotation(drawn.rotation());
    return text;
}

// Projects the point on the two sides that meet at corner 0. Comparing with the squared length
// spares a division: on a side of length 4, a point 3 along gives 12, within 0 to 16, and one 5
// along gives 20, outside. The edges count as inside, and the distance from the text's plane plays
// no part.
bool Contains(const AcDbText& text, const AcGePoint3d& point) {
    const auto corners = text.corners();
    const auto within = [&](const AcGeVector3d& side) {
        const double along = (point - corners[0]).dotProduct(side);
        return along >= 0 && along <= side.lengthSqrd();
    };
    return within(corners[1] - corners[0]) && within(corners[3] - corners[0]);
}

}  // namespace

// A new entity takes the scale of the working drawing; reading one from a file then replaces it.
TEntityBase::TEntityBase() : printScale_(DocGetPScale()) {}

// The two kernel branches derive from different host classes, so each needs its own cast. An
// object of neither branch gives null, which callers use as the test for a kernel entity.
TEntityBase* TEntityBase::From(AcDbObject* object) {
    if (TDbCurveEntity* curve = TDbCurveEntity::cast(object)) return curve;
    return TDbEntity::cast(object);
}

const TEntityBase* TEntityBase::From(const AcDbObject* object) {
    return From(const_cast<AcDbObject*>(object));
}

void TEntityBase::SetAt(std::wstring_view key, const TXData& value) {
    // Comes before the change, here and in the setters below, so that an entity not open for write
    // is caught while it is still unaltered.
    HostEntity().assertWriteEnabled();
    map_.SetAt(key, value);
}

// Asks for write access even if the caller only reads, since the pointer lets it change the fields
// at any later time.
TEntityFields* TEntityBase::Fields() {
    HostEntity().assertWriteEnabled();
    return &fields_;
}

void TEntityBase::SetPScale(double scale) {
    HostEntity().assertWriteEnabled();
    printScale_ = scale;
}

void TEntityBase::SetLayoutRotation(double angle) {
    HostEntity().assertWriteEnabled();
    layoutRotation_ = angle;
}

// Made on first use, even through a const entity, so an entity without covers carries only an
// empty pointer. WriteBase does not file these lists.
TEntityBase::CoverLists& TEntityBase::Covers() const {
    if (!covers_) covers_ = std::make_unique<CoverLists>();
    return *covers_;
}

Acad::ErrorStatus TEntityBase::ExplodeOrDraw2d(QXGiExplodeDrawBase& /*stream*/) const {
    return Acad::eNotImplementedYet;
}

// A class that draws only in plan looks the same from every side.
Acad::ErrorStatus TEntityBase::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    return ExplodeOrDraw2d(stream);
}

void TEntityBase::DrawAsSeen(const AcGeVector3d& viewDirection, QXGiExplodeDrawBase& stream) const {
    // TPushProperty passes over a colour that is by block, so without this line such an entity
    // would draw in whatever colour the stream had. Set before the push, it also remains on the
    // stream afterwards.
    stream.SetColor(HostEntity().colorIndex());
    const TPushProperty properties(HostEntity(), stream);
    // Column 2 is the Z axis of the current UCS. Opposite directions count as parallel too, so a
    // view from straight below also gets the 2D drawing.
    const bool inPlan = viewDirection.isParallelTo(acedGetCurrentUCS().column(2), AcGeTol(g_fZero));
    inPlan ? ExplodeOrDraw2d(stream) : ExplodeOrDraw3d(stream);
}

bool TEntityBase::WorldDraw(AcGiWorldDraw* /*context*/) const {
    // False makes the host ask for a drawing per viewport, which is needed because the choice
    // between 2D and 3D depends on each view's direction.
    return false;
}

void TEntityBase::ViewportDraw(AcGiViewportDraw* context) const {
    QXGiDisplayDraw stream(*context, &context->viewport());
    DrawAsSeen(context->viewport().viewDir(), stream);
}

Acad::ErrorStatus TEntityBase::Explode(AcDbVoidPtrArray& entities) const {
    // The array may already hold entities from elsewhere, so success is measured by growth, not by
    // its being non-empty.
    const int before = entities.length();
    QXGiExplodeDraw stream(entities);
    DrawAsSeen(acedGetCurrentView().viewDirection, stream);
    // The caller erases what it has exploded, and must not be left with nothing.
    return entities.length() > before ? Acad::eOk : Acad::eCannotExplodeEntity;
}

// Draws both forms into one stream, so the box covers the entity in plan and in space. Where 3D
// falls back to 2D, each piece merely counts twice. Pieces without extents are passed over, and
// the caller's box is written only on success.
Acad::ErrorStatus TEntityBase::GetDrawnExtents(AcDbExtents& extents) const {
    QXGiExplodeDraw stream;
    ExplodeOrDraw2d(stream);
    ExplodeOrDraw3d(stream);
    AcDbExtents whole;
    for (const auto& piece : stream.Collected()) {
        if (AcDbExtents box; piece->getGeomExtents(box) == Acad::eOk) whole.addExt(box);
    }
    if (!whole.isValid()) return Acad::eInvalidExtents;
    extents = whole;
    return Acad::eOk;
}

// From here to GetFirstVersion stand the answers of an entity that lacks the feature; they leave
// the output arguments untouched.
bool TEntityBase::IsClipMe(const TEntityBase* /*other*/) const {
    return false;
}

bool TEntityBase::IsMeClip() const {
    return false;
}

Acad::ErrorStatus TEntityBase::GetClipBoundary(QXGePoly2D& /*boundary*/) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TEntityBase::GetExtents(TADSGePoint3d& /*low*/, TADSGePoint3d& /*high*/) const {
    return Acad::eNotImplementedYet;
}

bool TEntityBase::GetSection(const AcDbFace& /*cut*/, const AcGeVector3d& /*view*/, TObjSectionRecords& /*records*/,
                             TSectionFills& /*fills*/) const {
    return false;
}

CString TEntityBase::GetXml(const AcGeMatrix3d& /*transform*/) const {
    return {};
}

void TEntityBase::GetTips(TDPtrList<TObjInfoUnit>& /*tips*/) const {}

Acad::ErrorStatus TEntityBase::GetGripText(int /*index*/, CString& /*text*/) const {
    return Acad::eNotImplementedYet;
}

TEntityBase::EditMethod TEntityBase::GetEditMethod() const {
    return nullptr;
}

int TEntityBase::GetFirstVersion() const {
    // With 0, the save version alone decides in WriteBase whether the map follows.
    return 0;
}

void TEntityBase::CopyPropertiesFrom(AcDbEntity* source, unsigned flags) {
    if (!source) return;
    AcDbMatchProperties().copyProperties(source, &HostEntity(), flags);
    // The scale and layout rotation are copied whatever the flags say.
    CopyScaleFrom(source);
}

void TEntityBase::CopyScaleFrom(const AcDbEntity* source) {
    const TEntityBase* other = From(source);
    // A source that is no kernel entity has neither value, so this entity keeps its own.
    if (!other) return;
    SetPScale(other->printScale_);
    SetLayoutRotation(other->layoutRotation_);
}

long TEntityBase::GetSubTextNum() const {
    return std::ssize(DrawnTexts(*this));
}

std::unique_ptr<TDbText> TEntityBase::GetSubText(long index) const {
    const auto texts = DrawnTexts(*this);
    if (index < 0 || index >= std::ssize(texts)) return nullptr;
    // The cast cannot fail, as DrawnTexts keeps nothing but texts. The result is a new object
    // built from the drawing, so changing it does not change this entity.
    return AsKernelText(*AcDbText::cast(texts[index].get()), printScale_);
}

void TEntityBase::SetSubText(long /*index*/, const CString& /*text*/) {}

// Where texts overlap, the one drawn first is found.
std::unique_ptr<TDbText> TEntityBase::HitTestText(const AcGePoint3d& point) const {
    for (const auto& piece : DrawnTexts(*this)) {
        const AcDbText& text = *AcDbText::cast(piece.get());
        if (Contains(text, point)) return AsKernelText(text, printScale_);
    }
    return nullptr;
}

TTextPosition TEntityBase::FindSubText(const wchar_t* /*pattern*/, TTextPosition& /*from*/,
                                       TTextRange* /*range*/) const {
    return {};
}

TTextPosition TEntityBase::ReplaceSubText(const TTextPosition& /*at*/, const wchar_t* /*replacement*/,
                                          TTextRange* /*range*/) {
    return {};
}

Acad::ErrorStatus TEntityBase::WriteBase(AcDbDwgFiler* filer) const {
    // In the old formats a class files its map itself, unless it is too young to know of them.
    const bool mapFollows = filer->filerType() != AcDb::kFileFiler ||
                            std::max(g_nSaveZarnVer, GetFirstVersion()) > kLastSelfFiledMapVersion;
    // ReadBase takes the values in exactly this order. The flag goes into the data itself, so the
    // reader need not work out the version rule: with a last self-filed version n, a class first
    // known in n + 1 has its map written here even when saving as n.
    WriteKernelHeader(*filer);
    filer->writeDouble(printScale_);
    filer->writeDouble(layoutRotation_);
    fields_.FieldMap().dwgOutFields(filer);
    filer->writeBool(mapFollows);
    return mapFollows ? map_.dwgOutFields(filer) : filer->filerStatus();
}

Acad::ErrorStatus TEntityBase::ReadBase(AcDbDwgFiler* filer) {
    // A bad header stops the read before any member has changed.
    if (const auto status = ReadKernelHeader(*filer, kSubclass); status != Acad::eOk) return status;
    filer->readDouble(&printScale_);
    filer->readDouble(&layoutRotation_);
    fields_.FieldMap().dwgInFields(filer);
    // Starts as false, so that a flag that could not be read does not start a read of the map.
    bool mapFollows = false;
    filer->readBool(&mapFollows);
    return mapFollows ? map_.dwgInFields(filer) : filer->filerStatus();
}

Acad::ErrorStatus TEntityBase::WriteBase(AcDbDxfFiler* filer) const {
    WriteKernelHeader(*filer, kSubclass);
    filer->writeDouble(kDxfPrintScale, printScale_);
    filer->writeDouble(kDxfLayoutRotation, layoutRotation_);
    fields_.FieldMap().dxfOutFields(filer);
    // No class writes its map to DXF, whatever the save version.
    filer->writeInt(kDxfMapFollows, true);
    return map_.dxfOutFields(filer);
}

Acad::ErrorStatus TEntityBase::ReadBase(AcDbDxfFiler* filer) {
    if (const auto status = ReadKernelHeader(*filer, kSubclass); status != Acad::eOk) return status;
    printScale_ = ExpectGroup(*filer, kDxfPrintScale).real;
    layoutRotation_ = ExpectGroup(*filer, kDxfLayoutRotation).real;
    fields_.FieldMap().dxfInFields(filer);
    // A file may still say that no map follows, and the map then stays as it was.
    if (ExpectGroup(*filer, kDxfMapFollows).integer == 0) return filer->filerStatus();
    map_.dxfInFields(filer);
    // Nothing of this level follows the map but more entries, where its count fell short. Any group is left unread,
    // to be named with the others that no reader took.
    if (AcDbDxfItem item; filer->readField(item)) {
        // Put back whatever its code is, since looking at a group consumes it.
        filer->pushBackItem();
        if (item.code == kDxfMapKey) {
            filer->addWarning(L"the map holds more entries than its count says; those past the count are not kept");
        }
    }
    return filer->filerStatus();
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::setPropertiesFrom(const AcDbEntity* source, bool doSubents) {
    // Runs before the host's part, so the scale is copied even if that part then fails.
    CopyScaleFrom(source);
    return Host::setPropertiesFrom(source, doSubents);
}

// The host's data is filed first and so must be read first. If that fails, the filer no longer
// stands at the kernel's part, and the host's error is returned unread any further. The three
// filing methods below follow the same rule.
template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::dwgInFields(AcDbDwgFiler* filer) {
    const Acad::ErrorStatus status = Host::dwgInFields(filer);
    return status == Acad::eOk ? ReadBase(filer) : status;
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::dwgOutFields(AcDbDwgFiler* filer) const {
    const Acad::ErrorStatus status = Host::dwgOutFields(filer);
    return status == Acad::eOk ? WriteBase(filer) : status;
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::dxfInFields(AcDbDxfFiler* filer) {
    const Acad::ErrorStatus status = Host::dxfInFields(filer);
    return status == Acad::eOk ? ReadBase(filer) : status;
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::dxfOutFields(AcDbDxfFiler* filer) const {
    const Acad::ErrorStatus status = Host::dxfOutFields(filer);
    return status == Acad::eOk ? WriteBase(filer) : status;
}

// This and the next three only forward, so that the work is written once for both host classes.
template <class Host>
bool TKernelEntity<Host>::subWorldDraw(AcGiWorldDraw* context) const {
    return WorldDraw(context);
}

template <class Host>
void TKernelEntity<Host>::subViewportDraw(AcGiViewportDraw* context) const {
    ViewportDraw(context);
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::subExplode(AcDbVoidPtrArray& entities) const {
    return Explode(entities);
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::subGetGeomExtents(AcDbExtents& extents) const {
    return GetDrawnExtents(extents);
}

template <class Host>
Acad::ErrorStatus TKernelEntity<Host>::subTransformBy(const AcGeMatrix3d& /*transform*/) {
    // Nothing is moved at this level: the call only requires write access and reports success.
    this->assertWriteEnabled();
    return Acad::eOk;
}

// The member bodies are in this source file, so they must be instantiated here for each host class
// in use. Another host class needs a line of its own, or it will not link.
template class TKernelEntity<AcDbEntity>;
template class TKernelEntity<AcDbCurve>;

RX_DEFINE_CLASS(TDbEntity, AcDbEntity, KernelClassInfo(L"VYX_ENTITY"));
RX_DEFINE_CLASS(TDbCurveEntity, AcDbCurve, KernelClassInfo(L"VYX_CURVEENTITY"));

AcDbObjectId TDbEntity::InitLayer(const wchar_t* name, bool create) {
    AcDbDatabase* drawing = acdbCurDwg();
    // The null id also comes back when no drawing is open; given to a stream's SetLayer, it leaves
    // the layer as it is.
    if (!drawing || !name) return {};
    return create ? drawing->ensureLayer(name) : drawing->findLayer(name);
}

Acad::ErrorStatus TDbCurveEntity::TransformBy(const AcGeMatrix3d& transform) {
    // Goes through the host's public method, whose name differs only in its first letter, and not
    // straight to subTransformBy.
    return transformBy(transform);
}
