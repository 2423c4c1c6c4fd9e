// Whole files in and out. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

/// Reads a regular file. Anything else is refused: a pipe or a device might never end.
[[nodiscard]] std::error_code ReadWholeFile(const std::string& path, std::string& bytes);

/// Writes a temporary file beside the path, syncs it and renames it, so that after a failure or a crash the path holds
/// either what it held before or all of the bytes. An existing file keeps its permissions, a read-only one is refused
/// and a symbolic link is written through. It first removes what `RemoveStaleTemporaries` does.
[[nodiscard]] std::error_code WriteFileSafely(const std::string& path, std::string_view bytes);

/// Why `WriteFileSafely` failed, in words. Where the folder refuses the temporary file, the folder is named as the
/// cause.
std::string DescribeWriteError(const std::string& path, std::error_code error);

/// Removes the temporary files that earlier saves of the path left beside it when their process was killed: regular
/// files of this user that bear the exact name a save of this path gives its temporary, made by a process that is no
/// longer running. Nothing else is touched, and a file that cannot be removed is left.
void RemoveStaleTemporaries(const std::string& path);

/// WriteFileSafely writes in pieces of this size.
inline constexpr std::size_t kFileWriteSize = 64 * 1024;

/// For tests: while it lives, the n-th step of writing (from 1; each piece, the sync, the rename) finds the disk full.
class ScopedWriteFailure {
public:
    explicit ScopedWriteFailure(int step);
    ScopedWriteFailure(const ScopedWriteFailure&) = delete;
    ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
    ~ScopedWriteFailure();

    /// False when writing took fewer steps.
    bool Happened() const;
};
