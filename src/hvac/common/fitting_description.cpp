/*
 * Supplies what duct fittings share in their palette rows, their XML description and their LIST
 * output. The palette rows carry handlers that act on the request, while the XML and LIST
 * functions only read values. A family joins the row groups it needs and hands them to the XML
 * writer under its own name.
 */
#include "hvac/common/fitting_description.h"

#include "cad/editor/transcript.h"
#include "hvac/common/duct_fitting.h"

using namespace fitting_keys;

PaletteRows FittingRows(PaletteRequest& request) {
    // The handler keeps a reference to the request, so the rows must not outlive it.
    return {
        {keys::kShowCenterLine, true, true, kHiddenOrShown},
        {keys::kSingleLine, true, true, kDoubleOrSingle, [&request] { request.Commit(); }},
        {kStartSection, false, false, {{L"矩形", 0}}},
        {kEndSection, false, false, {{L"矩形", 0}}},
        {kLengthMode, false, false, {{L"自动计算", 1}}},
    };
}

PaletteRows PortPointRows(PaletteRequest& request, DuctFitting& fitting) {
    const auto move = [&request, &fitting] {
        const auto point = request.Pending<AcGePoint3d>();
        // What is no point is refused, rather than left for the palette to store under the port's key.
        if (!point) return request.Consume();
        // The entered point becomes an offset for the whole fitting: with (10, 0, 0) stored and
        // (10, 5, 0) entered, everything moves by (0, 5, 0). The transform also carries the port's
        // stored point, which thus ends at the entered one. The old point has to be read before
        // the move.
        fitting.MoveWhole(AcGeMatrix3d::translation(*point - fitting.Map().Get(request.Key(), AcGePoint3d())));
        request.Commit();
    };
    PaletteRows rows;
    // One handler serves all the rows, because it asks the request for the key of the row being
    // edited.
    for (const Key key : fitting.Layout().portPoints) rows.push_back({key, true, true, {}, move});
    return rows;
}

CString WriteFittingXml(const wchar_t* name, XmlRows rows) {
    return WriteXml({L"VYX_DBHFITTING", name, kObjectNameComment}, std::move(rows));
}

XmlRow DrawStyleRow(const XmlValues& value, const wchar_t* comment) {
    return {L"DrawStyle", L"绘制样式", comment, value.Int(kStyle)};
}

XmlRow SectionTypeRow(const XmlValues& value) {
    return {L"SectionType", L"截面类型", L"截面的形状0:矩形,1:圆形", value.Int(keys::kSection)};
}

XmlRow NormalRow(const AcGeVector3d& normal) {
    // The normal is handed in by the caller, unlike the rows that read their value from the stored
    // ones.
    return {L"NormalDir", L"法向量", nullptr, XmlText(normal)};
}

XmlRow ObjectIdRow(const wchar_t* comment, AcDbObjectId id) {
    return {L"Object_ID", L"ID", comment, XmlText(id)};
}

XmlRows MainRunRows(const XmlValues& value) {
    return {
        {L"Start_point", L"起点位置", nullptr, value.Point(kStartPoint)},
        {L"Start_direction", L"起点方向", nullptr, value.Stored(kStartDirection)},
        {L"End_point", L"终点位置", nullptr, value.Point(kEndPoint)},
        {L"End_direction", L"终点方向", nullptr, value.Stored(kEndDirection)},
    };
}

XmlRows SeamRows(const XmlValues& value) {
    return {
        {L"PlusEdge", L"咬口法兰翻边余量", nullptr, value.Real(kSeam, 1)},
        {L"Curve", L"曲率半径", L"弧型部分曲率", value.Real(kCurvature, 1)},
    };
}

XmlRows SystemRows(const XmlValues& value) {
    return {
        {L"System", L"管线类型", L"回风/送风/通风...", value.Text(kSystem)},
        {L"IsSingleLine", L"单线", L"是否是单线: 1/是, 0/不是", value.Int(keys::kSingleLine)},
    };
}

XmlRows LiningRows(const XmlValues& value) {
    return {
        {L"HasLiningLine", L"内衬线", L"是否有内衬线:0/不是, 1/是", value.Int(kLined)},
        {L"LiningLineType", L"内衬线型", L"内衬线型的名称", value.SymbolName(kLiningLinetype)},
    };
}

void ListKind(const wchar_t* name) {
    acutPrintf(L"\n\t\t\t\t\t\t\t\t\t\t\t   暖通：%s", name);
}

void ListHeading(const wchar_t* name, SectionShape section) {
    ListKind(name);
    // A code that is no section leaves out the shape line, since a null string must not reach the
    // format.
    if (const wchar_t* shape = SectionName(section)) acutPrintf(L"\n\t\t\t\t\t\t\t\t\t\t\t   截面：%s", shape);
}

void ListSize(SectionShape section, double width, double height) {
    // A round section keeps its diameter as the width, and its height is not printed. Every other
    // section, flat oval included, is listed by width and thickness.
    if (section == SectionShape::kRound) {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t直径：%.2f", width);
    } else {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t宽度：%.2f\t  厚度：%.2f", width, height);
    }
}

void ListMainSizes(const TDbXDataMap& map) {
    acutPrintf(L"\n\t\t\t\t\t\t\t\t始端宽度：%.2f  末端宽度：%.2f  厚度：%.2f", map.Get(kStartWidth, 0.0),
               map.Get(kEndWidth, 0.0), map.Get(keys::kHeight, 0.0));
}

// Answers whether the section is round, in which case the two end widths were listed as diameters
// and the height was left out.
bool ListMainRun(const wchar_t* name, const TDbXDataMap& map) {
    // Read as a plain number, with 0 for a missing key. A number that is no section gets no shape
    // line and is listed with widths and thickness.
    const int section = map.Get(keys::kSection, 0);
    ListHeading(name, static_cast<SectionShape>(section));
    acutPrintf(L"\n\t\t\t\t\t\t\t\t\t曲率值：%.2f", map.Get(kCurvature, 0.0));
    if (section != static_cast<int>(SectionShape::kRound)) {
        ListMainSizes(map);
        return false;
    }
    acutPrintf(L"\n\t\t\t\t\t\t\t\t始端直径：%.2f  末端直径：%.2f", map.Get(kStartWidth, 0.0), map.Get(kEndWidth, 0.0));
    return true;
}

void ListPoint(const wchar_t* label, const AcGePoint3d& point) {
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s，X=%.4f\t  Y=%.4f\t  Z=%.4f", label, point.x, point.y, point.z);
}

void ListEnds(const TDbXDataMap& map) {
    // A point missing from the map is listed as the origin.
    ListPoint(L"自 点", map.Get(kStartPoint, AcGePoint3d()));
    ListPoint(L"到 点", map.Get(kEndPoint, AcGePoint3d()));
}
