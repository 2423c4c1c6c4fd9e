// Creates two ducts that meet end to end, as a sibling module does, shows that the module joined them, then drags
// the first one aside by its middle grip and shows that the second followed.
#include <cstdio>
#include <memory>

#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/command.h"
#include "cad/editor/edits.h"
#include "cad/editor/host.h"
#include "connection/tool_kit.h"
#include "core/settings.h"
#include "hvac/hvac_duct.h"
#include "kernel/xdata_map.h"

std::unique_ptr<TDbHvacDuct> MakeDuct(const AcGePoint3d& start, const AcGePoint3d& end) {
    auto duct = std::make_unique<TDbHvacDuct>();
    TDbXDataMap& map = *duct->GetSpecialtyData();
    map.SetAt(L"FitSrv", CString(L"HvacFit"));
    map.SetAt(L"Runtime", 1);
    map.SetAt(L"Start", start);
    map.SetAt(L"End", end);
    map.SetAt(L"Normal", AcGeVector3d(0, 0, 1));
    map.SetAt(L"R2", 500.0);  // width
    map.SetAt(L"R3", 250.0);  // height
    return duct;
}

/// The ports of a duct: the start, then the end.
TInterfaces PortsOf(AcDbObjectId id) {
    const TAcDbObjectPtr<TDbHvacDuct> duct(id);
    if (!duct) {
        std::printf("the duct does not open: status %d\n", static_cast<int>(duct.openStatus()));
        return {};
    }
    return duct->Ports();
}

int main() {
    Host host;
    if (!host.LoadModule(L"vyx_PipeBase.arx")) return 1;
    AcDbDatabase& drawing = host.Drawing();
    MakeSureDbHasAssocReactor(&drawing);
    SetGlobalContext(L"AutoOffset", 1);  // joined objects follow an edit; without it each stays where it is

    AcDbObjectId first;
    AcDbObjectId second;
    RunCommand(L"ADD", {}, [&] {
        first = drawing.append(MakeDuct({0, 0, 0}, {2000, 0, 0}));
        second = drawing.append(MakeDuct({2000, 0, 0}, {4000, 0, 0}));
        return Acad::eOk;
    });
    const TInterfaces before = PortsOf(first);
    const bool joined = before.length() == 2 && before[1].GetConnectObject() == second;
    std::printf("%s\n", joined ? "joined" : "not joined");

    // The middle grip (2) drags the whole duct; the second duct's start comes along.
    const edit::Result dragged = edit::Grip(AcDbObjectIdArray{first}, {2}, {0, 600, 0});
    const TInterfaces after = PortsOf(second);
    const bool followed = dragged && after.length() == 2 && after[0].GetPosition() == AcGePoint3d(2000, 600, 0);
    std::printf("%s\n", followed ? "followed" : "did not follow");
    return joined && followed ? 0 : 1;
}
