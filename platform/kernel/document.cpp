#include "kernel/document.h"

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/entity.h"
#include "cad/database/peek.h"
#include "cad/editor/editor.h"
#include "cad/editor/system_variables.h"
#include "kernel/filing.h"

namespace {

/// The configuration's name in the named-object dictionary.
constexpr std::wstring_view kConfigEntry = L"VYX_CONFIG";
constexpr int kDxfPrintScale = 140;
/// Settings kept as they came are none that the drawing reads: the module finds no settings of its kind, and uses a new
/// drawing's, and it cannot change these in the object that it does not read.
constexpr std::wstring_view kInPlaceOfKept =
    L", so that the drawing has a new drawing's settings in place of those that it holds, and keeps no change to them";

AcDbObjectId ConfigId(const AcDbDatabase& database) {
    const AcDbDictionary* root = AcDbDictionary::cast(acdbPeekObject(database.namedObjectsDictionaryId()));
    return root ? root->idAt(kConfigEntry) : AcDbObjectId();
}

TDbConfigPtr AddConfig(const AcDbDatabase& database) {
    const TAcDbObjectPtr<AcDbDictionary> root(database.namedObjectsDictionaryId(), AcDb::kForWrite);
    auto config = std::make_unique<TDbConfig>();
    AcDbObjectId id;
    if (!root || root->setAt(kConfigEntry, config.get(), id) != Acad::eOk) return nullptr;
    return TDbConfigPtr(config.release());
}

}  // namespace

RX_DEFINE_CLASS(TDbConfig, AcDbObject, KernelClassInfo(L"VYX_CONFIG"));

void TDbConfig::SFD(std::wstring_view name, TXData value) {
    assertWriteEnabled();
    TEntityFields::SFD(name, std::move(value));
}

void TDbConfig::SetPScale(double scale) {
    assertWriteEnabled();
    printScale_ = scale;
}

Acad::ErrorStatus TDbConfig::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    if (const auto status = ReadKernelHeader(*filer, className(), kInPlaceOfKept); status != Acad::eOk) return status;
    filer->readDouble(&printScale_);
    return TEntityFields::FieldMap().dwgInFields(filer);
}

Acad::ErrorStatus TDbConfig::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    WriteKernelHeader(*filer);
    filer->writeDouble(printScale_);
    return FieldMap().dwgOutFields(filer);
}

Acad::ErrorStatus TDbConfig::dxfInFields(AcDbDxfFiler* filer) {
    AcDbObject::dxfInFields(filer);
    if (const auto status = ReadKernelHeader(*filer, className(), kInPlaceOfKept); status != Acad::eOk) return status;
    printScale_ = ExpectGroup(*filer, kDxfPrintScale).real;
    return TEntityFields::FieldMap().dxfInFields(filer);
}

Acad::ErrorStatus TDbConfig::dxfOutFields(AcDbDxfFiler* filer) const {
    AcDbObject::dxfOutFields(filer);
    WriteKernelHeader(*filer, className());
    filer->writeDouble(kDxfPrintScale, printScale_);
    return FieldMap().dxfOutFields(filer);
}

TDbConfigPtr GetDwgGlobal(AcDb::OpenMode mode, AcDbDatabase* database) {
    if (!database) database = acdbCurDwg();
    if (!database) return nullptr;
    const AcDbObjectId id = ConfigId(*database);
    if (id.isNull() && mode == AcDb::kForWrite) return AddConfig(*database);
    return TDbConfigPtr(TAcDbObjectPtr<TDbConfig>(id, mode).release());
}

double DocGetPScale() {
    // Without opening it: every new entity asks, whatever its maker holds open.
    const TDbConfig* config = acdbCurDwg() ? TDbConfig::cast(acdbPeekObject(ConfigId(*acdbCurDwg()))) : nullptr;
    return config ? config->GetPScale() : kDefaultPrintScale;
}

void DocSetPScale(double scale) {
    if (const TDbConfigPtr config = GetDwgGlobal(AcDb::kForWrite)) config->SetPScale(scale);
}

CString ZarnPerDocData::CommandName() const {
    const auto names = SystemVariable<CString>(L"CMDNAMES");
    return names.Mid(names.ReverseFind(L'\'') + 1);
}

void ZarnPerDocData::UpdateClip() {
    for (const AcDbObjectId id : std::exchange(modifiedClipped_, {})) {
        if (const TAcDbObjectPtr<AcDbEntity> entity{id}) entity->recordGraphicsModified();
    }
}

ZarnPerDocData* GetCurDocData() {
    // The host has one document.
    static ZarnPerDocData data;
    return curDoc() ? &data : nullptr;
}
