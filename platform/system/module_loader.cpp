/*
 * Puts the dl functions behind the names of the Windows module calls. LoadLibraryW joins a checked
 * name to moduleFolder and leaves its outcome in lastError. Both are shared by all callers, so a
 * ScopedModuleFolder, which swaps the folder while it lives, redirects each load made in that
 * time.
 */
#include "system/module_loader.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <utility>

#include "system/utf8.h"

namespace {

namespace fs = std::filesystem;

std::string lastError;

std::string OwnFolder() {
    Dl_info library{};
    dladdr(&lastError, &library);
    return fs::absolute(library.dli_fname).parent_path().lexically_normal();
}

// Settled as the library loads, before anything can change the working directory.
std::string moduleFolder = OwnFolder();

bool IsPlainFileName(std::wstring_view name) {
    // The length 3 keeps the null character in the set. A name with a null inside would otherwise
    // be cut short by c_str() when it is loaded.
    return !name.empty() && name.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring_view::npos;
}

}  // namespace

HMODULE LoadLibraryW(std::wstring_view fileName) {
    if (!IsPlainFileName(fileName)) {
        lastError = "\"" + ToUtf8(fileName) + "\" is not a module's file name";
        return nullptr;
    }
    HMODULE module = dlopen((moduleFolder + '/' + ToUtf8(fileName)).c_str(), RTLD_NOW | RTLD_LOCAL);
    lastError = module ? "" : dlerror();
    return module;
}

bool FreeLibrary(HMODULE module) {
    return module && dlclose(module) == 0;
}

const std::string& LastModuleError() {
    return lastError;
}

void* GetProcAddress(HMODULE module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}

HMODULE GetModuleHandleW(std::wstring_view fileName) {
    struct Search {
        std::string suffix;
        std::string path;
    } search{'/' + ToUtf8(fileName)};
    const auto visit = [](dl_phdr_info* library, std::size_t, void* data) {
        auto& [suffix, path] = *static_cast<Search*>(data);
        // The suffix begins with a slash, so "b.so" finds "/x/b.so" but not "/x/ab.so". A filled
        // path answers 1, which ends the walk.
        if (std::string_view(library->dlpi_name).ends_with(suffix)) path = library->dlpi_name;
        return path.empty() ? 0 : 1;
    };
    if (dl_iterate_phdr(visit, &search) == 0) return nullptr;

    HMODULE module = dlopen(search.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD counts one more reference to a loaded library. It is given back here, so the
    // handle lasts only as long as another reference does.
    FreeLibrary(module);
    return module;
}

std::wstring GetModuleFileNameW(HMODULE module) {
    link_map* entry = nullptr;
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &entry) != 0) return {};
    return FromUtf8(entry->l_name);
}

const std::string& ModuleFolder() {
    return moduleFolder;
}

// A relative folder is made absolute at once, so a later change of the working directory does not
// move it.
ScopedModuleFolder::ScopedModuleFolder(const std::string& folder)
    : previous_(std::exchange(moduleFolder, fs::absolute(folder))) {}

ScopedModuleFolder::~ScopedModuleFolder() {
    moduleFolder = std::move(previous_);
}
