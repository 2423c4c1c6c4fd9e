// The current UCS and view, and conversions between the coordinate systems.
#pragma once

#include <initializer_list>

#include "cad/editor/result_codes.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"
#include "cad/runtime/status.h"

/// The matrix from the working drawing's UCS to the world: its columns are the UCS axes and origin.
AcGeMatrix3d acedGetCurrentUCS();

/// The Y axis is squared up to the X axis; eInvalidInput when the two span no plane. The view stays where it is in
/// the world, so the variables that give it in UCS coordinates change.
Acad::ErrorStatus acedSetCurrentUCS(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);

/// Names a coordinate system for acedTrans.
class CoordinateSystem {
public:
    static CoordinateSystem World() { return CoordinateSystem(AcGeMatrix3d()); }
    static CoordinateSystem User() { return CoordinateSystem(acedGetCurrentUCS()); }
    /// The view's own: the origin at its target, Z towards the eye, X to the right of the screen.
    static CoordinateSystem Display();
    /// The object coordinates of a normal.
    static CoordinateSystem Object(const AcGeVector3d& normal) {
        return CoordinateSystem(AcGeMatrix3d::planeToWorld(normal));
    }

    const AcGeMatrix3d& ToWorld() const { return toWorld_; }

private:
    explicit CoordinateSystem(const AcGeMatrix3d& toWorld) : toWorld_(toWorld) {}

    AcGeMatrix3d toWorld_;
};

/// A displacement is turned but not shifted.
AcGePoint3d acedTrans(const AcGePoint3d& point, const CoordinateSystem& from, const CoordinateSystem& to,
                      bool displacement = false);

/// A view. The centre is in display coordinates, the direction (towards the eye) and the target in the world's.
struct AcDbViewTableRecord {
    AcGePoint2d centerPoint;
    double height = 10000;
    double width = 16000;
    AcGeVector3d viewDirection = AcGeVector3d::kZAxis;
    double viewTwist = 0;
    AcGePoint3d target;

    bool isPaperspaceView = false;
    bool perspectiveEnabled = false;
    bool frontClipEnabled = false;
    bool frontClipAtEye = true;
    bool backClipEnabled = false;
    double frontClipDistance = 0;
    double backClipDistance = 0;
    double lensLength = 50;
};

/// Its width is that of the screen at its height.
AcDbViewTableRecord acedGetCurrentView();

/// Shows at least the view's width and height. eInvalidInput for a view without size or direction.
Acad::ErrorStatus acedSetCurrentView(const AcDbViewTableRecord& view);

/// Runs a command with its answers, and gives RTNORM or RTERROR. The commands that can be run this way are "UCS",
/// followed by "" (the world), or by "S", "R" or "D" (save, restore, delete) and a name; and "UNDO" "MARK". A leading
/// "." or "_" on a command's name is allowed.
int acedCommandS(std::initializer_list<const wchar_t*> words);

/// How many undo marks the current drawing's commands have set. The host undoes whole commands, so a mark changes
/// nothing that U and REDO do; it is counted for those who want to know that one was set.
int UndoMarkCount();
