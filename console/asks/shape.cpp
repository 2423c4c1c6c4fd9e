// The questions about an object's shape: outlines, drawings, faces, boxes and sections.
#include <nlohmann/json.hpp>

#include "asks/ask.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "connection/interfaces_obj.h"
#include "core/curve_chain.h"
#include "core/shell.h"
#include "kernel/draw_stream.h"
#include "kernel/vyx_export.h"
#include "plot/display.h"
#include "script/primitives.h"
#include "script/values.h"

namespace cadhost {
namespace {

// Answers questions about an object's outline, faces, drawing, box and section by calling the
// object and turning the outputs into JSON points and primitives. Statuses go to ask.Result, but
// the JSON is built from what was filled in, whatever the status was. Faces and shells share one
// converter, and the three box questions share one test for an untouched box. Drawings come either
// from the object's own draw call or from the recorded display. Sections are built in two passes,
// records first and then the fills that belong to them.
template <int (TDbInterfacesObj::*make)(TComplexCurve&) const>
Json Chain(const Ask& ask) {
    TComplexCurve chain;
    // The method to call is a template argument, so "outline" and "inner" share this body and
    // differ only in the table below.
    ask.Result((ask.Connectable().*make)(chain));
    Json json = Json::array();
    for (const TDb::TCurveElement& element : chain) {
        json.push_back({{"points", PointsJson({element.start, element.second, element.end})},
                        {"marker", element.marker},
                        {"covered", element.covered},
                        {"width", element.width},
                        {"layer", IdJson(ask.session, element.layer)},
                        {"linetype", IdJson(ask.session, element.linetype)},
                        {"color", element.color}});
    }
    return json;
}

Json Polyline(const Ask& ask) {
    // The polyline is owned here and freed on return. A null pointer is answered as null.
    const std::unique_ptr<AcDbPolyline> polyline(ask.Connectable().MakePolyCurve());
    return polyline ? PrimitiveJson(ask.session, *polyline) : Json();
}

Json Clip(const Ask& ask) {
    QXGePoly2D boundary;
    ask.Result(ask.Base().GetClipBoundary(boundary));
    if (!boundary) return nullptr;
    AcDbPolyline polyline;
    VyxExport2::PolyConvert(boundary, polyline);
    return PrimitiveJson(ask.session, polyline);
}

Json FacesJson(const Entities& faces) {
    Json json = Json::array();
    for (const auto& entity : faces) {
        const AcDbFace* face = AcDbFace::cast(entity.get());
        // Entities that are not faces are skipped, so an index in the answer can differ from the
        // index in the input.
        if (face) json.push_back(PointsJson({face->vertices().begin(), face->vertices().end()}));
    }
    return json;
}

Json Faces(const Ask& ask) {
    AcDbVoidPtrArray faces;
    ask.Result(ask.Connectable().MakePolyCurveFaces(faces));
    // Adopt takes over the raw pointers, and the faces live until FacesJson has returned.
    return FacesJson(Adopt(faces));
}

Json Shell(const Ask& ask) {
    TXShell shell;
    ask.Result(ask.Connectable().GetXBaseShell(shell));
    Entities faces;
    // Each pointer from GetFace becomes owned by the list and is deleted with it.
    for (int i = 0; i < shell.GetCount(); ++i) faces.emplace_back(shell.GetFace(i));
    return FacesJson(faces);
}

template <bool inPlan>
Entities Drawn(const Ask& ask) {
    // An object learns that it is being dragged from the display alone, which chooses 2D or 3D by the view.
    const bool dragging = ask.Find("dragging") && ask["dragging"].Bool();
    const TEntityBase* base = TEntityBase::From(ask.entity);
    // Objects without a kernel base have no draw call of their own and take the display route too.
    // There 3D is chosen by a view at right angles to the plan direction. This route reports no
    // status.
    if (dragging || !base)
        return Displayed(*ask.entity, inPlan ? PlanDirection() : PlanDirection().perpVector(), dragging);
    QXGiExplodeDraw stream;
    ask.Result(inPlan ? base->ExplodeOrDraw2d(stream) : base->ExplodeOrDraw3d(stream));
    return stream.Take();
}

template <bool inPlan>
Json Draw(const Ask& ask) {
    Json json = Json::array();
    for (const auto& entity : Drawn<inPlan>(ask)) json.push_back(PrimitiveJson(ask.session, *entity));
    return json;
}

Json BoxJson(bool answered, const AcGePoint3d& low, const AcGePoint3d& high) {
    return answered ? PointsJson({low, high}) : Json();
}

/// Some objects report success and leave the box as they found it.
bool IsFilled(const AcDbExtents& box) {
    // A default box holds the starting corners, so a box counts as filled as soon as either corner
    // differs from them.
    return box.minPoint() != AcDbExtents().minPoint() || box.maxPoint() != AcDbExtents().maxPoint();
}

Json BodyBox(const Ask& ask) {
    AcDbExtents box;
    ask.Result(ask.Connectable().GetBodyBox(box));
    return BoxJson(IsFilled(box), box.minPoint(), box.maxPoint());
}

Json GeomExtents(const Ask& ask) {
    AcDbExtents box;
    ask.Result(ask.entity->getGeomExtents(box));
    return BoxJson(IsFilled(box), box.minPoint(), box.maxPoint());
}

Json Extents(const Ask& ask) {
    // This call takes two points instead of a box. Starting them at the corners of an empty box
    // lets IsFilled judge them in the same way.
    TADSGePoint3d low = AcDbExtents().minPoint();
    TADSGePoint3d high = AcDbExtents().maxPoint();
    ask.Result(ask.Base().GetExtents(low, high));
    return BoxJson(IsFilled({low, high}), low, high);
}

Json RecordJson(const TObjSectionRecord& record) {
    AcGePoint3dArray points;
    for (const QXGePoly2D::Node& node : record.outline.Nodes()) points.append(node.point);
    // The fills start as an empty list, so a record without fills still has the key.
    return {{"type", record.type}, {"depth", record.depth}, {"points", PointsJson(points)}, {"fills", Json::array()}};
}

/// A fill has the depth of the record that it was made after. One without any record gets an empty one.
Json& RecordOfFill(const TSectionFill& fill, Json& records) {
    if (records.empty()) records.push_back(RecordJson({.depth = fill.Depth()}));
    // The search runs from the back: with records at depths 0, 5 and 5, a fill at depth 5 goes to
    // the third. Depths must be exactly equal, and a fill that matches none goes to the last
    // record.
    const auto match = std::find_if(records.rbegin(), records.rend(),
                                    [&](const Json& record) { return record["depth"] == fill.Depth(); });
    return match == records.rend() ? records.back() : *match;
}

Json Section(const Ask& ask) {
    const std::vector<AcGePoint3d> corners = ask["face"].Points(4);
    const AcDbFace cut(corners[0], corners[1], corners[2], corners[3]);
    TObjSectionRecords records;
    TSectionFills fills;
    ask.Result(ask.Base().GetSection(cut, ask["view"].Direction(), records, fills));
    Json json = Json::array();
    // All records must be in the list before the first fill is placed, because RecordOfFill
    // searches this list and adds an empty record when it finds none.
    for (const TObjSectionRecord& record : records) json.push_back(RecordJson(record));
    for (const TSectionFill& fill : fills) {
        Json& record = RecordOfFill(fill, json);
        for (const QXGeLine& line : fill.Lines()) record["fills"].push_back(PointsJson({line.start, line.end}));
        // The "insert" key appears only when a fill names a block, so a reader must expect it to
        // be missing.
        if (const BlockRefInfo& insert = fill.Block(); !insert.block.isNull()) {
            record["insert"] = {{"block", IdJson(ask.session, insert.block)},
                                {"at", PointJson(insert.position)},
                                {"scale", {insert.scale.sx, insert.scale.sy, insert.scale.sz}}};
        }
    }
    return json;
}

constexpr Question kQuestions[] = {
    {"outline", "of", Chain<&TDbInterfacesObj::MakeCurves>},
    {"inner", "of", Chain<&TDbInterfacesObj::GetCurvesInSide>},
    {"polyline", "of", Polyline},
    {"clip", "of", Clip},
    {"faces", "of", Faces},
    {"shell", "of", Shell},
    {"draw2d", "of dragging", Draw<true>},
    {"draw3d", "of dragging", Draw<false>},
    {"bodyBox", "of", BodyBox},
    {"extents", "of", Extents},
    {"geomExtents", "of", GeomExtents},
    {"section", "of face view", Section},
};

}  // namespace

QuestionTable ShapeQuestions() {
    return kQuestions;
}

}  // namespace cadhost
