#include "platform/files/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::platform {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // close() can report a deferred write error; it must not be lost.
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A fresh file beside `file`; O_EXCL so that no existing file is reused, and
// created with 0666 so the umask decides the mode as for any new file.
int CreateTemp(const std::filesystem::path& file, std::filesystem::path& tmp) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::string name = file.filename().string();
        name.insert(0, 1, '.');
        name += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        tmp = FolderOf(file) / name;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

}  // namespace

int ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path tmp;
    Fd fd(CreateTemp(file, tmp));
    if (fd.get() < 0) {
        return errno;
    }
    int err = WriteAll(fd.get(), content);
    struct stat st {};
    if (err == 0 && ::stat(file.c_str(), &st) == 0 && ::fchmod(fd.get(), st.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (int closeErr = fd.Close(); err == 0) err = closeErr;
    if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return err;
    }
    // The rename is done; syncing the folder only makes it durable sooner, and
    // some file systems refuse fsync on a folder.
    Fd dir(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return 0;
}

}  // namespace corvane::platform
