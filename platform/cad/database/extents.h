// An axis-parallel box in world coordinates.
#pragma once

#include "cad/geometry/point.h"
#include "cad/runtime/status.h"

class AcDbBlockTableRecord;
class AcGeMatrix3d;

class AcDbExtents {
public:
    /// An empty box: its minimum is +1e20 and its maximum −1e20 on every axis.
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : min_(min), max_(max) {}

    const AcGePoint3d& minPoint() const { return min_; }
    const AcGePoint3d& maxPoint() const { return max_; }
    bool isValid() const { return min_.x <= max_.x && min_.y <= max_.y && min_.z <= max_.z; }

    /// Stores the corners as given; answers `eInvalidExtents` when they are not in order.
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
    void addPoint(const AcGePoint3d& point);
    void addExt(const AcDbExtents& other);
    /// Adds the extents of a block's entities, in the block's own coordinates.
    Acad::ErrorStatus addBlockExt(const AcDbBlockTableRecord* block);
    /// How many walks of a block's entities are under way, one inside another: `addBlockExt`, and a block reference's
    /// measuring, drawing or exploding. Inside one, a block already being walked is cut short, so what is measured
    /// there may not be what is measured at the top.
    static int blockExtsInProgress();
    /// Becomes the box around the transformed box.
    void transformBy(const AcGeMatrix3d& matrix);

private:
    static constexpr double kFar = 1e20;

    AcGePoint3d min_{kFar, kFar, kFar};
    AcGePoint3d max_{-kFar, -kFar, -kFar};
};
