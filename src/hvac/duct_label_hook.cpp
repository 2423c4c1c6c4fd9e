#include "hvac/duct_label_hook.h"

#include <cmath>

#include "cad/database/entity.h"
#include "cad/geometry/angles.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

/// Labels of these types lie along the duct; the others keep their text readable.
constexpr int kFirstUprightType = 3;
/// Within this of a whole turn, an angle is none.
constexpr double kTurnSlack = 1e-9;

/// Half round when the text faces away from its leader, into the first turn.
double FacingLeader(double textAngle, const AcGeVector3d& toLead) {
    const AcGeVector3d along(std::cos(textAngle), std::sin(textAngle), 0);
    if (!std::isfinite(textAngle) || toLead.angleTo(along) <= kHalfPi) return textAngle;
    double turned = textAngle + kPi;
    if (turned > kTwoPi + kTurnSlack) turned -= kTwoPi * std::ceil((turned - kTwoPi - kTurnSlack) / kTwoPi);
    return std::abs(turned - kTwoPi) <= kTurnSlack ? 0 : turned;
}

}  // namespace

LabelPose TurnedWithDuct(const LabelPose& pose, const AcGePoint3d& pivot, double angle) {
    LabelPose turned = pose;
    turned.base = Rotated(pose.base, angle, GetUcsZAxis(), pivot);
    turned.textAngle =
        pose.type < kFirstUprightType ? pose.textAngle + angle : FacingLeader(pose.textAngle, pose.lead - turned.base);
    return turned;
}

DuctLabelHook* AsDuctLabel(AcDbEntity* entity) {
    auto* label = dynamic_cast<DuctLabelHook*>(entity);
    return label && label->IsDuctLabel() ? label : nullptr;
}
