// What the package's HVAC command module, vyx_HvacAcCmd.arx, offers to others. They load it by name and look the
// function up; nothing links against it.
#pragma once

#include "cad/geometry/line.h"

/// Whether the ports of a duct tee fit together: non-zero when they do. It may correct the directions and the points.
extern "C" int IsValidTee(const AcGePoint3d& center, const AcGeVector3d& normal, AcGeVector3d& startDirection,
                          AcGeVector3d& endDirection, AcGeVector3d& branchDirection, double startWidth, double endWidth,
                          double branchWidth, double collarLength, double curvature, double angle, double startOffset,
                          double endOffset, int drawStyle, int section, AcGePoint3d& startPoint, AcGePoint3d& endPoint,
                          AcGePoint3d& branchPoint, const AcGeLine3d& guideLine);
