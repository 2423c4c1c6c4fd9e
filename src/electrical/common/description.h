// How trays and their fittings describe themselves: names, tips, list text and the XML rows they have in common.
#pragma once

#include <span>

#include "electrical/common/tray_keys.h"
#include "entity/object_kind.h"
#include "entity/xml_description.h"
#include "system/arrays.h"

namespace tray {

/// A name that is written for a trough, with the word for the map's style in its place.
CString StyledName(CString troughName, const TDbXDataMap& map);

struct NamedSize {
    const wchar_t* label;
    keys::Key key;
};

inline constexpr NamedSize kWidthAndHeight[] = {{L"宽度", kWidth}, {L"高度", kHeight}};
inline constexpr NamedSize kLengthWidthAndHeight[] = {{L"长度", kLength}, {L"宽度", kWidth}, {L"高度", kHeight}};

/// The name, the model, the elevation and the sizes, the numbers cut down to whole ones.
void SetTips(const CString& name, const TDbXDataMap& map, double elevation, std::span<const NamedSize> sizes,
             CMapStringToString& tips);
/// Prints the name, the model and the sizes, rounded.
void PrintList(const CString& name, const TDbXDataMap& map, std::span<const NamedSize> sizes);

/// The document of a fitting; `comment` is the word for its kind.
CString WriteFittingXml(TDb::ObjectKind kind, const wchar_t* comment, XmlRows rows);

/// Rows whose tag is the key. Without a comment, the name stands for both.
XmlRow IntRow(const XmlValues& value, keys::Key key, const wchar_t* name, const wchar_t* comment = nullptr,
              int fallback = 0);
XmlRow SizeRow(const XmlValues& value, keys::Key key, const wchar_t* name, const wchar_t* comment = nullptr);
XmlRow PointRow(const XmlValues& value, keys::Key key, const wchar_t* name, const wchar_t* comment = nullptr);
XmlRow VectorRow(const XmlValues& value, keys::Key key, const wchar_t* name, const wchar_t* comment = nullptr);

XmlRow StyleRow(const XmlValues& value);
XmlRow CoverRow(const XmlValues& value);
XmlRow IdRow(AcDbObjectId id, const wchar_t* comment);
/// "ConnectData", with a child for each port. Without comments, each child's name stands for both.
XmlRow ConnectDataRow(const XmlValues& value, std::span<const AcGePoint3d> ports,
                      std::span<const wchar_t* const> comments = {});
/// The first `count` of the "connectPoint" keys; the origin for one that is absent.
std::vector<AcGePoint3d> StoredConnectPoints(const TDbXDataMap& map, int count);
void StoreConnectPoints(std::span<const AcGePoint3d> ports, TDbXDataMap& map);

/// Two rows each: whether there are boards and whether they are shown; their directions; their lists.
XmlRows PartitionFlagRows(const XmlValues& value, int hasFallback = 0);
XmlRows PartitionDirectionRows(const XmlValues& value);
XmlRows PartitionDataRows(const XmlValues& value);

/// The rows, or none.
inline XmlRows RowsIf(bool present, XmlRows rows) {
    return present ? std::move(rows) : XmlRows();
}

}  // namespace tray
