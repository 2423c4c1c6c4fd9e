// A non-uniform rational B-spline: degree, knots, control points and, when rational, their weights.
//
// The spline is kept and filed exactly as given. For everything else it is a chain of segments: a quadratic piece of
// Bézier form that is a line or a part of an ellipse is that segment exactly, which covers every spline that a line,
// arc, circle or ellipse converts to; any other piece is followed by a fixed number of chords. Its parameter counts
// those segments. A degree above 25 is kept but not followed. A spline that another program gave by fit points alone is
// kept with them, and stands in the meantime for the lines through them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cad/database/curves/segmented_curve.h"

class AcDbSpline : public SegmentedCurve {
public:
    RX_DECLARE_CLASS(AcDbSpline);

    AcDbSpline() = default;
    /// Weights empty or one for each control point; knots one more than the points and the degree together.
    AcDbSpline(int degree, std::vector<double> knots, std::vector<AcGePoint3d> controlPoints,
               std::vector<double> weights = {}, bool closed = false);

    int degree() const { return degree_; }
    bool isRational() const { return !weights_.empty(); }
    int numControlPoints() const { return static_cast<int>(points_.size()); }
    const std::vector<double>& knots() const { return knots_; }
    const std::vector<AcGePoint3d>& controlPoints() const { return points_; }
    /// 1 for every point of a spline that is not rational.
    double weightAt(int index) const;
    bool isClosed() const override { return closed_; }

    /// Whether degree, knots, points and weights fit together; a spline that does not has no segments.
    bool IsSound() const;
    /// The point at a knot parameter, by de Boor's algorithm.
    AcGePoint3d Evaluate(double knot) const;

    int SegmentCount() const override;
    /// From 0 to the number of segments.
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// A copy of itself.
    Acad::ErrorStatus getSpline(AcDbSpline*& spline) const override;
    /// Any affine map keeps a spline one: its control points are mapped and its weights stay.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool CountsVertices() const override { return true; }
    bool SetSegment(int index, const GeSegment& segment) override;
    void Rebuild();
    /// After a DXF read, names a degree left out, a count of knots (72), control points (73) or fit points (74) that
    /// disagrees with the list read, and weights that are not kept because the flags say that there are none.
    void NameWhatDisagrees(AcDbDxfFiler& filer, bool hasDegree, std::span<const std::optional<std::int64_t>, 3> counts,
                           int flags) const;

    int degree_ = 1;
    std::vector<double> knots_;
    std::vector<AcGePoint3d> points_;
    std::vector<double> weights_;
    bool closed_ = false;
    // What a file gave beside, written back as it came.
    int otherFlags_ = 0;
    std::vector<AcGePoint3d> fitPoints_;
    std::optional<AcGeVector3d> startTangent_;
    std::optional<AcGeVector3d> endTangent_;
    double fitTolerance_ = 0;
    /// Worked out from the above whenever they change.
    bool isSound_ = false;
    std::vector<GeSegment> segments_;
};

/// The spline of a chain of segments: of degree 2, each segment a piece of Bézier form, a round one split into pieces
/// of at most a quarter turn. None for an empty chain or an infinite segment.
std::unique_ptr<AcDbSpline> SplineThrough(const std::vector<GeSegment>& segments, bool closed);
