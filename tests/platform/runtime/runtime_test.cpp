/*
 * Checks how runtime classes are registered, related and extended, and how the dynamic linker
 * loads, messages and unloads a probe module. The tests work on process-wide state: the class
 * registry, the abort handler and the service dictionary, where the probe's messages are found.
 * What one test registers or leaves there is visible to the next, so each message is consumed as
 * it is checked.
 */
#include <gtest/gtest.h>

#include "cad/database/database.h"
#include "cad/database/entity.h"
#include "cad/editor/host.h"
#include "cad/runtime/dynamic_linker.h"
#include "system/module_loader.h"

struct Parent : AcRxObject {
    RX_DECLARE_CLASS(Parent);
};
struct Child : Parent {
    RX_DECLARE_CLASS(Child);
};
struct Stepchild : Parent {
    RX_DECLARE_CLASS(Stepchild);
};
RX_DEFINE_CLASS(Parent, AcRxObject);
RX_DEFINE_CLASS(Child, Parent, .dxfName = L"CHILD");
// Registered under AcRxObject although the C++ base is Parent, so a cast to Parent, which follows
// the registered line, gives null.
RX_DEFINE_CLASS(Stepchild, AcRxObject);

namespace {

/// Whether the probe module has had a message since the last time of asking.
bool Received(AcRx::AppMsgCode message) {
    // Removing the entry hands it to the temporary pointer, which deletes it, so asking twice
    // about one message gives true, then false.
    return std::unique_ptr<AcRxObject>(acrxServiceDictionary()->remove(L"Probe" + std::to_wstring(message))) != nullptr;
}

TEST(RuntimeClass, KinshipFollowsTheRegisteredParent) {
    const Child child;
    const Stepchild stepchild;
    EXPECT_EQ(Parent::cast(&child), &child);
    EXPECT_EQ(Parent::cast(&stepchild), nullptr);
    EXPECT_EQ(Parent::cast(nullptr), nullptr);
}

TEST(RuntimeClass, ANameBelongsToOneClassUntilItIsDeleted) {
    // Static, so that the lambda can reach it without a capture.
    static std::wstring complaint;
    const AcRxAbortHandler previous = acrxSetAbortHandler([](const wchar_t* message) { complaint = message; });
    Child::rxInit();
    Child::rxInit();
    EXPECT_EQ(complaint, L"");
    {
        // A second descriptor under a taken name is reported and not entered. Registering the same
        // descriptor twice, as above, raises no complaint.
        AcRxClass impostor(L"Child", Parent::desc(), nullptr, {});
        newAcRxClass(&impostor);
    }
    acrxSetAbortHandler(previous);
    EXPECT_EQ(complaint, L"Class mismatch");
    EXPECT_EQ(acrxFindAcRxClass(L"Child"), Child::desc());
    EXPECT_EQ(acrxFindClassByDxfName(L"CHILD"), Child::desc());

    deleteAcRxClass(Child::desc());
    EXPECT_EQ(acrxFindAcRxClass(L"Child"), nullptr);
    EXPECT_EQ(acrxFindClassByDxfName(L"CHILD"), nullptr);
}

TEST(RuntimeClass, TheNearestProtocolExtensionAnswers) {
    // Both extensions are locals, so the classes must have let go of them before the test returns:
    // one goes by delX, the other with its class.
    AcRxService general;
    AcRxService special;
    const AcRxClass* protocol = AcRxService::desc();
    Parent::desc()->addX(protocol, &general);
    Child::desc()->addX(protocol, &special);
    EXPECT_EQ(Child().queryX(protocol), &special);
    EXPECT_EQ(Child::desc()->delX(protocol), &special);
    EXPECT_EQ(Child().queryX(protocol), &general);
    deleteAcRxClass(Parent::desc());
    EXPECT_EQ(Child().queryX(protocol), nullptr);
}

TEST(DynamicLinker, LoadsAndUnloadsAModuleButNeverFromUnderItsObjects) {
    const ScopedModuleFolder folder(PROBE_FOLDER);
    AcRxDynamicLinker& linker = *AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    EXPECT_FALSE(linker.loadModule(L"absent.arx"));
    EXPECT_TRUE(linker.lastError().starts_with(L"absent.arx: "));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(linker.loadModule(L"probe.arx"));
        EXPECT_TRUE(Received(AcRx::kInitAppMsg));
        // Loading a loaded module succeeds without a second init message, and loads are not
        // counted: the single unload below takes the library out of the process.
        EXPECT_TRUE(linker.loadModule(L"probe.arx"));
        EXPECT_FALSE(Received(AcRx::kInitAppMsg));
        linker.sendMessage(AcRx::kSaveMsg);
        EXPECT_TRUE(Received(AcRx::kSaveMsg));
        {
            AcDbDatabase drawing;
            // The probe's class is reached by its DXF name alone. While the drawing holds the
            // entity, whose code is in the module, unloading is refused; the inner scope ends the
            // drawing first.
            drawing.append(std::unique_ptr<AcDbEntity>(AcDbEntity::cast(acrxFindClassByDxfName(L"PROBE")->create())));
            EXPECT_FALSE(linker.unloadModule(L"probe.arx"));
            EXPECT_FALSE(Received(AcRx::kUnloadAppMsg));
        }
        const AcDbDatabase emptyDrawing;
        EXPECT_TRUE(linker.unloadModule(L"probe.arx"));
        EXPECT_TRUE(Received(AcRx::kUnloadAppMsg));
        EXPECT_EQ(GetModuleHandleW(L"probe.arx"), nullptr);
        // The probe does not delete its class: the descriptor leaves with its library.
        EXPECT_EQ(acrxFindAcRxClass(L"ProbeEntity"), nullptr);
    }
}

TEST(DynamicLinker, TellsModulesOfAnOpenedDrawingButNotOfANewOne) {
    const ScopedModuleFolder folder(PROBE_FOLDER);
    // Declared after the folder, so the host is destroyed while the probe's folder is still set.
    Host host;
    ASSERT_TRUE(host.LoadModule(L"probe.arx"));
    const std::string path = testing::TempDir() + "load_message.drw";
    host.New();
    EXPECT_FALSE(Received(AcRx::kLoadDwgMsg));
    ASSERT_TRUE(host.Save(path).ok());
    EXPECT_TRUE(Received(AcRx::kSaveMsg));
    ASSERT_TRUE(host.Open(path).ok());
    EXPECT_TRUE(Received(AcRx::kLoadDwgMsg));
    // A failed open must send no load message; the check before it has already consumed the one
    // from the successful open.
    EXPECT_FALSE(host.Open(path + ".absent").ok());
    EXPECT_FALSE(Received(AcRx::kLoadDwgMsg));
    std::remove(path.c_str());
}

}  // namespace
