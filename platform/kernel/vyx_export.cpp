/*
 * Bridges the kernel's values and the host's drawing: symbol records, commands, measurements, and
 * polygons turned into polylines or hatches. Functions that take a database fall back to the
 * current drawing, and answer a null id when there is none. Both conversions out of a polygon
 * first bring it into the coordinates of its own plane, with one normal and elevation for the
 * whole chain.
 */
#include "kernel/vyx_export.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/editor.h"
#include "cad/editor/system_variables.h"
#include "kernel/globals.h"

namespace {

AcDbDatabase* OrWorking(AcDbDatabase* database) {
    return database ? database : acdbCurDwg();
}

/// A chain in the object coordinates of its plane.
struct PlaneChain {
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double elevation = 0;
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
};

/// The normal never points down, so that bulges keep their sign.
PlaneChain InItsPlane(const QXGePoly2D& polygon) {
    std::vector<AcGePoint3d> corners;
    for (const QXGePoly2D::Node& node : polygon.Nodes()) corners.push_back(node.point);

    PlaneChain chain;
    const AcGeVector3d normal = AreaNormal(corners).normal();
    // Horizontal polygons keep the Z axis whichever way they run, and so do chains whose corners
    // enclose no area, such as a circle made of two arcs. Only a tilted plane takes its own
    // normal, turned upwards if needed.
    if (std::hypot(normal.x, normal.y) > g_fZero) chain.normal = normal.z < -g_fZero ? -normal : normal;
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(chain.normal);
    for (const QXGePoly2D::Node& node : polygon.Nodes()) {
        const AcGePoint3d point = toPlane * node.point;
        // The first node sets the elevation for all; the heights of the others are dropped, so the
        // chain has to be plane.
        if (chain.points.isEmpty()) chain.elevation = point.z;
        chain.points.append(AcGePoint2d(point.x, point.y));
        chain.bulges.append(node.bulge);
    }
    return chain;
}

}  // namespace

AcDbObjectId InitTextStyle(const wchar_t* name, AcDbDatabase* database) {
    database = OrWorking(database);
    return database && name ? database->ensureTextStyle(name) : AcDbObjectId();
}

namespace VyxExport {

// The text is queued for the document and runs once the editor regains control, not before this
// returns.
void PostCommand(const wchar_t* text, bool echo) {
    if (AcApDocument* document = curDoc()) acDocManager()->sendStringToExecute(document, text, false, false, echo);
}

AcDbObjectId AddToCurrentSpace(std::unique_ptr<AcDbEntity> entity) {
    // Without a current drawing the entity is destroyed here along with its pointer.
    return acdbCurDwg() && entity ? acdbCurDwg()->append(std::move(entity)) : AcDbObjectId();
}

// For entities that the caller owns, not ones that live in a database. Each must have been stored
// as an AcDbEntity pointer, since the cast from void cannot adjust it, and must occur only once.
void ReleaseEntSet(AcArray<void*>& entities) {
    for (void* entity : entities) delete static_cast<AcDbEntity*>(entity);
    entities.removeAll();
}

double PixelToWcs(int pixels) {
    const double screenHeight = SystemVariable<AcGePoint3d>(L"SCREENSIZE").y;
    // VIEWSIZE is the view's height in drawing units: 10 pixels of a 1000 pixel screen showing 500
    // units make 5.
    return screenHeight > 0 ? pixels * SystemVariable<double>(L"VIEWSIZE") / screenHeight : 0;
}

AcDbObjectId InitLineType(const wchar_t* name, AcDbDatabase* database) {
    database = OrWorking(database);
    if (!database || !name) return {};
    // A linetype that already exists is answered as it is, so its dashes are left alone.
    if (const AcDbObjectId known = database->findLinetype(name); !known.isNull()) return known;

    const AcDbObjectId id = database->ensureLinetype(name);
    const TAcDbObjectPtr<AcDbLinetypeTableRecord> linetype(id, AcDb::kForWrite);
    // One and a half millimetres of dash on paper, at the usual print scale.
    if (linetype && linetype->dashes().empty()) linetype->setDashes({150, -75});
    return id;
}

CString GetSymbolName(AcDbObjectId record) {
    return acdbSymbolName(record);
}

bool IsBlock(AcDbObjectId id) {
    // True for a block's definition, not for a reference to it. The id must be live before its
    // class is asked for.
    return id.isLive() && id.objectClass()->isDerivedFrom(AcDbBlockTableRecord::desc());
}

int GetLayerColor(AcDbObjectId layer) {
    constexpr int kWhite = 7;
    const TAcDbObjectPtr<AcDbLayerTableRecord> record(layer);
    return record ? record->color().colorIndex() : kWhite;
}

// The sizes run along the world axes, so a block of 2 by 1 turned by 90 degrees measures 1 by 2.
// All three are set to zero when there are no extents.
bool GetBlockRefSizeInfo(const AcDbBlockReference& reference, double& length, double& width, double& height) {
    AcDbExtents box;
    const bool measured = reference.getGeomExtents(box) == Acad::eOk && box.isValid();
    const AcGeVector3d size = measured ? box.maxPoint() - box.minPoint() : AcGeVector3d();
    length = size.x;
    width = size.y;
    height = size.z;
    return measured;
}

}  // namespace VyxExport

namespace VyxExport2 {

void PolyConvert(const AcDbPolyline& polyline, QXGePoly2D& polygon) {
    // A polyline's bulges turn about its own normal. When that points down, a bulge of 0.5 runs
    // clockwise seen from above and becomes -0.5.
    const double sense = polyline.normal().z < -g_fZero ? -1 : 1;
    polygon = {};
    for (int i = 0; i < polyline.numVerts(); ++i) {
        AcGePoint3d point;
        double bulge = 0;
        polyline.getPointAt(i, point);
        polyline.getBulgeAt(i, bulge);
        polygon.AppendNode(point, bulge * sense);
    }
    polygon.SetClosed(polyline.isClosed());
}

void PolyConvert(const QXGePoly2D& polygon, AcDbPolyline& polyline) {
    const PlaneChain chain = InItsPlane(polygon);
    while (polyline.numVerts() > 0) polyline.removeVertexAt(polyline.numVerts() - 1);
    polyline.setNormal(chain.normal);
    polyline.setElevation(chain.elevation);
    // The bulges need no change of sign here, because the chain's normal does not point down.
    for (int i = 0; i < chain.points.length(); ++i) polyline.addVertexAt(i, chain.points[i], chain.bulges[i]);
    polyline.setClosed(polygon.IsClosed());
}

std::unique_ptr<AcDbHatch> NewHatchFromPoly2D(const QXGePoly2D& polygon, const wchar_t* pattern, double scale) {
    const PlaneChain chain = InItsPlane(polygon);
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(chain.normal);
    hatch->setElevation(chain.elevation);
    hatch->setPattern(pattern, scale);
    // On failure the unfinished hatch is freed on return, and the caller must check for null.
    if (hatch->appendLoop(chain.points, chain.bulges) != Acad::eOk) return nullptr;
    return hatch;
}

}  // namespace VyxExport2
