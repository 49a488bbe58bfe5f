#include "platform/files/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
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

// Temporary files are named ".<name>.tmp.<pid>.<n>" beside the file.
std::string TempPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + ".tmp."; }

// The writer's process id of a temporary file name after its prefix ("<pid>.<n>"); 0 for other names.
pid_t TempOwner(std::string_view rest) {
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
    pid_t pid = 0;
    const char* end = rest.data() + dot;
    if (auto [at, ec] = std::from_chars(rest.data(), end, pid); ec != std::errc() || at != end || pid <= 0) return 0;
    for (char c : rest.substr(dot + 1))
        if (c < '0' || c > '9') return 0;
    return pid;
}

// A writer killed between creating and renaming its temporary file leaves it
// behind; remove those whose process is gone. Ours and live ones stay.
void RemoveStaleTemps(const std::filesystem::path& file) {
    const std::string prefix = TempPrefix(file);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const pid_t owner = TempOwner(std::string_view(name).substr(prefix.size()));
        if (owner != 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlink(it->path().c_str());
        }
    }
}

// A fresh file beside `file`; O_EXCL so that no existing file is reused, and
// created with 0666 so the umask decides the mode as for any new file.
int CreateTemp(const std::filesystem::path& file, std::filesystem::path& tmp) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::string name = TempPrefix(file) + std::to_string(::getpid()) + "." + std::to_string(counter++);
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

int FollowLinks(const std::filesystem::path& file, std::filesystem::path& target) {
    target = file;
    for (int links = 0; links <= 40; ++links) {
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(target, ec);
        if (ec || status.type() != std::filesystem::file_type::symlink) return 0;
        const auto next = std::filesystem::read_symlink(target, ec);
        if (ec) return ec.value();
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    return ELOOP;
}

int CreateTempBeside(const std::filesystem::path& file, std::filesystem::path& tmp) {
    RemoveStaleTemps(file);
    return CreateTemp(file, tmp);
}

int WriteTempBeside(const std::filesystem::path& file, std::string_view content, std::filesystem::path& tmp) {
    Fd fd(CreateTempBeside(file, tmp));
    if (fd.get() < 0) {
        return errno;
    }
    int err = WriteAll(fd.get(), content);
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (int closeErr = fd.Close(); err == 0) err = closeErr;
    if (err != 0) ::unlink(tmp.c_str());
    return err;
}

int MoveIntoPlace(const std::filesystem::path& tmp, const std::filesystem::path& file) {
    int err = 0;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && ::chmod(tmp.c_str(), st.st_mode & 07777) != 0) err = errno;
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

int ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path file;
    if (int err = FollowLinks(path, file); err != 0) return err;
    std::filesystem::path tmp;
    if (int err = WriteTempBeside(file, content, tmp); err != 0) return err;
    return MoveIntoPlace(tmp, file);
}

}  // namespace corvane::platform
