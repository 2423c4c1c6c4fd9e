#include "system/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// Zero when no failure is due.
int stepsUntilFailure = 0;

bool StepFails() {
    if (stepsUntilFailure == 0 || --stepsUntilFailure > 0) return false;
    errno = ENOSPC;
    return true;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (number_ >= 0) close(number_);
    }

    operator int() const { return number_; }

private:
    int number_;
};

std::error_code RefuseUnlessRegular(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return {};
    return std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::not_supported);
}

/// Makes a file of an unused name in the folder; exclusively, so that nothing planted there is written through.
int CreateTemporary(const fs::path& folder, fs::path& path) {
    for (int attempt = 0;; ++attempt) {
        path = folder / (".saving-" + std::to_string(getpid()) + '-' + std::to_string(attempt));
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) return file;
    }
}

bool WriteAndSync(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = StepFails() ? -1 : write(file, bytes.data(), std::min(bytes.size(), kFileWriteSize));
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return !StepFails() && fsync(file) == 0;
}

/// Makes a rename durable. Not every file system can, and the file is complete either way.
void SyncFolder(const fs::path& folder) {
    const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory >= 0) fsync(directory);
}

}  // namespace

std::error_code ReadWholeFile(const std::string& path, std::string& bytes) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file < 0 || fstat(file, &status) != 0) return LastError();
    if (const auto error = RefuseUnlessRegular(status)) return error;

    bytes.resize(status.st_size);
    for (std::size_t filled = 0; filled < bytes.size();) {
        const ssize_t count = read(file, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno != EINTR) return LastError();
        if (count == 0) bytes.resize(filled);
        if (count > 0) filled += count;
    }
    return {};
}

std::error_code WriteFileSafely(const std::string& path, std::string_view bytes) {
    std::error_code error;
    fs::path target = fs::absolute(path, error);
    if (!error) target = fs::weakly_canonical(target, error);
    if (error) return error;

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && (error = RefuseUnlessRegular(existing))) return error;
    if (exists && access(target.c_str(), W_OK) != 0) return LastError();

    fs::path temporary;
    const Descriptor file(CreateTemporary(target.parent_path(), temporary));
    if (file < 0) return LastError();
    if (exists) fchmod(file, existing.st_mode & 0777);
    if (!WriteAndSync(file, bytes) || StepFails() || rename(temporary.c_str(), target.c_str()) != 0) {
        error = LastError();
        unlink(temporary.c_str());
        return error;
    }
    SyncFolder(target.parent_path());
    return {};
}

ScopedWriteFailure::ScopedWriteFailure(int step) {
    stepsUntilFailure = step;
}

ScopedWriteFailure::~ScopedWriteFailure() {
    stepsUntilFailure = 0;
}

bool ScopedWriteFailure::Happened() const {
    return stepsUntilFailure == 0;
}
