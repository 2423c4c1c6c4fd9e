/*
 * Turns a tray object's parameter map into tips, command-line text and XML rows. The row functions
 * all go through Row, which settles the tag, name and comment, while XmlValues supplies the text
 * for a key. The connect point functions at the end also read and write the map's port positions.
 */
#include "electrical/common/description.h"

#include "cad/editor/transcript.h"

namespace tray {
namespace {

constexpr int kSizeDecimals = 3;

// The cut comes before formatting because %.0f rounds by itself: 99.7 gives 99 here, but 100 in
// PrintList, which formats the value directly.
CString Truncated(double value) {
    return Format(L"%.0f", std::trunc(value));
}

XmlRow Row(Key tag, const wchar_t* name, const wchar_t* comment, CString text) {
    XmlRow row;
    row.tag = CString(tag);
    row.name = name;
    row.comment = comment ? comment : name;
    row.text = std::move(text);
    return row;
}

}  // namespace

// The name comes by value, so the caller's text stays as it was. A name without the word 槽式, or a
// style that is neither tray nor ladder, passes through unchanged.
CString StyledName(CString troughName, const TDbXDataMap& map) {
    if (StyleOf(map) == Style::kTray) troughName.Replace(L"槽式", L"盘式");
    if (StyleOf(map) == Style::kLadder) troughName.Replace(L"槽式", L"梯式");
    return troughName;
}

void SetTips(const CString& name, const TDbXDataMap& map, double elevation, std::span<const NamedSize> sizes,
             CMapStringToString& tips) {
    tips.SetAt(L"对象类型", name);
    tips.SetAt(L"型号", map.Get(kModel, L""));
    tips.SetAt(L"中心标高", Truncated(elevation));
    // The label is the key in the tips, so two sizes with one label would leave just the later. A
    // size missing from the map shows as 0.
    for (const auto& [label, key] : sizes) tips.SetAt(label, Truncated(map.Get(key, 0.0)));
}

void PrintList(const CString& name, const TDbXDataMap& map, std::span<const NamedSize> sizes) {
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s\n", name);
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L""));
    for (const auto& [label, key] : sizes) acutPrintf(L"\n\t\t\t\t\t%s: %.0f", label, map.Get(key, 0.0));
    acutPrintf(L"\n");
}

// The root row carries the kind as its name and has no text of its own.
CString WriteFittingXml(TDb::ObjectKind kind, const wchar_t* comment, XmlRows rows) {
    return WriteXml(Row(L"VYX_EFITTING", XmlText(kind), comment, {}), std::move(rows));
}

XmlRow IntRow(const XmlValues& value, Key key, const wchar_t* name, const wchar_t* comment, int fallback) {
    return Row(key, name, comment, value.Int(key, fallback));
}

XmlRow SizeRow(const XmlValues& value, Key key, const wchar_t* name, const wchar_t* comment) {
    return Row(key, name, comment, value.Real(key, kSizeDecimals));
}

XmlRow PointRow(const XmlValues& value, Key key, const wchar_t* name, const wchar_t* comment) {
    return Row(key, name, comment, value.Point(key));
}

XmlRow VectorRow(const XmlValues& value, Key key, const wchar_t* name, const wchar_t* comment) {
    return Row(key, name, comment, value.Vector(key));
}

// A map without a style is written as 0, a trough, through IntRow's default fallback.
XmlRow StyleRow(const XmlValues& value) {
    return IntRow(value, kStyle, L"类型", L"0:槽式,1:盘式,2:梯式");
}

XmlRow CoverRow(const XmlValues& value) {
    return IntRow(value, kCover, L"盖板", L"0:不显示,1:显示");
}

XmlRow IdRow(AcDbObjectId id, const wchar_t* comment) {
    return Row(L"Object_ID", L"ID", comment, XmlText(id));
}

XmlRow ConnectDataRow(const XmlValues& value, std::span<const AcGePoint3d> ports,
                      std::span<const wchar_t* const> comments) {
    // The comments may be fewer than the ports: a port past their end gets a null comment, and Row
    // puts its name there instead.
    XmlRow row = Row(L"ConnectData", L"接口点", L"接口点数据", {});
    for (std::size_t i = 0; i < ports.size(); ++i) {
        row.children.push_back(Row(Format(L"ConnectPoint%d", i + 1), Format(L"接口点%d", i + 1),
                                   i < comments.size() ? comments[i] : nullptr, value.Point(ports[i])));
    }
    return row;
}

// The count must not exceed the number of connect point keys, since first() requires that many.
std::vector<AcGePoint3d> StoredConnectPoints(const TDbXDataMap& map, int count) {
    std::vector<AcGePoint3d> points;
    for (const Key key : std::span(kConnectPoint).first(count)) points.push_back(map.Get(key, AcGePoint3d()));
    return points;
}

// Writes as many keys as there are ports and leaves later ones with their old values. More ports
// than keys makes at() throw.
void StoreConnectPoints(std::span<const AcGePoint3d> ports, TDbXDataMap& map) {
    for (std::size_t i = 0; i < ports.size(); ++i) map.SetAt(kConnectPoint.at(i), ports[i]);
}

// The fallback applies to the first row; a missing show flag is written as 0.
XmlRows PartitionFlagRows(const XmlValues& value, int hasFallback) {
    return {IntRow(value, kHasPartitions, L"有无隔板", L"0:无,1:有", hasFallback),
            IntRow(value, kShowPartitions, L"隔板", L"0:不显示,1:显示")};
}

XmlRows PartitionDirectionRows(const XmlValues& value) {
    return {VectorRow(value, kPartitionDirection, L"隔板主向量"),
            VectorRow(value, kPartitionDirection2, L"隔板主向量")};
}

XmlRows PartitionDataRows(const XmlValues& value) {
    constexpr const wchar_t* kForm = L"隔板尺寸*通道码;隔板尺寸*通道码;";
    return {Row(kPartitionData, L"隔板数据", kForm, value.Text(kPartitionData)),
            Row(kPartitionData2, L"隔板数据2", kForm, value.Text(kPartitionData2))};
}

}  // namespace tray
