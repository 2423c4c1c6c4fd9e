// Section drawings: what a cut through the model shows of a face or a line, and the records that objects answer with.
//
// The view direction points away from the eye. What lies at or beyond the cut is seen, and is projected onto the
// cut's plane along the view. Hiding one record behind another is the caller's business.
#pragma once

#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "kernel/shapes.h"

class AcDbFace;
class AcGePlane;

/// A plane polygon with the direction that it is seen along: the cut itself, or a face of a body.
class QXGeSectionPlane {
public:
    QXGeSectionPlane(const AcDbFace& face, const AcGeVector3d& view);
    QXGeSectionPlane(const QXGePoly2D& polygon, const AcGeVector3d& view);

    const QXGePoly2D& Polygon() const { return polygon_; }
    /// The unit view direction.
    const AcGeVector3d& View() const { return view_; }
    /// The unit normal on the side away from the eye; the view direction when the polygon has no area.
    const AcGeVector3d& Normal() const { return normal_; }
    AcGePlane Plane() const;

    /// How far a point lies beyond the plane; negative on the eye's side.
    double DistanceTo(const AcGePoint3d& point) const { return (point - origin_).dotProduct(normal_); }
    /// Where the point shows on the plane.
    AcGePoint3d Project(const AcGePoint3d& point) const;

private:
    QXGePoly2D polygon_;
    AcGeVector3d view_;
    AcGePoint3d origin_;
    AcGeVector3d normal_;
};

namespace SectionUtility {

/// Projects the part of a polygon that lies at or beyond the cut, and answers minus its least distance from the cut.
/// The outline comes out empty for a polygon that is seen edge-on or is cut off whole.
double Projection_poly2plane(const QXGeSectionPlane& cut, const QXGePoly2D& polygon, QXGePoly2D& outline);
double Projection_plane2plane(const QXGeSectionPlane& cut, const QXGeSectionPlane& face, QXGePoly2D& outline);

/// Projects the whole segment. Answers 1, and sets `meeting`, when the segment pierces or touches the cut; else 0.
int Projection_line2plane(const QXGeSectionPlane& cut, const QXGeLine& line, QXGeLine& projected, AcGePoint3d& meeting);

}  // namespace SectionUtility

/// One outline that an object shows in a section.
struct TObjSectionRecord {
    enum SectionType { kDuct = 11, kHvacEquipment, kDuctFitting, kCableTray = 15, kSupport, kTrayFitting };

    AcDbObjectId owner;
    AcDbObjectId layer;
    int type = 0;
    /// Minus the distance from the cut.
    double depth = 0;
    QXGePoly2D outline;
    int flag = 0;
};

/// A block that stands for an object in a section.
struct BlockRefInfo {
    AcDbObjectId block;
    AcGeScale3d scale;
    AcGePoint3d position;
    double depth = 0;
    AcGePoint3d maxCorner;
    AcGePoint3d minCorner;
};

/// What is drawn over a section's outlines: loose lines, or a block.
class TSectionFill {
public:
    TSectionFill() = default;
    TSectionFill(const BlockRefInfo& block, AcDbObjectId layer) : layer_(layer), depth_(block.depth), block_(block) {}

    void SetLayer(AcDbObjectId layer) { layer_ = layer; }
    void SetDepth(double depth) { depth_ = depth; }
    void InsertLine(const QXGeLine& line) { lines_.push_back(line); }

    AcDbObjectId Layer() const { return layer_; }
    double Depth() const { return depth_; }
    const std::vector<QXGeLine>& Lines() const { return lines_; }
    /// Its block id is null for a fill of lines.
    const BlockRefInfo& Block() const { return block_; }

private:
    AcDbObjectId layer_;
    double depth_ = 0;
    std::vector<QXGeLine> lines_;
    BlockRefInfo block_;
};

using TObjSectionRecords = std::vector<TObjSectionRecord>;
using TSectionFills = std::vector<TSectionFill>;
