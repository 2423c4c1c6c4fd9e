// A lightweight polyline: vertices in one plane, each with the bulge and the widths of the segment that leaves it.
//
// The vertices are in the object coordinates of the normal, at the elevation. Repeated vertices, a single vertex and
// none at all are borne. An index out of range answers `eInvalidIndex`.
#pragma once

#include <vector>

#include "cad/database/curves/segmented_curve.h"

struct ObjectAxes;

class AcDbPolyline : public SegmentedCurve {
public:
    RX_DECLARE_CLASS(AcDbPolyline);

    AcDbPolyline() = default;
    /// Only makes room: the polyline starts without vertices.
    explicit AcDbPolyline(int expectedVertices);

    int numVerts() const { return static_cast<int>(vertices_.size()); }
    /// The bulge is tan(sweep / 4), negative for clockwise. A negative width stands for none.
    Acad::ErrorStatus addVertexAt(int index, const AcGePoint2d& point, double bulge = 0, double startWidth = -1,
                                  double endWidth = -1);
    Acad::ErrorStatus removeVertexAt(int index);
    /// Keeps the first `count` vertices when `reuse` is set, else none.
    void reset(bool reuse, int count);

    Acad::ErrorStatus getPointAt(int index, AcGePoint2d& point) const;
    /// In world coordinates.
    Acad::ErrorStatus getPointAt(int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(int index, const AcGePoint2d& point);
    Acad::ErrorStatus getBulgeAt(int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(int index, double bulge);
    Acad::ErrorStatus getWidthsAt(int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(int index, double startWidth, double endWidth);
    /// `eInvalidInput` when the widths differ.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    /// Of the vertices that the polyline has now.
    Acad::ErrorStatus setConstantWidth(double width);

    bool isClosed() const override { return closed_; }
    void setClosed(bool closed);
    double elevation() const { return elevation_; }
    void setElevation(double elevation);

    /// A single vertex counts as one segment of no length.
    int SegmentCount() const override;
    GeSegment SegmentAt(int index) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    /// Those of `SegmentAt`'s segments, to the bit, with each vertex taken to the world once.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    /// Corners are mitred. A narrow waist gives several curves; an outline that shrinks to nothing gives none.
    Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                      AcDbVoidPtrArray& curves) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// A line or an arc for each segment that has a length.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
    /// Both refuse to scale arc segments unevenly; the exploded pieces can be.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const override;
    /// The vertices. They move within the plane, unless all move together.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0;
        double startWidth = 0;
        double endWidth = 0;
    };

    bool CountsVertices() const override { return true; }
    bool SetSegment(int index, const GeSegment& segment) override;
    std::unique_ptr<AcDbCurve> Piece(double from, double to) const override;

    bool Has(int index) const { return index >= 0 && index < numVerts(); }
    AcGePoint3d WorldPoint(int index) const;
    /// The same, with the axes of the normal already worked out.
    AcGePoint3d WorldPoint(int index, const ObjectAxes& axes) const;
    /// The vertex that starts `segment`, which lies in the polyline's plane.
    Vertex VertexStarting(const GeSegment& segment) const;
    AcGePoint2d InPlane(const AcGePoint3d& point) const;
    std::unique_ptr<AcDbPolyline> EmptyInSamePlane() const;

    std::vector<Vertex> vertices_;
    double elevation_ = 0;
    bool closed_ = false;
    /// Whether a linetype's pattern runs on across the vertices; kept for the files that have it.
    bool continuousPattern_ = false;
};
