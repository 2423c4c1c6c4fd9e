/*
 * Turns the JSON of one plain entity into an entity object that the caller owns; nothing here adds
 * it to a drawing. ReadPrimitive picks a row of kForms by the "type" field, checks the field names
 * against that row, calls the row's function for the geometry and then sets layer, colour and
 * linetype. Bad input ends in a StepError. The session is passed along because blocks, layers and
 * linetypes are given by name.
 */
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "cad/geometry/polar.h"
#include "kernel/shapes.h"
#include "script/primitives.h"
#include "script/session.h"

namespace cadhost {
namespace {

using Entity = std::unique_ptr<AcDbEntity>;

// The fallback covers only a missing field; one of the wrong type still throws.
double RealOr(const JsonView& json, std::string_view field, double fallback) {
    return json.Has(field) ? json[field].Real() : fallback;
}

// Has unit length: [0, 0, 5] gives (0, 0, 1). Direction refuses a zero vector before it is
// normalized.
AcGeVector3d NormalOf(const JsonView& json) {
    return json.Has("normal") ? json["normal"].Direction().normal() : AcGeVector3d::kZAxis;
}

/// One for each vertex; the fallback for each when the field is missing.
std::vector<double> PerVertex(const JsonView& json, std::string_view field, std::size_t count, double fallback) {
    // Reals throws unless the list has exactly count entries, so callers can index the result by
    // vertex.
    return json.Has(field) ? json[field].Reals(count) : std::vector(count, fallback);
}

/// Points of one plane in the object coordinates of its normal.
struct PlanePoints {
    AcGePoint2dArray points;
    double elevation = 0;

