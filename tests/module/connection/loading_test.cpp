#include <gtest/gtest.h>

#include "cad/database/database.h"
#include "cad/editor/command_stack.h"
#include "cad/editor/edits.h"
#include "cad/editor/host.h"
#include "cad/runtime/dynamic_linker.h"
#include "connection/tool_kit.h"
#include "connection/working_record.h"
#include "core/settings.h"
#include "system/registry.h"

namespace {

constexpr const wchar_t* kModule = L"vyx_PipeBase.arx";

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
    int hideDraw = 0;
    GetGlobalContext(L"HideDraw", hideDraw);
    EXPECT_EQ(hideDraw, registered);
    EXPECT_EQ(GetInterfacePtr() != nullptr, registered);
}

TEST(Loading, LeavesNothingBehindHoweverOften) {
    Host host;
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

TEST(Loading, WritesTheDemandLoadEntries) {
    Host host;
    ASSERT_TRUE(host.LoadModule(kModule));
    const RegistryKey* application =
        HKEY_LOCAL_MACHINE.Find(acrxObjectDBXRegistryKey() + std::wstring(L"\\Applications\\vyx_PipeBase"));
    ASSERT_TRUE(application);
    EXPECT_EQ(application->Value(L"LOADCTRLS"), RegistryValue(41U));

    const std::wstring root = L"\\\\HKEY_LOCAL_MACHINE\\";
    const auto path = std::get<std::wstring>(application->Value(L"REGPATH").value());
    ASSERT_TRUE(path.starts_with(root));
    const RegistryKey* loader = HKEY_LOCAL_MACHINE.Find(path.substr(root.size()) + L"\\Loader");
    ASSERT_TRUE(loader);
    EXPECT_TRUE(std::get<std::wstring>(loader->Value(L"MODULE").value()).ends_with(kModule));
}

}  // namespace
