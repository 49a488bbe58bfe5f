/*
 * Writes the bytes to a mkstemp file next to the target, syncs and closes it, then moves it into
 * place, replacing an existing file or not. Any error removes the temporary and becomes an
 * OutputError.
 */
#include "OutputFile.h"

#include "platform/files/NoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tachoconvert {
namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw OutputError("cannot write " + path + ": " + std::strerror(error));
}

mode_t CreationMode() {
    // umask can only be read by setting it, so it is set to 0 and restored at once. With umask 022
    // the file gets 0644 instead of mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Moves from over to, failing with EEXIST when to exists unless replace.
int Place(const std::string& from, const std::string& to, bool replace) {
    if (replace) return ::rename(from.c_str(), to.c_str());
    return corvane::platform::RenameNoReplace(from, to);
}

}  // namespace

std::string ExistsMessage(const std::string& path) { return path + " exists; --force replaces it"; }

void WriteOutput(const std::string& path, VYTachoData::ByteView data, bool replace) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail(path, errno);
    int error = ::fchmod(fd, CreationMode()) == 0 ? 0 : errno;
    for (std::size_t done = 0; !error && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        else done += static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    // A close error counts only if nothing failed earlier, so the first error is the one reported.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && Place(temporary, path, replace) != 0) error = errno;
    if (!error) return;
    ::unlink(temporary.c_str());
    // EEXIST gets the --force message.
    if (error == EEXIST) throw OutputError(ExistsMessage(path));
    Fail(path, error);
}

}  // namespace tachoconvert
