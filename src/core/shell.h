// The coarse body of an object as a list of faces, which other modules use for clash and space checks, and builders
// for the shells of simple bodies. All sizes are full widths, heights and diameters.
#pragma once

#include <vector>

#include "core/export.h"
#include "core/quad.h"

/// A list of faces that it does not own: whoever has a shell filled deletes the faces.
class PIPEBASE_API TXShell {
public:
    virtual ~TXShell();

    /// Both answer the new face's index.
    int AppendFace(AcDbFace* face);
    int AppendFace(const Quad& corners);

    int GetCount() const { return static_cast<int>(faces_.size()); }
    /// Null outside the list.
    AcDbFace* GetFace(int index) const;
    /// Appends every face to `faces` and answers the shell's count.
    int GetFacePtrs(CPtrArray& faces) const;
    /// Forgets a face without deleting it. Always answers 0.
    int Remove(int index);

private:
    std::vector<AcDbFace*> faces_;
};

/// Appends the faces (a[k], a[k+1], b[k+1], b[k]) all the way round two rings with equally many points.
void AppendSides(std::span<const AcGePoint3d> a, std::span<const AcGePoint3d> b, TXShell& shell);

/// One rectangle across `direction`.
void MakeRectEndCap(const AcGePoint3d& center, double width, double height, const AcGeVector3d& up,
                    const AcGeVector3d& direction, TXShell& shell);

/// Both ends and the four sides. A width direction that is not given lies to the left of the axis, seen from `up`.
void MakeRectFrustumShell(const AcGePoint3d& center0, const AcGePoint3d& center1, const AcGeVector3d& up, double width0,
                          double height0, double width1, double height1, TXShell& shell,
                          const AcGeVector3d* widthDirection0 = nullptr, const AcGeVector3d* widthDirection1 = nullptr);

/// A hexagon in two faces, with a corner towards `startDirection`.
void MakeRoundEndCap(const AcGePoint3d& center, double diameter, const AcGeVector3d& startDirection,
                     const AcGeVector3d& axis, TXShell& shell);

/// Six sides and two hexagonal ends. The rotation axes, when given, both point out of the body or both into it; a
/// start direction counts only together with its rotation axis.
void MakeRoundFrustumShell(const AcGePoint3d& center0, const AcGePoint3d& center1, double diameter0, double diameter1,
                           TXShell& shell, const AcGeVector3d* startDirection0 = nullptr,
                           const AcGeVector3d* startDirection1 = nullptr, const AcGeVector3d* rotationAxis0 = nullptr,
                           const AcGeVector3d* rotationAxis1 = nullptr);

/// An octagon joined to a rectangle by twelve triangles, with both ends closed. A quarter turn about `rotationAxis`
/// should take `widthDirection` to `up`.
void MakeRoundToRectShell(const AcGePoint3d& roundCenter, const AcGePoint3d& rectCenter, const AcGeVector3d& up,
                          double diameter, double width, double height, TXShell& shell,
                          const AcGeVector3d& widthDirection, const AcGeVector3d& rotationAxis);
