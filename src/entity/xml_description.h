// An object's XML description, written as a table with one row for each element:
//
//     const XmlValues value(Map(), transform);
//     return WriteXml({L"VYX_DBHFITTING", L"弯头", L"澄梧对象名称"}, XmlRows{
//         {L"SectionType", L"截面类型", L"截面的形状0:矩形,1:圆形", value.Int(keys::kSection)},
//         {L"Start_point", L"起点位置", nullptr, value.Point(keys::kStart)},
//         {L"Start_Direct", L"起点方向", nullptr, value.Stored(kStartDirection), /*present=*/isArc},
//     } + LineWidthRows(value));
//
// Rows that several families have in common are functions that answer `XmlRows`.
#pragma once

#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "core/keys.h"
#include "system/wide_string.h"

class TDbXDataMap;

struct XmlRow {
    CString tag;
    /// The attributes "name" and "comment". An empty one is left out.
    CString name;
    CString comment;
    CString text;
    bool present = true;
    std::vector<XmlRow> children;
};

using XmlRows = std::vector<XmlRow>;

XmlRows operator+(XmlRows head, const XmlRows& tail);

/// The document whose root element holds these rows, in order.
CString WriteXml(XmlRow root, XmlRows rows);

/// "x,y,z" with six decimals each.
CString XmlText(const AcGePoint3d& point);
CString XmlText(const AcGeVector3d& vector);
CString XmlText(int value);
/// The id as a number that fits a signed 32-bit integer.
CString XmlText(AcDbObjectId id);

/// The values of a map as element texts. An absent key shows zero, or an empty text, unless a fallback is given.
class XmlValues {
public:
    explicit XmlValues(const TDbXDataMap& map, const AcGeMatrix3d& transform = {}) : map_(map), transform_(transform) {}

    const TDbXDataMap& Map() const { return map_; }

    CString Int(keys::Key key, int fallback = 0) const;
    CString Real(keys::Key key, int decimals, double fallback = 0) const;
    CString Text(keys::Key key) const;
    /// The name of the layer, linetype or block whose id is stored.
    CString SymbolName(keys::Key key) const;

    /// These are transformed.
    CString Point(const AcGePoint3d& point) const { return XmlText(transform_ * point); }
    CString Point(keys::Key key) const;
    CString Vector(keys::Key key) const;
    /// A point or vector as it is stored.
    CString Stored(keys::Key key) const;

private:
    const TDbXDataMap& map_;
    AcGeMatrix3d transform_;
};
