/*
 * Builds an XML text from nested rows: the rows are hung under a root, inserted into a tree depth
 * first, and the tree is written out. The value helpers turn map entries into element texts
 * beforehand, so the tree handles strings only.
 */
#include "entity/xml_description.h"

#include "core/text.h"
#include "kernel/vyx_export.h"
#include "kernel/xdata_map.h"
#include "kernel/xml_tree.h"

namespace {

void Insert(const XmlRow& row, TXmlTree::Position parent, TXmlTree& tree) {
    // An absent row takes its children with it, whatever their own `present` says.
    if (!row.present) return;
    const TXmlTree::Position element = tree.Insert(row.tag, parent);
    if (!row.name.IsEmpty()) tree.SetAttribute(element, L"name", row.name);
    if (!row.comment.IsEmpty()) tree.SetAttribute(element, L"comment", row.comment);
    if (!row.text.IsEmpty()) tree.SetItemText(element, row.text);
    for (const XmlRow& child : row.children) Insert(child, element, tree);
}

}  // namespace

XmlRows operator+(XmlRows head, const XmlRows& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

CString WriteXml(XmlRow root, XmlRows rows) {
    // Replaces children that `root` may already have.
    root.children = std::move(rows);
    TXmlTree tree;
    Insert(root, nullptr, tree);
    return tree.GetXml();
}

CString XmlText(const AcGePoint3d& point) {
    return Format(L"%.6f,%.6f,%.6f", point.x, point.y, point.z);
}

CString XmlText(const AcGeVector3d& vector) {
    return XmlText(AsPoint(vector));
}

CString XmlText(int value) {
    return Format(L"%d", value);
}

CString XmlText(AcDbObjectId id) {
    // Only the low 31 bits are kept: 0x80000010 is written as 16.
    return Format(L"%ld", id.asOldId() & 0x7FFFFFFF);
}

CString XmlValues::Int(keys::Key key, int fallback) const {
    return XmlText(map_.Get(key, fallback));
}

CString XmlValues::Real(keys::Key key, int decimals, double fallback) const {
    return FormatDouble(map_.Get(key, fallback), decimals);
}

CString XmlValues::Text(keys::Key key) const {
    return map_.Get(key, CString());
}

CString XmlValues::SymbolName(keys::Key key) const {
    return VyxExport::GetSymbolName(map_.Get(key, AcDbObjectId()));
}

CString XmlValues::Point(keys::Key key) const {
    // An absent key counts as the origin, which then goes through the transform like a stored
    // point.
    return Point(map_.Get(key, AcGePoint3d()));
}

CString XmlValues::Vector(keys::Key key) const {
    // A move leaves a vector as it is, while a turn or a scale shows in the text.
    return XmlText(transform_ * map_.Get(key, AcGeVector3d()));
}

CString XmlValues::Stored(keys::Key key) const {
    return XmlText(map_.Get(key, AcGePoint3d()));
}
