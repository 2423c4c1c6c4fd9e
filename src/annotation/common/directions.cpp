/*
 * Normalises both vectors, so that their lengths do not sway the answer.
 */
#include "annotation/common/directions.h"

#include "cad/geometry/tolerance.h"

bool RunsAgainst(const AcGeVector3d& direction, const AcGeVector3d& reference) {
    return direction.normal().dotProduct(reference.normal()) < -AcGeContext::gTol.equalVector();
}
