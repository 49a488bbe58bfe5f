#include "runs/CardPlacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/AtomicFile.h"
#include "platform/files/NoReplace.h"

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

// A synced temporary file with `content` beside `wanted`: 0 or an errno value.
int WriteBeside(const fs::path& wanted, std::string_view content, fs::path& tmp) {
    const int fd = platform::CreateTempBeside(wanted, tmp);
    if (fd < 0) return errno;
    int err = 0;
    for (std::size_t done = 0; done < content.size() && err == 0;) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlink(tmp.c_str());
    return err;
}

}  // namespace

fs::path IncompleteName(const fs::path& name) {
    return name.parent_path() / (name.stem().string() + "_incomplete" + name.extension().string());
}

int PlaceCardFiles(std::string_view container, const std::optional<std::string>& download, const CardFiles& wanted,
                   CardFiles& placed) {
    fs::path containerTmp, downloadTmp;
    if (int err = WriteBeside(wanted.container, container, containerTmp)) return err;
    if (download) {
        if (int err = WriteBeside(wanted.download, *download, downloadTmp)) {
            ::unlink(containerTmp.c_str());
            return err;
        }
    }
    const auto cleanUp = [&](int err) {
        ::unlink(containerTmp.c_str());
        if (download) ::unlink(downloadTmp.c_str());
        return err;
    };
    constexpr int kMostCopies = 9999;
    for (int n = 1; n <= kMostCopies; ++n) {
        const CardFiles candidate{platform::NumberedName(wanted.container, n),
                                  download ? platform::NumberedName(wanted.download, n) : fs::path()};
        if (download && platform::RenameNoReplace(downloadTmp, candidate.download) != 0) {
            if (errno == EEXIST) continue;
            return cleanUp(errno);
        }
        if (platform::RenameNoReplace(containerTmp, candidate.container) != 0) {
            const int err = errno;
            // The download file goes back to its temporary name: both or neither.
            if (download) ::rename(candidate.download.c_str(), downloadTmp.c_str());
            if (err == EEXIST) continue;
            return cleanUp(err);
        }
        placed = candidate;
        return 0;
    }
    return cleanUp(EEXIST);
}

}  // namespace corvane::app
