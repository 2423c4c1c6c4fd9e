#include "system/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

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

/// Resolves a path to the file that a save writes: absolute, through symbolic links.
fs::path Target(const std::string& path, std::error_code& error) {
    fs::path target = fs::absolute(path, error);
    if (!error) target = fs::weakly_canonical(target, error);
    return target;
}

/// The start of the name of a temporary file for the target, which a process number, '-' and an attempt number
/// follow: ".plan.drw.saving-". A long name is cut, on a whole character, to leave room within a folder entry.
std::string TemporaryPrefix(const fs::path& target) {
    constexpr std::size_t kLongestName = 200;
    std::string name = target.filename().string();
    if (name.size() > kLongestName) {
        std::size_t cut = kLongestName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return '.' + name + ".saving-";
}

/// Makes a file of an unused name in the folder; exclusively, so that nothing planted there is written through.
int CreateTemporary(const fs::path& target, fs::path& path) {
    const std::string prefix = TemporaryPrefix(target);
    for (int attempt = 0;; ++attempt) {
        path = target.parent_path() / (prefix + std::to_string(getpid()) + '-' + std::to_string(attempt));
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) return file;
    }
}

/// The process number in a temporary file's name after its prefix, when the rest is exactly "PROCESS-ATTEMPT".
std::optional<pid_t> SavingProcess(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    const auto number = [](std::string_view digits, long long& value) {
        if (digits.empty() || digits.size() > 18 || (digits.front() == '0' && digits.size() > 1)) return false;
        value = 0;
        for (const char digit : digits) {
            if (digit < '0' || digit > '9') return false;
            value = value * 10 + (digit - '0');
        }
        return true;
    };
    long long process = 0, attempt = 0;
    if (dash == std::string_view::npos || !number(rest.substr(0, dash), process) ||
        !number(rest.substr(dash + 1), attempt) || process <= 0 || process > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(process);
}

/// Whether the process that made a temporary file is gone. This host saves one file at a time, so a temporary that
/// bears its own number is left from before too: from an earlier process that had the same number.
bool HasEnded(pid_t process) {
    return process == getpid() || (kill(process, 0) != 0 && errno == ESRCH);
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

void RemoveStaleTemporariesOf(const fs::path& target) {
    std::error_code error;
    const std::string prefix = TemporaryPrefix(target);
    fs::directory_iterator entries(target.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::optional<pid_t> process = SavingProcess(std::string_view(name).substr(prefix.size()));
        struct stat status {};
        if (!process || lstat(entries->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != geteuid() || !HasEnded(*process)) {
            continue;
        }
        unlink(entries->path().c_str());
    }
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

void RemoveStaleTemporaries(const std::string& path) {
    std::error_code error;
    const fs::path target = Target(path, error);
    if (!error) RemoveStaleTemporariesOf(target);
}

std::error_code WriteFileSafely(const std::string& path, std::string_view bytes) {
    std::error_code error;
    const fs::path target = Target(path, error);
    if (error) return error;

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && (error = RefuseUnlessRegular(existing))) return error;
    if (exists && access(target.c_str(), W_OK) != 0) return LastError();

    RemoveStaleTemporariesOf(target);
    fs::path temporary;
    const Descriptor file(CreateTemporary(target, temporary));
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

std::string DescribeWriteError(const std::string& path, std::error_code error) {
    const bool refused = error == std::errc::permission_denied || error == std::errc::read_only_file_system;
    std::error_code unknown;
    const fs::path folder = Target(path, unknown).parent_path();
    // The file itself was checked first, so a refusal from a folder that cannot be written is the folder's.
    if (refused && !unknown && access(folder.c_str(), W_OK) != 0) {
        return "the folder \"" + folder.string() + "\" cannot be written to (" + error.message() + ")";
    }
    return error.message();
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
