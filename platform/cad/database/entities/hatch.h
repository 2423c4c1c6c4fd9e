// A plane area that is filled solid or with a pattern of lines. Loops within loops are holes and islands in turn.
#pragma once

#include <vector>

#include "cad/database/entity.h"
#include "system/wide_string.h"

class AcDbHatch : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbHatch);

    /// In the object coordinates of the normal. The bulge is that of the edge to the next vertex.
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0;
    };
    using Loop = std::vector<Vertex>;

    /// A family of parallel lines: one through the base, the others at whole offsets from it.
    struct PatternLine {
        double angle = 0;
        AcGePoint2d base;
        AcGeVector2d offset;
        /// Drawn lengths are positive and gaps negative; none means an unbroken line.
        std::vector<double> dashes;
    };

    /// Whether a DXF group is of the pattern name, fill, link or boundary loops, which the elevation point and the
    /// normal come before: where one of them is lost, the next still ends them, so that no loop's vertex is read for
    /// the elevation and none is asked for a z.
    static bool EndsElevationGroups(int code);

    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& normal);
    double elevation() const { return elevation_; }
    void setElevation(double elevation);

    /// The host has no pattern library: any name but "SOLID" gives lines at 45°, 3.175 times the scale apart.
    void setPattern(const wchar_t* name, double scale = 1);
    const CString& patternName() const { return patternName_; }
    bool isSolidFill() const { return solid_; }

    /// The first loop is the outer one. Missing bulges are 0. eInvalidInput for fewer than two vertices.
    Acad::ErrorStatus appendLoop(const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges = {});
    const std::vector<Loop>& loops() const { return loops_; }
    /// A loop's vertices in world coordinates; none for a loop that does not exist.
    AcGePoint3dArray loopPoints(int index) const;

    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    /// Gives the pattern's lines; a solid fill gives the lines and arcs of its loops.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& pieces) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcGeMatrix3d ToWorld() const;

    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double elevation_ = 0;
    std::vector<Loop> loops_;
    CString patternName_ = L"SOLID";
    bool solid_ = true;
    double patternScale_ = 1;
    double patternAngle_ = 0;
    std::vector<PatternLine> pattern_;
};
