/*
 * Answers how the ends of a duct are joined and notes the answer as 0 or 1 in the duct's map. The
 * three questions about an end differ only in the test and the map key that they hand to Ask,
 * which finds the neighbour through JointAt, runs the test on it and stores the result.
 * IsThroughJoined and IsContinued share one key, so the note there belongs to whichever was asked
 * last.
 */
#include "hvac/duct/duct_joints.h"

#include "cad/database/open.h"
#include "connection/drawing_state.h"
#include "core/settings.h"
#include "entity/imp_base.h"
#include "entity/object_kind.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_keys.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_fitting.h"

namespace {

// The keys of a fitting's map.
constexpr keys::Key kFittingStyle = L"I4";
constexpr keys::Key kFittingStart = L"Pt0";
constexpr keys::Key kFittingEnd = L"Pt2";

bool HasPortAt(const TDbInterfacesObj& neighbour, const AcGePoint3d& joint) {
    return neighbour.HasInterfaceAt(joint) != 0;
}

bool SitsOnRunAt(const TDbInterfacesObj& neighbour, const AcGePoint3d& joint) {
    if (!TDbHvacFitting::cast(&neighbour)) return false;
    const TDbXDataMap& map = *neighbour.GetSpecialtyData();
    // A tee or cross without a stored style counts as style 1, which is none of those listed
    // below, so its seam stays.
    const int style = map.Get(kFittingStyle, 1);
    const bool atStart = map.Find<AcGePoint3d>(kFittingStart) == joint;
    const bool onMainRun = atStart || map.Find<AcGePoint3d>(kFittingEnd) == joint;
    // These styles of tee and cross are branches set into the wall of an unbroken duct.
    switch (map.Get(keys::kKind, TDb::kNoKind)) {
        case TDb::kTee: return onMainRun && (style == 8 || style == 9);
        case TDb::kCross: return onMainRun && (style == 7 || style == 8);
        case TDb::kBreakSymbol: return atStart;
        default: return false;
    }
}

bool ContinuesRunAt(const TDbInterfacesObj& neighbour, const AcGePoint3d& joint) {
    const TDbHvacDuct* duct = TDbHvacDuct::cast(&neighbour);
    return duct ? duct->StartPoint() == joint || duct->EndPoint() == joint : SitsOnRunAt(neighbour, joint);
}

}  // namespace

bool DuctJoints::IsInDrawing() const {
    return duct_ && duct_->OwnerId().isValid();
}

bool DuctJoints::IsPortJoined(DuctEnd which) const {
    return Ask(which, duct_keys::kPortJoined[which], HasPortAt);
}

bool DuctJoints::IsThroughJoined(DuctEnd which) const {
    return Ask(which, duct_keys::kCarriesOn[which], SitsOnRunAt);
}

bool DuctJoints::IsContinued(DuctEnd which) const {
    return Ask(which, duct_keys::kCarriesOn[which], ContinuesRunAt);
}

bool DuctJoints::Ask(DuctEnd which, keys::Key note, Test test) const {
    if (!duct_) return false;
    TDbXDataMap& map = duct_->Map();
    if (ContextValue(context::kExploding, 0)) return map.Get(note, 0) != 0;

    const Joint& joint = JointAt(which);
    const TAcDbObjectPtr<TDbInterfacesObj> neighbour(joint.neighbour);
    // A neighbour that is being written just now is still there, so the note stays.
    if (!neighbour && joint.neighbour.isLive()) return false;
    const bool answer = neighbour && test(*neighbour, joint.at);
    const int noted = answer ? 1 : 0;
    // Find tells a missing note from a stored 0, so the first answer is reported as a change even
    // when it is no. The comparison has to come before SetAt, which overwrites the old note.
    if (map.Find<int>(note) != noted) NoteJointNotesChanged(duct_->OwnerId());
    map.SetAt(note, noted);
    return answer;
}

// Needs a duct, which Ask has checked. The port is kept as long as this object, so later changes
// to the duct are not seen here.
const DuctJoints::Joint& DuctJoints::JointAt(DuctEnd which) const {
    std::optional<Joint>& joint = joints_[which];
    if (!joint) {
        TInterface port;
        duct_->PortOf(shape_, which, port);
        joint = Joint{port.GetConnectObject(), port.GetPosition()};
    }
    return *joint;
}
