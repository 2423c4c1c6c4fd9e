// Loads modules by file name.
//
// They come from one folder, that of the host's own library: never from the working directory or a search path,
// where a drawing's sender could have put one. A name that holds a path is refused.
#pragma once

#include <string>
#include <string_view>

using HMODULE = void*;

/// Null when the module is missing or cannot be loaded. Each success is balanced by one FreeLibrary.
HMODULE LoadLibraryW(std::wstring_view fileName);
bool FreeLibrary(HMODULE module);
/// Why the last LoadLibraryW failed, in UTF-8.
const std::string& LastModuleError();

/// An `extern "C"` symbol of the module, or null.
void* GetProcAddress(HMODULE module, const char* name);

/// A module that is already loaded, or null. The handle is borrowed.
HMODULE GetModuleHandleW(std::wstring_view fileName);
/// The full path; empty for a null handle.
std::wstring GetModuleFileNameW(HMODULE module);

const std::string& ModuleFolder();

/// Loads from another folder while it lives, so that a test can withhold a module or put another in its place.
class ScopedModuleFolder {
public:
    explicit ScopedModuleFolder(const std::string& folder);
    ScopedModuleFolder(const ScopedModuleFolder&) = delete;
    ScopedModuleFolder& operator=(const ScopedModuleFolder&) = delete;
    ~ScopedModuleFolder();

private:
    std::string previous_;
};
