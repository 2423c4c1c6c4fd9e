// What a duct shows in plan: its outline and inner lines, and the area with which it covers what lies under it.
//
// There is one kind of plan for each way a duct can lie: level, sloped, or rising straight towards the viewer.
#pragma once

#include <memory>
#include <vector>

#include "hvac/common/line_styles.h"
#include "hvac/duct/duct_joints.h"
#include "hvac/duct/duct_shape.h"
#include "hvac/duct/riser_mark.h"

class AcDbPolyline;

/// The switches and line styles of a duct's plan.
struct DuctLook {
    LineStyles lines;
    ElementStyle lining;
    bool singleLine = false;
    bool centerLine = false;
    bool lined = false;
    bool soft = false;
    /// Whether the lines across free ends are end lines too, as those across joined ends are.
    bool alwaysEndLines = false;
    RiserMark riserMark = RiserMark::kOld;

    static DuctLook Read(const TDbXDataMap& map, AcDbObjectId centerLayer);
};

class DuctPlan {
public:
    /// Never null.
    static std::unique_ptr<DuctPlan> Of(const DuctShape& duct, const DuctLook& look, const DuctJoints& joints);
    virtual ~DuctPlan() = default;

    /// These two append, and answer false when the duct cannot be drawn.
    virtual bool Outline(TComplexCurve& /*lines*/) const { return false; }
    virtual bool InnerLines(TComplexCurve& /*lines*/) const { return false; }
    /// The covering area, by its boundary, which may be null, and as faces. They take of the look only `singleLine`.
    virtual std::unique_ptr<AcDbPolyline> Boundary() const;
    virtual std::vector<Quad> Faces() const { return {}; }
    /// Asks the joints what `Outline` asks of them, in its order, so that their notes are those that it leaves, but
    /// builds nothing and tells the user nothing.
    virtual void NoteJoints() const {}
};

std::unique_ptr<DuctPlan> MakeLevelPlan(const DuctShape& duct, const DuctLook& look, const DuctJoints& joints);
std::unique_ptr<DuctPlan> MakeSlopedPlan(const DuctShape& duct, const DuctLook& look);
std::unique_ptr<DuctPlan> MakeRiserPlan(const DuctShape& duct, const DuctLook& look);

// What the kinds of plan have in common.

/// Lining lines lie this part of the width from the axis.
inline constexpr double kLiningOffset = 0.4;

/// Whether the duct has the normal that an outline needs.
bool HasNormal(const DuctShape& duct);
/// The same, and the user is told when its map lacks one.
bool CheckNormal(const DuctShape& duct);

/// The level unit direction to the left of a straight duct.
AcGeVector3d PlanLeft(const DuctShape& duct);

/// The line or arc that runs beside the axis: `offset` to the right of a straight duct, or to the outside of an arc.
TDb::TCurveElement BesideAxis(const DuctShape& duct, double offset, const ElementStyle& style = {});

/// The corners of a band along the axis: forwards on its right or outer side, then back on the other.
Quad BandCorners(const DuctShape& duct, double width);

/// The triangles between `center` and each two neighbouring points of `rim`.
std::vector<Quad> Fan(const AcGePoint3d& center, std::span<const AcGePoint3d> rim);
