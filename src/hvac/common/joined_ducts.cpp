/*
 * Moves duct ends so that a flange can come or go between a duct and a fitting. Insertion works
 * outward from the fitting's port: the duct's end is drawn back by the flange's thickness, a copy
 * of the model flange fills the gap and is joined, and the fitting's own record is then pointed at
 * it. Ducts are opened for write here, so a caller must not hold the same duct open.
 */
#include "hvac/common/joined_ducts.h"

#include "cad/database/open.h"
#include "connection/joints.h"
#include "entity/imp_base.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_fitting.h"
#include "kernel/vyx_export.h"

namespace {

constexpr double kEndReach = 0.01;

// The two faces of a flange, in its map.
constexpr keys::Key kFlangeStart = L"Pt0";
constexpr keys::Key kFlangeEnd = L"Pt2";

void MoveEnd(TDbHvacDuct& duct, bool start, const AcGePoint3d& to) {
    // The old position has to be read before the end moves, because the connection record is told
    // both places.
    const AcGePoint3d from = start ? duct.StartPoint() : duct.EndPoint();
    start ? duct.SetStartPoint(to) : duct.SetEndPoint(to);
    duct.UpdateInterfaceRec(from, to);
}

double ThicknessOf(const TDbHvacFitting& flange) {
    const TDbXDataMap& map = *flange.GetSpecialtyData();
    return map.Get(kFlangeStart, AcGePoint3d()).distanceTo(map.Get(kFlangeEnd, AcGePoint3d()));
}

std::unique_ptr<TDbHvacFitting> MakeFlange(const TDbHvacFitting& model, const TDbHvacDuct& duct,
                                           const AcGePoint3d& atDuct, const AcGePoint3d& atFitting) {
    std::unique_ptr<TDbHvacFitting> flange(TDbHvacFitting::cast(model.clone()));
    if (!flange) return nullptr;
    TDbXDataMap& map = *flange->GetSpecialtyData();
    // The whole map is taken over, so the model's own entries must go, and the faces, size and
    // normal must be overwritten, before the rebuild at the end.
    map = *model.GetSpecialtyData();
    // The model's identity and joints are not the copy's.
    for (const keys::Key key : {keys::kThisId, keys::kFreshClone, keys::kPartner[0], keys::kPartner[1]})
        map.Remove(key);
    map.SetAt(kFlangeStart, atDuct);
    map.SetAt(kFlangeEnd, atFitting);
    for (const keys::Key size : {keys::kWidth, keys::kHeight}) map.SetAt(size, duct.GetSpecialtyData()->Get(size, 0.0));
    map.SetAt(keys::kNormal, duct.normal());
    flange->ReCreateByXDataMap();
    return flange;
}

}  // namespace

int MoveConnectedDuctEnd(const AcGePoint3d& from, const AcGePoint3d& to, AcDbObjectId ductId) {
    const TAcDbObjectPtr<TDbHvacDuct> duct(ductId, AcDb::kForWrite);
    if (!duct) return 0;
    // The start is tried first and wins when both ends are within reach.
    const bool atStart = duct->StartPoint().distanceTo(from) < kEndReach;
    if (!atStart && duct->EndPoint().distanceTo(from) >= kEndReach) return 0;
    MoveEnd(*duct, atStart, to);
    return 1;
}

void InsertFlangeAtPort(TDbImpBase& fitting, int portIndex, const TDbHvacFitting& model) {
    TInterface port;
    if (!fitting.GetInterface(portIndex, port)) return;
    TAcDbObjectPtr<TDbHvacDuct> duct(port.GetConnectObject(), AcDb::kForWrite);
    if (!duct) return;

    const AcGePoint3d atFitting = port.GetPosition();
    // With the port at x = 0 facing +x and a flange 30 thick, the duct's face goes to x = 30 and
    // the flange fills 0 to 30.
    const AcGePoint3d atDuct = atFitting + port.GetOutDir().normal() * ThicknessOf(model);
    auto flange = MakeFlange(model, *duct, atDuct, atFitting);
    if (!flange) return;
    // The nearer end moves, however far off it is; at equal distances that is the end point.
    MoveEnd(*duct, duct->StartPoint().distanceTo(atFitting) < duct->EndPoint().distanceTo(atFitting), atDuct);
    duct.close();

    // Appending joins the flange only while nothing is writing messages, and never tells the open fitting.
    const AcDbObjectId flangeId = VyxExport::AddToCurrentSpace(std::move(flange));
    if (const TAcDbObjectPtr<TDbHvacFitting> inserted{flangeId, AcDb::kForWrite}) EnterAndJoin(*inserted);
    fitting.SetInterfaceRelation(atFitting, flangeId);
}
