// Creates two ducts that meet end to end, as a sibling module does, and shows that the module joined them.
#include <cstdio>
#include <memory>

#include "cad/database/database.h"
#include "cad/database/open.h"
#include "cad/editor/command.h"
#include "cad/editor/host.h"
#include "connection/tool_kit.h"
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

int main() {
    Host host;
    if (!host.LoadModule(L"vyx_PipeBase.arx")) return 1;
    AcDbDatabase& drawing = host.Drawing();
    MakeSureDbHasAssocReactor(&drawing);

    AcDbObjectId first;
    AcDbObjectId second;
    RunCommand(L"ADD", {}, [&] {
        first = drawing.append(MakeDuct({0, 0, 0}, {2000, 0, 0}));
        second = drawing.append(MakeDuct({2000, 0, 0}, {4000, 0, 0}));
        return Acad::eOk;
    });

    const TAcDbObjectPtr<TDbHvacDuct> duct(first);
    const bool joined = duct->Ports()[1].GetConnectObject() == second;
    std::printf("%s\n", joined ? "joined" : "not joined");
    return joined ? 0 : 1;
}
