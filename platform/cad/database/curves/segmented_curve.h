// The curve protocol, answered once for every curve entity that is made of segments. An entity only says what its
// segments are. This is a C++ base and no runtime class: the entities are registered directly under `AcDbCurve`.
//
// A line's parameter is its distance, an arc's its angle, a polyline's its vertex index plus a fraction. A parameter,
// distance or point that is not on the curve is refused with `eInvalidInput`, though a full circle or ellipse takes any
// angle; a curve without any segment answers `eDegenerateGeometry`.
#pragma once

#include <memory>
#include <optional>

#include "cad/database/curve.h"
#include "cad/geometry/segment.h"

struct AcDbDxfItem;

class SegmentedCurve : public AcDbCurve {
public:
    virtual int SegmentCount() const { return 1; }
    /// In world coordinates.
    virtual GeSegment SegmentAt(int index) const = 0;

    AcGeVector3d normal() const { return normal_; }
    /// Refuses a zero vector.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    using AcDbCurve::getFirstDeriv;
    using AcDbCurve::getSplitCurves;

    bool isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& distance) const override;
    Acad::ErrorStatus getParamAtDist(double distance, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& derivative) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                        bool extend = false) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction, AcGePoint3d& closest,
                                        bool extend = false) const override;
    /// An open curve counts as closed by its chord.
    Acad::ErrorStatus getArea(double& area) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

    /// A positive distance goes to the right of travel seen from the normal.
    Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
    Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                      AcDbVoidPtrArray& curves) const override;
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;
    /// Of degree 2 and exact; `eDegenerateGeometry` without segments, `eNotApplicable` for a ray.
    Acad::ErrorStatus getSpline(AcDbSpline*& spline) const override;
    /// The pieces come in the order of the curve. Repeated cuts and cuts at the ends of an open curve make no piece;
    /// a closed curve's last piece runs from the last cut round to the first.
    Acad::ErrorStatus getSplitCurves(const AcArray<double>& params, AcDbVoidPtrArray& pieces) const override;
    /// These only lengthen. The point is taken to the nearest place on the end's line or circle.
    Acad::ErrorStatus extend(double newParam) override;
    Acad::ErrorStatus extend(bool extendStart, const AcGePoint3d& toPoint) override;

    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    /// `eCannotScaleNonUniformly` when a circular arc would not stay one. A transformed copy of it is an ellipse.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pickPoint,
                                        const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewTransform,
                                        AcGePoint3dArray& points, AcDbIntArray& geomIds) const override;
    /// The points lie on this curve, also when the two only meet in projection. Finding none is no failure.
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                       int thisMarker, int otherMarker) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projection,
                                       AcGePoint3dArray& points, int thisMarker, int otherMarker) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    explicit SegmentedCurve(const AcGeVector3d& normal = AcGeVector3d::kZAxis) : normal_(UnitOrZ(normal)) {}

    /// Whether the parameter counts vertices, rather than being that of the only segment.
    virtual bool CountsVertices() const { return false; }
    /// Takes the shape of `segment`; false, changing nothing, when this kind of curve cannot.
    virtual bool SetSegment(int index, const GeSegment& segment) = 0;
    /// The part between two parameters. On a closed curve `to` may lie up to one round past the end.
    virtual std::unique_ptr<AcDbCurve> Piece(double from, double to) const;

    /// Gives a new curve this one's properties and appends it for the caller to own.
    void HandOut(std::unique_ptr<AcDbCurve> curve, AcDbVoidPtrArray& curves) const;
    /// The parameter of a segment, for one of the curve that need not lie on that segment.
    double SegmentParam(int index, const GeSegment& segment, double param) const;

    /// Takes the segment's ends and its furthest points along the world's axes into the box; false for an unbounded
    /// segment, which leaves the curve without extents.
    static bool Widen(AcDbExtents& box, const GeSegment& segment);
    /// `eInvalidExtents` for a box that took in nothing, else the box.
    static Acad::ErrorStatus AnswerExtents(const AcDbExtents& box, AcDbExtents& extents);

    /// The DXF groups of the normal and the thickness, which are left out while they have their defaults. Any other
    /// group that comes here is none that the curve takes, and is passed over.
    void ReadExtrusion(AcDbDxfFiler* filer, const AcDbDxfItem& item);
    void WriteExtrusion(AcDbDxfFiler* filer) const;

    static AcGeVector3d UnitOrZ(const AcGeVector3d& normal);

    AcGeVector3d normal_;

private:
    /// A point of the curve, by its segment.
    struct Place {
        int index = 0;
        GeSegment segment;
        double param = 0;

        AcGePoint3d Point() const { return segment.PointAt(param); }
    };

    double CurveParam(const Place& place) const;
    std::optional<Place> Locate(double param) const;
    /// Nearest as seen along `direction`, or in space when that is zero.
    std::optional<Place> Nearest(const AcGePoint3d& point, const AcGeVector3d& direction, bool extend) const;
    /// The first or last segment that has a length.
    int EndIndex(bool atStart) const;
    /// A segment, carried on past the curve's free ends when `extend` is set.
    GeSegment Reach(int index, bool extend) const;
    Acad::ErrorStatus Refusal() const;
    Acad::ErrorStatus Lengthen(bool atStart, double segmentParam);
    GeSegment Image(const AcGeMatrix3d& matrix) const;
    void AppendCrossings(const SegmentedCurve& other, AcDb::Intersect type, const AcGeVector3d* direction,
                         AcGePoint3dArray& points) const;

    /// Not drawn; kept for the files that have it.
    double thickness_ = 0;
};

/// The simplest entity of that shape: a line, ray, arc, circle or ellipse.
std::unique_ptr<AcDbCurve> MakeCurve(const GeSegment& segment);
