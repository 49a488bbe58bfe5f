/*
 * Gives the runs a folder check, a file copy, text splitting, a version string and exit-code
 * conversion. Each reports its outcome as a number, and the file operations add a German message.
 * CheckedFileCopy relies on FolderWriteTest for the target's folder and on the local Fd wrapper,
 * which closes a POSIX descriptor when it leaves scope. The copy removes an existing target first,
 * refuses links at both names, and reads the whole source into memory before writing it out.
 */
#include "files/CSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

std::string NotWritable(std::string_view folder) {
    return "In dem Verzeichnis " + std::string(folder) + "\r\nkann nicht geschrieben werden";
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

struct FdCloser {
    void operator()(const int* fd) const {
        if (*fd >= 0) ::close(*fd);
        delete fd;
    }
};
using Fd = std::unique_ptr<int, FdCloser>;
// O_CLOEXEC keeps the descriptor out of child processes; a failed open stores -1, which FdCloser
// skips.
Fd OpenFd(const std::string& path, int flags) { return Fd(new int(::open(path.c_str(), flags | O_CLOEXEC, 0666))); }

}  // namespace

int FolderWriteTest(std::string_view folderIn, std::string& message) {
    message.clear();
    // An empty path gives 0 with an empty message.
    if (folderIn.empty()) return 0;
    const std::string folder(folderIn);
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        platform::CreateFolderPath(platform::WithTrailingSlash(folder));
        // Tested once more only: a folder that cannot be created is not writable.
        if (!fs::exists(folder, ec)) {
            message = NotWritable(folder);
            return -1;
        }
    }
    // An existing path that is not a folder counts as not writable.
    if (!fs::is_directory(folder, ec)) {
        message = NotWritable(folder);
        return -1;
    }
    const std::string shown = platform::WithTrailingSlash(folder);
    if (platform::ProbeFolderWritable(shown)) {
        message = NotWritable(shown);
        return -1;
    }
    message = "In dem Verzeichnis " + shown + "\r\nkann geschrieben werden";
    return 1;
}

int CheckedFileCopy(std::string_view sourceIn, std::string_view targetIn, std::string& message) {
    const std::string source(sourceIn), target(targetIn);
    if (source.empty()) return message = "Quelle nicht angegeben.", -1;
    if (target.empty()) return message = "Ziel nicht angegeben.", -1;
    if (!Exists(source)) return message = "Quelle nicht vorhanden.", -1;
    if (Exists(target)) {
        // A read-only file goes as well: deleting needs only the folder's right.
        std::error_code ec;
        // A directory at the target's name is left in place, so the check after it reports -2.
        if (!fs::is_directory(fs::symlink_status(target, ec))) ::unlink(target.c_str());
        message = "Ziel ist nicht da";
        if (Exists(target)) return message = "Ziel ist da und kann nicht überschrieben werden.", -2;
    }
    const auto parts = platform::SplitPath(target);
    // A target without a folder part is tested in the current folder.
    const int writable = FolderWriteTest(parts.folder.empty() ? "./" : parts.folder, message);
    if (writable < 0) return -3;

    // A link planted at the source's name must not hand us another file.
    Fd in = OpenFd(source, O_RDONLY | O_NOFOLLOW);
    if (*in < 0) return message = "Quelle not Open", -4;
    Fd out = OpenFd(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (*out < 0) return message = "Ziel not Open", -5;
    struct stat st{};
    // An empty source, or one that cannot be examined, is refused with -6 rather than producing an
    // empty target.
    if (::fstat(*in, &st) != 0 || st.st_size <= 0) return message = "Quell hat keine Grösse.", -6;
    // The whole file is buffered at once; nothrow turns a failed allocation into -7 instead of an
    // exception.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<std::size_t>(st.st_size)]);
    if (!buffer) return message = "No Memory allog.", -7;
    const auto size = static_cast<std::size_t>(st.st_size);
    std::size_t done = 0;
    // read may return fewer bytes than asked, so it repeats until all are in; 0 at end of file or
    // -1 on error stops it early and gives -8.
    for (ssize_t n; done < size && (n = ::read(*in, buffer.get() + done, size - done)) > 0;) done += static_cast<std::size_t>(n);
    if (done < size) return message = "Not all Read.", -8;
    std::size_t written = 0;
    // The same loop for write, giving -9 when it stops short.
    for (ssize_t n; written < size && (n = ::write(*out, buffer.get() + written, size - written)) > 0;)
        written += static_cast<std::size_t>(n);
    if (written < size) return message = "Not all Write.", -9;
    in.reset();
    // The target is closed by hand so that a failed close can be reported; setting it to -1 keeps
    // FdCloser from closing it again.
    const bool closed = ::close(*out) == 0;
    *out = -1;
    if (!closed || !Exists(target)) return message = "File nicht ist da", -99;
    message = "File ist da";
    return 2;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    // Each match ends a piece, so adjacent separators give empty pieces and only a trailing empty
    // piece is dropped: "a,,b," split at "," gives a, an empty piece, b. An empty separator
    // returns the text whole, or nothing when the text is empty.
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        pieces.emplace_back(text.substr(start, at - start));
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string ProductVersionText() {
    // Each part is cast to unsigned short, so four parts of at most five digits fit in the 64
    // bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%hu.%hu.%hu.%hu", static_cast<unsigned short>(CORVANE_VERSION_MAJOR),
                  static_cast<unsigned short>(CORVANE_VERSION_MINOR), static_cast<unsigned short>(CORVANE_VERSION_PATCH),
                  static_cast<unsigned short>(CORVANE_VERSION_TWEAK));
    return text;
}

// Only 128 to 255 are shifted down by 256: 253 gives -3, while 127 and 256 stay as they are.
int SignedExitCode(int status) { return status > 127 && status < 256 ? status - 256 : status; }

}  // namespace corvane::app
