/*
 * Checks the system layer: replacing files without losing the old content, loading modules by
 * plain name from one folder, a case-blind registry tree and the temporary path. The file and
 * module tests share a fixture that gives each of them a fresh folder and removes it afterwards;
 * the others need no files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "system/desktop.h"
#include "system/file_io.h"
#include "system/module_loader.h"
#include "system/registry.h"
#include "system/utf8.h"

namespace {

namespace fs = std::filesystem;

class InFolder : public testing::Test {
protected:
    InFolder() { fs::create_directories(folder_); }
    ~InFolder() override { fs::remove_all(folder_); }

    std::string Contents() const {
        std::string bytes;
        // An error code is true when something failed, so expecting false means success.
        EXPECT_FALSE(ReadWholeFile(path_, bytes));
        return bytes;
    }

    // Must stay declared before path_, which is built from it. The process id keeps test programs
    // running at once apart.
    const fs::path folder_ = fs::temp_directory_path() / ("system-tests-" + std::to_string(getpid()));
    const fs::path path_ = folder_ / "图.drw";
};

using SafeWriting = InFolder;
using ModuleLoader = InFolder;

TEST_F(SafeWriting, AFailureAtAnyStepLeavesTheOldFileAndNoLitter) {
    ASSERT_FALSE(WriteFileSafely(path_, "old"));
    // One byte more than two full pieces, so the content does not fit in two writes of that size.
    const std::string bytes(2 * kFileWriteSize + 1, 'n');
    for (int step = 1; step <= 5; ++step) {
        const ScopedWriteFailure failure(step);
        EXPECT_EQ(WriteFileSafely(path_, bytes), std::errc::no_space_on_device) << step;
        EXPECT_EQ(Contents(), "old");
        // The old file is the only entry, so no temporary file is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}), 1);
    }
    // With a sixth step to fail, nothing fails, which shows that the loop's 1 to 5 covered every
    // step. A change in the number of steps or the length of the content must move both numbers.
    const ScopedWriteFailure failure(6);
    EXPECT_FALSE(WriteFileSafely(path_, bytes));
    EXPECT_FALSE(failure.Happened());
    EXPECT_EQ(Contents(), bytes);
}

TEST_F(SafeWriting, KeepsLinksAndPermissions) {
    ASSERT_FALSE(WriteFileSafely(path_, "old"));
    fs::permissions(path_, fs::perms(0600));
    fs::create_symlink(path_, folder_ / "link");
    // Contents reads path_, so "new" there shows that the write went through the link instead of
    // replacing it.
    EXPECT_FALSE(WriteFileSafely(folder_ / "link", "new"));
    EXPECT_EQ(Contents(), "new");
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0600));
}

TEST_F(SafeWriting, RefusesWhatIsNoFile) {
    std::string bytes;
    EXPECT_EQ(WriteFileSafely(folder_ / "missing" / "a", "x"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(WriteFileSafely(folder_, "x"), std::errc::is_a_directory);
    EXPECT_TRUE(WriteFileSafely("", "x"));
    EXPECT_EQ(ReadWholeFile(folder_, bytes), std::errc::is_a_directory);
    // This device never ends, so it has to be refused rather than read to its end.
    EXPECT_EQ(ReadWholeFile("/dev/zero", bytes), std::errc::not_supported);
}

TEST_F(ModuleLoader, LoadsOnlyPlainNamesFromItsFolder) {
    HMODULE host = LoadLibraryW(L"libcadplatform.so");
    ASSERT_NE(host, nullptr) << LastModuleError();
    EXPECT_EQ(GetModuleHandleW(L"libcadplatform.so"), host);
    EXPECT_TRUE(fs::equivalent(ToUtf8(GetModuleFileNameW(host)), ModuleFolder() + "/libcadplatform.so"));
    EXPECT_EQ(GetProcAddress(host, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(host));

    EXPECT_EQ(LoadLibraryW(L"../lib/libcadplatform.so"), nullptr);
    // The system has this library, but the module folder does not, so the name alone is not
    // enough.
    EXPECT_EQ(LoadLibraryW(L"libm.so.6"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"cadplatform.so"), nullptr);

    // The fixture's folder is empty, so the name that loaded above now fails.
    const ScopedModuleFolder elsewhere(folder_);
    EXPECT_EQ(LoadLibraryW(L"libcadplatform.so"), nullptr);
    EXPECT_NE(LastModuleError(), "");
}

TEST(Registry, IsATreeThatIgnoresCase) {
    RegistryKey root;
    root.Create(L"Software\\Maker\\").Create(L"Loader").SetValue(L"MODULE", L"a.arx");
    const RegistryKey* key = root.Find(L"software\\maker\\LOADER");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Value(L"Module"), RegistryValue(L"a.arx"));
    // A key answers only for its own values, not for those of the keys below it.
    EXPECT_FALSE(root.Find(L"Software")->Value(L"MODULE"));
    // Paths start at the key asked: Maker lies under Software, so the root does not find it by its
    // bare name.
    EXPECT_EQ(root.Find(L"Maker"), nullptr);
}

TEST(Desktop, TempPathEndsWithOneSeparator) {
    for (const auto* folder : {L"/data/临时", L"/data/临时/"}) {
        SetTempPath(folder);
        EXPECT_EQ(GetTempPathW(), L"/data/临时/");
    }
    SetTempPath(L"");
}

}  // namespace
