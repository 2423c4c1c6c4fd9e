#include "cad/database/proxy.h"

#include "cad/database/filer.h"

RX_DEFINE_HOST_CLASS(AcDbProxyObject, AcDbObject);
RX_DEFINE_HOST_CLASS(AcDbProxyEntity, AcDbEntity);

namespace {

Acad::ErrorStatus ReadData(AcDbDwgFiler& filer, AcDbProxyData& data) {
    filer.readString(&data.className);
    filer.readString(&data.dxfName);
    filer.readString(&data.appName);
    filer.readInt32(&data.dwgVersion);
    filer.readInt32(&data.maintenanceVersion);
    filer.readInt32(&data.proxyFlags);
    bool isDxf = false;
    filer.readBool(&isDxf);
    data.format = isDxf ? AcDbProxyData::Format::kDxf : AcDbProxyData::Format::kBinary;
    return filer.readBytes(&data.bytes);
}

Acad::ErrorStatus WriteData(AcDbDwgFiler& filer, const AcDbProxyData& data) {
    filer.writeString(data.className);
    filer.writeString(data.dxfName);
    filer.writeString(data.appName);
    filer.writeInt32(data.dwgVersion);
    filer.writeInt32(data.maintenanceVersion);
    filer.writeInt32(data.proxyFlags);
    filer.writeBool(data.format == AcDbProxyData::Format::kDxf);
    return filer.writeBytes(data.bytes);
}

}  // namespace

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    return ReadData(*filer, data_);
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    return WriteData(*filer, data_);
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
    AcDbEntity::dwgInFields(filer);
    return ReadData(*filer, data_);
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbEntity::dwgOutFields(filer);
    return WriteData(*filer, data_);
}

Acad::ErrorStatus AcDbProxyEntity::subDeepClone(AcDbObject*, AcDbObject*& clone, AcDbIdMapping&, bool) const {
    clone = nullptr;
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbProxyEntity::subWblockClone(AcRxObject*, AcDbObject*& clone, AcDbIdMapping&, bool) const {
    clone = nullptr;
    return Acad::eNotApplicable;
}

const AcDbProxyData* acdbProxyData(const AcDbObject* object) {
    if (const auto* entity = AcDbProxyEntity::cast(object)) return &entity->data();
    const auto* proxy = AcDbProxyObject::cast(object);
    return proxy ? &proxy->data() : nullptr;
}
