// How a tray elbow describes itself: tips, the list text and the XML for the package's other modules.
#include "electrical/common/description.h"
#include "electrical/common/partitions.h"
#include "electrical/elbow/elbow.h"

using namespace elbow;
using namespace tray;

namespace {

bool HasTwoLegLengths(const TDbXDataMap& map) {
    const auto code = CodeOf(map.Get(kCode, 0));
    return code && (code->family == Family::kSideDown || code->family == Family::kSideUp);
}

/// The rows of the sizes and directions that both forms write.
XmlRows ShapeRows(const XmlValues& value) {
    return {SizeRow(value, kWidth, L"宽度"),
            SizeRow(value, kHeight, L"高度"),
            SizeRow(value, kLength, L"长度", L"主支长度"),
            SizeRow(value, kLength1, L"长度1", L"分支1长度"),
            SizeRow(value, kLength2, L"长度2", L"分支2长度"),
            VectorRow(value, kMainBranch, L"主分支向量"),
            VectorRow(value, kMinorBranch, L"分支向量"),
            VectorRow(value, kMainOpening, L"主开口方向", L"起始端开口方向"),
            VectorRow(value, kMinorOpening, L"主开口方向", L"起始端开口方向"),
            VectorRow(value, keys::kNormal, L"法相量")};
}

XmlRow CodeRow(const XmlValues& value) {
    return IntRow(value, kCode, L"弯通型号");
}

}  // namespace

void TEImpCabElbow::GetTips(CMapStringToString& tips) const {
    SetTips(GetElbowName(), Map(), Map().Get(keys::kMid, AcGePoint3d()).z, kWidthAndHeight, tips);
}

void TEImpCabElbow::subList() const {
    static constexpr NamedSize kOneLength[] = {{L"长度", kLength}, {L"宽度", kWidth}, {L"高度", kHeight}};
    static constexpr NamedSize kTwoLengths[] = {
        {L"长度1", kLength1}, {L"长度2", kLength2}, {L"宽度", kWidth}, {L"高度", kHeight}};
    if (HasTwoLegLengths(Map())) {
        PrintList(GetElbowName(), Map(), kTwoLengths);
    } else {
        PrintList(GetElbowName(), Map(), kOneLength);
    }
}

CString TEImpCabElbow::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const bool reducing = Map().Get(kReducing, 0) == 1;
    XmlRows partitionData = PartitionDataRows(value);
    for (XmlRow& row : partitionData) row.present = ShowsPartitions(Map());
    return WriteFittingXml(
        TDb::kElbow, L"弯通",
        XmlRows{StyleRow(value), CodeRow(value), IntRow(value, kCorner, L"拐角样式", nullptr, -1),
                PointRow(value, keys::kMid, L"中点", L"中间点"), ConnectDataRow(value, StoredConnectPoints(Map(), 2)),
                IntRow(value, kReducing, L"变径", L"0:否 1:是")} +
            RowsIf(reducing, {SizeRow(value, kMainWidth, L"", L""), SizeRow(value, kBranchWidth, L"", L"")}) +
            ShapeRows(value) + PartitionFlagRows(value, -1) + partitionData + PartitionDirectionRows(value) +
            XmlRows{CoverRow(value), IdRow(OwnerId(), L"弯头ID")});
}

CString TEImpCabElbow::GetXmlUntransformed() const {
    const XmlValues value(Map());
    return WriteFittingXml(TDb::kElbow, L"弯通",
                           XmlRows{StyleRow(value), CodeRow(value), PointRow(value, keys::kMid, L"中点", L"中间点")} +
                               ShapeRows(value) + PartitionFlagRows(value, -1) + PartitionDirectionRows(value) +
                               PartitionDataRows(value) + XmlRows{CoverRow(value), IdRow(OwnerId(), L"弯头ID")});
}
