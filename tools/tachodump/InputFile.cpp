/*
 * Reads a whole file or standard input into memory under a size bound. A regular file is checked
 * against the bound from its fstat size before anything is read, and its buffer is reserved once.
 * Any other file is read in 64 KiB chunks, with the bound checked on each chunk, so an endless
 * FIFO or device is cut off. Descriptor closes the file on every exit path but leaves standard
 * input open.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tachodump {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (owned_ && fd_ >= 0) close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

std::string TooLarge(std::uint64_t maxSize) {
    return "is larger than " + std::to_string(maxSize) + " bytes (--max-size BYTES raises the bound)";
}

}  // namespace

VYTachoData::Bytes ReadInput(const std::string& path, std::uint64_t maxSize) {
    const bool standardInput = path == "-";
    Descriptor fd(standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC), !standardInput);
    if (fd.Get() < 0) throw InputError(std::strerror(errno));
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) throw InputError(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw InputError("is a directory");
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxSize) throw InputError(TooLarge(maxSize));

    VYTachoData::Bytes data;
    if (S_ISREG(st.st_mode)) data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR) continue;
            throw InputError(std::strerror(errno));
        }
        if (n == 0) break;
        // Also checked for regular files, since a file can grow between the fstat and the reads.
        if (data.size() + static_cast<std::size_t>(n) > maxSize) throw InputError(TooLarge(maxSize));
        data.insert(data.end(), chunk, chunk + n);
    }
    if (data.empty()) throw InputError("is empty");
    return data;
}

}  // namespace tachodump
