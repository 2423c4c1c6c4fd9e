/*
 * Reads the current UCS and view afresh on each call, so results follow the user's latest change.
 */
#include "core/ucs.h"

#include "cad/editor/system_variables.h"
#include "cad/editor/view.h"

AcGeVector3d GetUcsXAxis() {
    return acedGetCurrentUCS().column(0);
}

AcGeVector3d GetUcsYAxis() {
    return acedGetCurrentUCS().column(1);
}

AcGeVector3d GetUcsZAxis() {
    return acedGetCurrentUCS().column(2);
}

bool IsPlanView() {
    // VIEWDIR is expressed in UCS coordinates, so looking straight down on a tilted UCS passes the
    // first test; the second one rules that out.
    return SystemVariable(L"VIEWDIR", AcGeVector3d::kZAxis).isCodirectionalTo(AcGeVector3d::kZAxis) &&
           GetUcsZAxis().isCodirectionalTo(AcGeVector3d::kZAxis);
}

AcGePoint3d UcsToWcs(const AcGePoint3d& point, bool isDisplacement) {
    return acedTrans(point, CoordinateSystem::User(), CoordinateSystem::World(), isDisplacement);
}

AcGePoint3d WcsToUcs(const AcGePoint3d& point, bool isDisplacement) {
    return acedTrans(point, CoordinateSystem::World(), CoordinateSystem::User(), isDisplacement);
}

AcGeMatrix3d WcsToUcsTransform() {
    // As the translation itself works it out.
    return CoordinateSystem::User().ToWorld().inverse() * CoordinateSystem::World().ToWorld();
}

double PixelToDrawingSize(int pixels) {
    const auto viewHeight = SystemVariable<double>(L"VIEWSIZE");
    const double screenHeight = SystemVariable<AcGePoint3d>(L"SCREENSIZE").y;
    // With a view 500 units high on a screen of 1000 pixels, 10 pixels cover 5 units.
    return viewHeight < 1e-6 || screenHeight < 1e-6 ? 0 : pixels * viewHeight / screenHeight;
}
