// The region of a crossing selection: a polygon in the UCS plane, reaching without end along the UCS Z axis.
//
// An entity crosses the region when what it draws, seen along that axis, touches the polygon's inside or its rim:
// curves by their own course (a diagonal line whose box meets the window need not), texts by their box, filled areas
// by their inside, meshes and shells by their edges, blocks by what they hold. What the entity draws is what it shows
// when seen along the UCS Z axis. Private to the editor.
#pragma once

#include <span>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"
#include "cad/geometry/segment.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbExtents;

/// What an entity draws, as the test of a region seen along the region's UCS Z axis takes it: pieces that lie in the
/// UCS plane, in UCS coordinates, and closed areas whose inside counts.
struct CrossingDrawing {
    std::vector<GeSegment> pieces;
    std::vector<std::vector<std::vector<AcGePoint2d>>> areas;
};

class CrossingRegion {
public:
    /// How far apart two things may be and still touch, whatever the tolerance. It allows for rounding in the change to
    /// UCS coordinates.
    static constexpr double kTouch = 1e-6;

    /// The vertices are in the current UCS; at least three.
    explicit CrossingRegion(std::vector<AcGePoint2d> polygon);

    /// Whatever may cross the region, by the spatial index. The index knows only world X and Y, and so cannot help
    /// when the UCS is tilted.
    std::vector<AcDbObjectId> Candidates(const AcDbDatabase& drawing) const;
    /// Whether the candidates come from the index, which has then just measured them.
    bool UsesIndex() const;

    /// Whether a box in the world touches the region: false rules the entity inside it out.
    bool Touches(const AcDbExtents& box) const;

    bool IsCrossedBy(const AcDbEntity& entity) const;
    /// What the entity draws, for any region of the same UCS: `IsCrossedBy` of it answers as of the entity. It replaces
    /// what `drawing` held, in the room that it had.
    void DrawingOf(const AcDbEntity& entity, CrossingDrawing& drawing) const;
    bool IsCrossedBy(const CrossingDrawing& drawing) const;

    /// A segment that lies in the UCS plane, in UCS coordinates.
    bool IsCrossedBy(const GeSegment& flat) const;
    /// The same answer by testing the segment against the polygon's inside and each of its edges, without first
    /// passing over a segment that keeps clear of the polygon's box.
    bool IsCrossedByEdgeTests(const GeSegment& flat) const;
    /// A closed area in the UCS plane whose inside counts, given as rings by the even-odd rule.
    bool IsCrossedByArea(std::span<const std::vector<AcGePoint2d>> rings) const;

    const AcGeMatrix3d& ToUcs() const { return toUcs_; }
    const AcGeMatrix3d& ToWorld() const { return toWorld_; }

private:
    /// Whether the segment keeps so far from the polygon's box that no test of it against the polygon can find a touch.
    bool KeepsClearOf(const GeSegment& flat) const;
    /// Whether the segment's start lies inside by the even-odd rule.
    bool StartIsEnclosed(const GeSegment& flat) const;
    /// Whether the segment meets or touches an edge, its start lying inside or not.
    bool MeetsAnEdge(const GeSegment& flat) const;

    std::vector<AcGePoint2d> polygon_;
    /// The polygon's box.
    AcGePoint2d low_;
    AcGePoint2d high_;
    std::vector<GeSegment> edges_;
    AcGeMatrix3d toWorld_;
    AcGeMatrix3d toUcs_;
};
