/*
 * Writes an entity as a JSON object whose "type" comes first, then its geometry, then its layer,
 * colour and linetype. PrimitiveJson hands the entity to FormOfAny, which tries a list of classes
 * in turn and calls the Form overload of the first that fits. An entity that fits none gets its
 * class name and the common fields only. Each overload takes the session so that all can be called
 * alike, though just the block reference needs it, to name its block.
 */
#include <nlohmann/json.hpp>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/curves/spline.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "script/primitives.h"
#include "script/values.h"

namespace cadhost {
namespace {

// Objects keep the order of insertion, so fields that a caller adds later follow "type" and
// "points".
Json ByPoints(std::string_view type, const AcGePoint3dArray& points) {
    return {{"type", type}, {"points", PointsJson(points)}};
}

Json Form(const Session&, const AcDbPoint& point) {
    return ByPoints("point", {point.position()});
}

Json Form(const Session&, const AcDbLine& line) {
    return ByPoints("line", {line.startPoint(), line.endPoint()});
}

Json Form(const Session&, const AcDbArc& arc) {
    // Start, middle and end fix the arc, its plane and its direction, and are the three points
    // that the reader asks for.
    const GeSegment segment = arc.SegmentAt(0);
    return ByPoints("arc", {segment.Start(), segment.Middle(), segment.End()});
}

Json Form(const Session&, const AcDbFace& face) {
    return ByPoints("face", {face.vertices().begin(), face.vertices().end()});
}

Json Form(const Session&, const AcDbSolid& solid) {
    return ByPoints("solid", {solid.points().begin(), solid.points().end()});
}

Json Form(const Session&, const AcDbHatch& hatch) {
    // Writes loop 0 alone.
    return ByPoints("hatch", hatch.loopPoints(0));
}

Json Form(const Session&, const AcDbCircle& circle) {
    return {{"type", "circle"},
            {"center", PointJson(circle.center())},
            {"normal", PointJson(circle.normal())},
            {"radius", circle.radius()}};
}

Json Form(const Session&, const AcDbSpline& spline) {
    Json weights = Json::array();
    // Weights are fetched one by one, so the list always matches the control points in length.
    for (int i = 0; i < spline.numControlPoints(); ++i) weights.push_back(spline.weightAt(i));
    Json json = ByPoints("spline", {spline.controlPoints().begin(), spline.controlPoints().end()});
    json["degree"] = spline.degree();
    json["knots"] = spline.knots();
    json["weights"] = std::move(weights);
    json["closed"] = spline.isClosed();
    return json;
}

Json Form(const Session&, const AcDbEllipse& ellipse) {
    const GeSegment segment = ellipse.SegmentAt(0);
    return {{"type", "ellipse"},
            {"center", PointJson(ellipse.center())},
            {"normal", PointJson(ellipse.normal())},
            {"major", PointJson(ellipse.majorAxis())},
            {"ratio", ellipse.radiusRatio()},
            {"params", {segment.From(), segment.To()}}};
}

Json Form(const Session&, const AcDbPolyline& polyline) {
    const int count = polyline.numVerts();
    std::vector<AcGePoint3d> points(count);
    std::vector<double> bulges(count), widths(count), endWidths(count);
    for (int i = 0; i < count; ++i) {
        // This overload gives a 3D point in world coordinates, so the elevation needs no field of
        // its own.
        polyline.getPointAt(i, points[i]);
        polyline.getBulgeAt(i, bulges[i]);
        polyline.getWidthsAt(i, widths[i], endWidths[i]);
    }
    Json json = ByPoints("polyline", points);
    json["bulges"] = bulges;
    json["closed"] = polyline.isClosed();
    json["normal"] = PointJson(polyline.normal());
    // With no vertices the width is not asked for and 0 is written. One width throughout becomes a
    // single "width"; otherwise there is one start width for each vertex. Start widths 2, 3 with
    // the same end widths give just "widths", since the reader takes missing end widths from
    // there.
    if (double width = 0; count == 0 || polyline.getConstantWidth(width) == Acad::eOk) {
        json["width"] = width;
    } else {
        json["widths"] = widths;
        // A segment that narrows or widens, such as an arrow's head, ends with another width.
        if (endWidths != widths) json["endWidths"] = endWidths;
    }
    return json;
}

Json Form(const Session&, const AcDbText& text) {
    return {{"type", "text"},
            {"text", TextJson(text.textString())},
            {"at", PointJson(text.alignmentPoint())},
            {"height", text.height()},
            {"rotation", text.rotation()}};
}

Json Form(const Session& session, const AcDbBlockReference& insert) {
    const AcGeScale3d scale = insert.scaleFactors();
    return {{"type", "insert"},
            {"block", IdJson(session, insert.blockTableRecord())},
            {"at", PointJson(insert.position())},
            {"scale", {scale.sx, scale.sy, scale.sz}},
            {"rotation", insert.rotation()}};
}

// Tries the classes from left to right. A cast also accepts derived classes, so a class must be
// listed ahead of its base, or it is written in the base's form. A new Form overload has to stand
// above this template to be found.
template <class Class, class... Others>
Json FormOfAny(const Session& session, const AcDbEntity& entity) {
    if (const Class* typed = Class::cast(&entity)) return Form(session, *typed);
    // Ends the recursion at the last class: without the compile-time test, a call with no classes
    // left would not compile.
    if constexpr (sizeof...(Others) > 0) return FormOfAny<Others...>(session, entity);
    return {{"type", TextJson(entity.isA()->name())}};
}

}  // namespace

Json PrimitiveJson(const Session& session, const AcDbEntity& entity) {
    Json json = FormOfAny<AcDbFace, AcDbLine, AcDbArc, AcDbPolyline, AcDbPoint, AcDbCircle, AcDbEllipse, AcDbSpline,
                          AcDbText, AcDbSolid, AcDbHatch, AcDbBlockReference>(session, entity);
    // Added outside the forms, so an entity without geometry has these too.
    json["layer"] = IdJson(session, entity.layerId());
    json["color"] = entity.colorIndex();
    json["linetype"] = IdJson(session, entity.linetypeId());
    return json;
}

}  // namespace cadhost
