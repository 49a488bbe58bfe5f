/*
 * Reads a whole input into memory under a byte limit. Descriptor closes the file on every exit,
 * including the throws, and each failure becomes an InputError that names the path.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tachoconvert {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why) { throw InputError(path + ": " + why); }

std::string TooLarge(std::uint64_t limit) {
    return "is larger than " + std::to_string(limit >> 20) + " MiB, more than any tachograph file (--max-size raises the limit)";
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

VYTachoData::Bytes ReadInput(const std::string& path, std::uint64_t limit) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) Fail(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) Fail(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) Fail(path, "is a directory");
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limit) Fail(path, TooLarge(limit));

    // Regular files start at their reported size and other files at 64 KiB. A full buffer grows to
    // 2n+1 but never past limit+1. A regular file of exactly limit bytes grows to limit+1, and the
    // next read returns 0, so it is accepted.
    VYTachoData::Bytes data(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 1u << 16);
    std::size_t used = 0;
    for (;;) {
        // One byte beyond the limit tells a file that grew past it.
        if (used == data.size()) data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(2 * data.size() + 1, limit + 1)));
        const ssize_t n = ::read(file.fd, data.data() + used, data.size() - used);
        // An interrupted read is retried, and a read of zero bytes ends the data.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(path, std::strerror(errno));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > limit) Fail(path, TooLarge(limit));
    }
    data.resize(used);
    return data;
}

}  // namespace tachoconvert
