// Builds the picture that one view shows of the working drawing's entities.
#pragma once

#include <span>
#include <string>

#include "cad/geometry/matrix.h"
#include "plot/picture.h"

class AcDbEntity;
class AcDbHatch;
class AcDbText;
class SegmentedCurve;

namespace cadhost {

/// Layers that are off or frozen are left out, and so is anything that is not finite.
class Scene {
public:
    /// The view is the direction towards the eye. In plan the UCS X axis runs to the right; otherwise Z is up.
    explicit Scene(const AcGeVector3d& view);

    void Add(const AcDbEntity& entity);
    /// Also marks the entity's ports and writes its name below it.
    void AddAnnotated(const AcDbEntity& entity, const std::string& name);

    const Picture& GetPicture() const { return picture_; }

private:
    void AddPlain(const AcDbEntity& entity);
    void AddCurve(const SegmentedCurve& curve, const Stroke& pen);
    void AddHatch(const AcDbHatch& hatch, const Stroke& pen);
    void AddText(const AcDbText& text, Rgb color);
    void AddStroke(std::span<const AcGePoint3d> points, Stroke pen);
    void AddPatch(std::span<const AcGePoint3d> corners, Rgb color, std::vector<Patch>& patches);
    /// Empty when a point is not finite.
    EyePath Project(std::span<const AcGePoint3d> points);

    AcGeVector3d view_;
    AcGeMatrix3d worldToEye_;
    Picture picture_;
    Bounds projected_;  ///< Of the entity being added.
};

}  // namespace cadhost
