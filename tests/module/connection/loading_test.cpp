/*
 * Loads and unloads the module by name and checks what it leaves in the host. One helper asks the
 * class, service, command and global tables whether the module's entries are there, so the same
 * checks serve both sides of an unload. The others add ducts through the class table and read back
 * which duct a port is joined to. The host's drawing outlives each unload, so the tests also run a
 * command while the module is gone.
 */
#include <gtest/gtest.h>

#include "cad/database/curves/line.h"
#include "cad/database/database.h"
#include "cad/editor/command_stack.h"
#include "cad/editor/edits.h"
#include "cad/editor/host.h"
#include "cad/runtime/dynamic_linker.h"
#include "connection/tool_kit.h"
#include "connection/working_record.h"
#include "core/settings.h"
#include "entity/implemented_entity.h"
#include "kernel/entity_base.h"
#include "system/registry.h"

namespace {

constexpr const wchar_t* kModule = L"vyx_PipeBase.arx";

// Each lookup is compared with the flag, so passing false demands that every entry is gone, not
// merely that some are.
void ExpectRegistered(bool registered) {
    for (const wchar_t* name : {L"TDbInterfacesObj", L"TDbPipeBase", L"TDbInterfaceRecord", L"TDbHvacDuct"}) {
        EXPECT_EQ(acrxFindAcRxClass(name) != nullptr, registered) << name;
    }
    for (const wchar_t* name : {L"VYXPIPEBASE_DBXSERVICE", L"CabFit", L"HvacFit"}) {
        EXPECT_EQ(acrxServiceDictionary()->at(name) != nullptr, registered) << name;
    }
    for (const wchar_t* name : {L"PBTest", L"ReSelOrig"}) {
        EXPECT_EQ(acedRegCmds()->lookupCmd(name) != nullptr, registered) << name;
    }
    // Starts at 0 so that a lookup which writes nothing counts as absent. The flag is compared as
    // an int, so a loaded module must give exactly 1.
    int hideDraw = 0;
    GetGlobalContext(L"HideDraw", hideDraw);
    EXPECT_EQ(hideDraw, registered);
    EXPECT_EQ(GetInterfacePtr() != nullptr, registered);
}

TEST(Loading, LeavesNothingBehindHoweverOften) {
    Host host;
    // Anything left by one round is still there when the next one loads, so repeating exposes
    // leftovers that a single pass could miss.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(acrxDynamicLinker()->loadModule(kModule));
        MakeSureDbHasAssocReactor(&host.Drawing());
        ExpectRegistered(true);
        EXPECT_TRUE(edit::Command(L"PBTest"));
        EXPECT_EQ(host.Drawing().openObjectCount(), 0);

        host.New();
        ASSERT_TRUE(acrxDynamicLinker()->unloadModule(kModule));
        EXPECT_TRUE(edit::Command(L"MOVE"));
        ExpectRegistered(false);
    }
}

/// A duct of the module's own class, as a sibling module makes one.
AcDbObjectId AddDuct(AcDbDatabase& drawing, const AcGePoint3d& start, const AcGePoint3d& end) {
    std::unique_ptr<AcRxObject> object(acrxFindAcRxClass(L"TDbHvacDuct")->create());
    auto* duct = dynamic_cast<ImplementedEntity*>(object.get());
    if (!duct) return {};
    TDbXDataMap& map = *TEntityBase::From(duct)->GetSpecialtyData();
    map.SetAt(L"FitSrv", L"HvacFit");
    map.SetAt(L"Runtime", 1);
    map.SetAt(L"Start", start);
    map.SetAt(L"End", end);
    map.SetAt(L"Normal", AcGeVector3d(0, 0, 1));
    map.SetAt(L"R2", 400.0);
    map.SetAt(L"R3", 300.0);
    if (!duct->ReCreateByXDataMap()) return {};
    // Both pointers name one object, so the first owner must let go before the second takes it, or
    // it would be deleted twice.
    object.release();
    return drawing.append(std::unique_ptr<AcDbEntity>(duct));
}

// Port 0 is a duct's start and port 1 its end. A null id can also mean that the object did not
// open or has no such port.
AcDbObjectId PartnerAt(AcDbObjectId id, int index) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    TInterface port;
    return object && object->GetInterface(index, port) ? port.GetConnectObject() : AcDbObjectId();
}

TEST(Loading, ADrawingOpenAcrossAnUnloadWorksAgainOnceReloaded) {
    Host host;
    for (int round = 0; round < 5; ++round) {
        // The drawing that was open when the module went away is the one it works in now.
        ASSERT_TRUE(acrxDynamicLinker()->loadModule(kModule));
        MakeSureDbHasAssocReactor(&host.Drawing());
        const AcDbObjectId first = AddDuct(host.Drawing(), {0, 0, 0}, {2000, 0, 0});
        const AcDbObjectId second = AddDuct(host.Drawing(), {2000, 0, 0}, {4000, 0, 0});
        ASSERT_FALSE(second.isNull());
        EXPECT_EQ(PartnerAt(first, 1), second) << round;
        EXPECT_EQ(PartnerAt(second, 0), first) << round;
        EXPECT_EQ(host.Drawing().openObjectCount(), 0);

        // Its objects keep the module in; a drawing without them lets it go.
        EXPECT_FALSE(acrxDynamicLinker()->unloadModule(kModule));
        // A refused unload must leave every entry in place.
        ExpectRegistered(true);
        host.New();
        ASSERT_TRUE(acrxDynamicLinker()->unloadModule(kModule));
        host.Drawing().append(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
        EXPECT_TRUE(edit::Command(L"MOVE"));
    }
}

TEST(Loading, WritesTheDemandLoadEntries) {
    Host host;
    ASSERT_TRUE(host.LoadModule(kModule));
    const RegistryKey* application =
        HKEY_LOCAL_MACHINE.Find(acrxObjectDBXRegistryKey() + std::wstring(L"\\Applications\\vyx_PipeBase"));
    ASSERT_TRUE(application);
    EXPECT_EQ(application->Value(L"LOADCTRLS"), RegistryValue(41U));

    const std::wstring root = L"\\\\HKEY_LOCAL_MACHINE\\";
    const auto path = std::get<std::wstring>(application->Value(L"REGPATH").value());
    // Find takes a path below the hive, so the prefix is cut off: "\\HKEY_LOCAL_MACHINE\A\B"
    // becomes "A\B". Checking it first keeps substr from cutting into some other path.
    ASSERT_TRUE(path.starts_with(root));
    const RegistryKey* loader = HKEY_LOCAL_MACHINE.Find(path.substr(root.size()) + L"\\Loader");
    ASSERT_TRUE(loader);
    EXPECT_TRUE(std::get<std::wstring>(loader->Value(L"MODULE").value()).ends_with(kModule));
}

}  // namespace
