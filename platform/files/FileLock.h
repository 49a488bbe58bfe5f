#pragma once
// An advisory lock (flock) on a sidecar lock file, held for the object's life.
// Works across processes; the lock file itself stays behind, empty.
#include <filesystem>

namespace corvane::platform {

class FileLock {
public:
    // Blocks until the lock is held or fails; Error() tells which.
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // 0 when the lock is held, else the errno of the failure.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace corvane::platform
