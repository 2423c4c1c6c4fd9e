// Stand-ins for objects of an unknown class or a newer version, which keep what the file said so that it can be written
// back unchanged.
#pragma once

#include <string>
#include <vector>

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

/// Draws nothing, can be erased and cloned, but not transformed: its data are not understood. A clone's data are the
/// original's as filed, but for the references among them, which the clone's id mapping translates as any object's.
class AcDbProxyEntity : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbProxyEntity);
    explicit AcDbProxyEntity(AcDbProxyData data = {}) : data_(std::move(data)) {}

    const AcDbProxyData& data() const { return data_; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    AcDbProxyData data_;
    /// While a clone is made: the objects that the data's references name, in their order, still to be written there.
    std::vector<AcDbObjectId> references_;
};

/// A record that a kept record names by its name rather than by a handle, where its kind is known to.
struct AcDbProxyNamedRecord {
    enum class Kind : std::uint8_t { kBlock, kTextStyle, kDimensionStyle };

    Kind kind = Kind::kBlock;
    std::wstring name;
};

/// Those that a proxy's DXF data name, in their order: a dimension's block and dimension style, a leader's or a
/// tolerance's dimension style, a text's style and a block reference's block. None for binary data, nor among the
/// attributes or vertices that follow the record's own groups: an attribute's tag is no block's name.
///
/// A clone into another drawing brings the blocks and text styles along, as it brings the records that an object
/// names by handle, and names them in its data by their names there: an anonymous block is numbered anew. The drawing
/// keeps no dimension styles but as records kept as they came (`acdbKeptDimensionStyle`), which a clone into another
/// drawing brings along under their own names.
std::vector<AcDbProxyNamedRecord> acdbProxyNamedRecords(const AcDbProxyData& data);

/// The dimension style of that name, which the drawing keeps as a record kept as it came; null where it has none.
AcDbObjectId acdbKeptDimensionStyle(const AcDbDatabase& database, std::wstring_view name);

/// The handles that a proxy's data refer to, in their order; none where the data cannot be walked to their end.
std::vector<AcDbHandle> acdbProxyReferences(const AcDbProxyData& data);

/// The handles of the parts of a proxy's DXF data, the vertices or attributes after its own groups and their end, in
/// their order; none for binary data. They are no objects, and a copy's parts have handles of their own.
std::vector<AcDbHandle> acdbProxyPartHandles(const AcDbProxyData& data);

/// The data of either kind of proxy; null for any other object.
///
/// A proxy entity is a record kept as it came. The commands that transform what is selected pass over it and say so,
/// and an explode takes it as filed, without what the original owns or what watches it, as any copy.
const AcDbProxyData* acdbProxyData(const AcDbObject* object);