    PlanePoints(const JsonView& json, const AcGeVector3d& normal) {
        constexpr double kFlatness = 1e-3;
        for (const AcGePoint3d& world : json.Points()) {
            const AcGePoint3d point = acdbWcs2Ecs(world, normal);
            // The first point sets the elevation and each later one is measured against it, so
            // small differences cannot add up. After a first z of 10, 10.0005 passes and 10.002 is
            // rejected. An empty list leaves the elevation at 0.
            if (points.isEmpty()) elevation = point.z;
            if (std::abs(point.z - elevation) > kFlatness) json.Reject("must lie in one plane across the normal");
            points.append({point.x, point.y});
        }
    }
};

Entity Point(Session&, const JsonView& json) {
    return std::make_unique<AcDbPoint>(json["points"].Points(1)[0]);
}

Entity Line(Session&, const JsonView& json) {
    const auto ends = json["points"].Points(2);
    return std::make_unique<AcDbLine>(ends[0], ends[1]);
}

Entity Arc(Session&, const JsonView& json) {
    const auto points = json["points"].Points(3);
    const auto arc = GeSegment::Through(points[0], points[1], points[2]);
    // No circle passes through three points on one line, so Through then gives no segment.
    if (!arc) json["points"].Reject("of an arc cannot lie on one line");
    return MakeCurve(*arc);
}

template <class Quadrilateral>
Entity FourCorners(Session&, const JsonView& json) {
    const auto corners = json["points"].Points(4);
    return std::make_unique<Quadrilateral>(corners[0], corners[1], corners[2], corners[3]);
}

Entity Circle(Session&, const JsonView& json) {
    return std::make_unique<AcDbCircle>(json["center"].Point(), NormalOf(json), json["radius"].Positive());
}

Entity Ellipse(Session&, const JsonView& json) {
    // Without "params" the ellipse is whole, from 0 to a full turn.
    const std::vector<double> params = json.Has("params") ? json["params"].Reals(2) : std::vector{0.0, kTwoPi};
    const AcGeVector3d major = json["major"].Direction();
    if (!major.isPerpendicularTo(NormalOf(json), AcGeTol(1e-3))) json["major"].Reject("must lie across the normal");
    return std::make_unique<AcDbEllipse>(json["center"].Point(), NormalOf(json), major, json["ratio"].Positive(),
                                         params[0], params[1]);
}

Entity Polyline(Session&, const JsonView& json) {
    const PlanePoints plane(json["points"], NormalOf(json));
    const auto bulges = PerVertex(json, "bulges", plane.points.size(), 0);
    // "widths" wins over "width", which otherwise serves every vertex: 5 on three vertices gives
    // 5, 5, 5. Without "endWidths" each segment ends as wide as it starts. Widths 4, 4, 0 with end
    // widths 4, 0, 0 keep the first segment even and bring the second to a point.
    const auto widths = PerVertex(json, "widths", plane.points.size(), RealOr(json, "width", 0));
    const auto endWidths = json.Has("endWidths") ? PerVertex(json, "endWidths", plane.points.size(), 0) : widths;
    auto polyline = std::make_unique<AcDbPolyline>();
    // This must be the normal that PlanePoints was given, as the 2D points and the elevation are
    // in its coordinates.
    polyline->setNormal(NormalOf(json));
    polyline->setElevation(plane.elevation);
    polyline->setClosed(json.Has("closed") && json["closed"].Bool());
    for (int i = 0; i < plane.points.length(); ++i) {
        polyline->addVertexAt(i, plane.points[i], bulges[i], widths[i], endWidths[i]);
    }
    return polyline;
}

Entity Text(Session&, const JsonView& json) {
    return std::make_unique<AcDbText>(json["at"].Point(), json["text"].WideText().c_str(), AcDbObjectId::kNull,
                                      json["height"].Positive(), RealOr(json, "rotation", 0));
}

Entity Insert(Session& session, const JsonView& json) {
    // Record throws for an unknown block, so an insert is not made without its definition.
    auto insert =
        std::make_unique<AcDbBlockReference>(json["at"].Point(), session.Record(RecordKind::kBlock, json["block"]));
    insert->setRotation(RealOr(json, "rotation", 0));
    if (const auto scale = json.Find("scale")) {
        // A single number scales all three axes alike: 2 gives 2, 2, 2.
        const std::vector<double> factors = scale->IsList() ? scale->Reals(3) : std::vector(3, scale->Real());
        if (insert->setScaleFactors({factors[0], factors[1], factors[2]}) != Acad::eOk) scale->Reject("cannot be zero");
    }
    return insert;
}

Entity Hatch(Session&, const JsonView& json) {
    // The outline itself gives the plane, so a hatch has no "normal" field.
    const AcGeVector3d across = AreaNormal(json["points"].Points()).normal();
    if (across.isZeroLength()) json["points"].Reject("of a hatch must enclose an area");
    // Turns a downward normal up: (0, 0, -1) becomes (0, 0, 1). A flat outline at z = 5 thus has
    // elevation 5, whichever way round it is drawn.
    const AcGeVector3d normal = across.z < 0 ? -across : across;
    const PlanePoints plane(json["points"], normal);
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(normal);
    hatch->setElevation(plane.elevation);
    hatch->appendLoop(plane.points);
    return hatch;
}

// `fields` lists, between spaces, what `read` may ask for beyond the common fields. A field left
// out here is refused before `read` runs.
struct PrimitiveForm {
    std::string_view name;
    std::string_view fields;
    Entity (*read)(Session& session, const JsonView& json);
};

constexpr PrimitiveForm kForms[] = {
    {"point", "points", Point},
    {"line", "points", Line},
    {"arc", "points", Arc},
    {"face", "points", FourCorners<AcDbFace>},
    {"solid", "points", FourCorners<AcDbSolid>},
    {"circle", "center normal radius", Circle},
    {"ellipse", "center normal major ratio params", Ellipse},
    {"polyline", "points bulges closed normal width widths endWidths", Polyline},
    {"text", "text at height rotation", Text},
    {"insert", "block at scale rotation", Insert},
    {"hatch", "points", Hatch},
};

}  // namespace

// Both ends are allowed: 0 is by block and 256 is by layer.
int ReadColor(const JsonView& json) {
    if (json.Int() < AcDb::kColorByBlock || json.Int() > AcDb::kColorByLayer) json.Reject("must be 0 to 256");
    return json.Int();
}

void ReadProperties(Session& session, const JsonView& json, AcDbEntity& entity) {
    if (const auto color = json.Find("color")) entity.setColorIndex(ReadColor(*color));
    // A null layer or linetype, like a missing one, leaves the entity as it is. A name that is new
    // to the drawing makes the record.
    if (const auto layer = json.Find("layer"); layer && !layer->IsNull()) {
        entity.setLayer(session.Record(RecordKind::kLayer, *layer));
    }
    if (const auto linetype = json.Find("linetype"); linetype && !linetype->IsNull()) {
        entity.setLinetype(session.Record(RecordKind::kLinetype, *linetype));
    }
}

std::unique_ptr<AcDbEntity> ReadPrimitive(Session& session, const JsonView& json) {
    const PrimitiveForm& form = RowNamed(kForms, json["type"], "primitive");
    // Checked before reading, so that a misspelt optional field is reported instead of quietly
    // taking its default. The space after "linetype" keeps it apart from the first word of the
    // form's fields.
    json.AllowFields(std::string("type layer color linetype ").append(form.fields));
    Entity entity = form.read(session, json);
    ReadProperties(session, json, *entity);
    return entity;
}

}  // namespace cadhost
