// The host's stand-in: it refuses only a tee that cannot be drawn at all, and corrects nothing.
#include "siblings/hvac_commands.h"

int IsValidTee(const AcGePoint3d& /*center*/, const AcGeVector3d& /*normal*/, AcGeVector3d& startDirection,
               AcGeVector3d& endDirection, AcGeVector3d& branchDirection, double startWidth, double endWidth,
               double branchWidth, double /*collarLength*/, double /*curvature*/, double /*angle*/,
               double /*startOffset*/, double /*endOffset*/, int /*drawStyle*/, int /*section*/,
               AcGePoint3d& /*startPoint*/, AcGePoint3d& /*endPoint*/, AcGePoint3d& /*branchPoint*/,
               const AcGeLine3d& /*guideLine*/) {
    const auto isPort = [](double width, const AcGeVector3d& direction) {
        return width > 0 && direction.length() > kNegligibleLength;
    };
    return isPort(startWidth, startDirection) && isPort(endWidth, endDirection) && isPort(branchWidth, branchDirection);
}
