// The host's stand-in: it refuses only a tee that cannot be drawn at all, and corrects nothing.
//
// For tests, the environment variable VYX_STANDIN_TEE makes it answer otherwise: "refuse" refuses every tee,
// "throw" throws a text, and "correct" moves each port 10 further out and 5 aside, across the tee's plane.
#include <cstdlib>
#include <string_view>

#include "siblings/hvac_commands.h"

namespace {

std::string_view TestAnswer() {
    const char* answer = std::getenv("VYX_STANDIN_TEE");
    return answer ? answer : "";
}

}  // namespace

int IsValidTee(const AcGePoint3d& /*center*/, const AcGeVector3d& normal, AcGeVector3d& startDirection,
               AcGeVector3d& endDirection, AcGeVector3d& branchDirection, double startWidth, double endWidth,
               double branchWidth, double /*collarLength*/, double /*curvature*/, double /*angle*/,
               double /*startOffset*/, double /*endOffset*/, int /*drawStyle*/, int /*section*/,
               AcGePoint3d& startPoint, AcGePoint3d& endPoint, AcGePoint3d& branchPoint,
               const AcGeLine3d& /*guideLine*/) {
    const std::string_view answer = TestAnswer();
    if (answer == "refuse") return 0;
    if (answer == "throw") throw L"风管三通数据有误";
    if (answer == "correct") {
        startPoint += startDirection.normal() * 10 + normal.normal() * 5;
        endPoint += endDirection.normal() * 10 + normal.normal() * 5;
        branchPoint += branchDirection.normal() * 10 + normal.normal() * 5;
    }
    const auto isPort = [](double width, const AcGeVector3d& direction) {
        return width > 0 && direction.length() > kNegligibleLength;
    };
    return isPort(startWidth, startDirection) && isPort(endWidth, endDirection) && isPort(branchWidth, branchDirection);
}
