// Stand-ins for objects of an unknown class or a newer version, which keep what the file said so that it can be written
// back unchanged.
#pragma once

#include <string>

#include "cad/database/entity.h"

struct AcDbProxyData {
    enum class Format : std::uint8_t { kBinary, kDxf };

    std::wstring className;
    std::wstring dxfName;
    std::wstring appName;
    std::int32_t dwgVersion = 0;
    std::int32_t maintenanceVersion = 0;
    std::int32_t proxyFlags = 0;
    Format format = Format::kBinary;
    /// The object's fields as that format holds them; only the file's reader and writer look inside.
    std::string bytes;
};

class AcDbProxyObject : public AcDbObject {
public:
    RX_DECLARE_CLASS(AcDbProxyObject);
    explicit AcDbProxyObject(AcDbProxyData data = {}) : data_(std::move(data)) {}

    const AcDbProxyData& data() const { return data_; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    AcDbProxyData data_;
};

/// Draws nothing and can be erased, but neither transformed nor cloned: the handles in its data could not follow.
class AcDbProxyEntity : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbProxyEntity);
    explicit AcDbProxyEntity(AcDbProxyData data = {}) : data_(std::move(data)) {}

    const AcDbProxyData& data() const { return data_; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                   bool isPrimary) const override;
    Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                     bool isPrimary) const override;

private:
    AcDbProxyData data_;
};

/// The data of either kind of proxy; null for any other object.
const AcDbProxyData* acdbProxyData(const AcDbObject* object);
