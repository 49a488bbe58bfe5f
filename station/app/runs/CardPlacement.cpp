/*
 * Files a card read so that the container and its download file appear together or not at all.
 * Each is first written and synced in a temporary file beside its wanted name. Then one call to
 * MoveAllToFreeNames moves both to free numbered names. Any failure removes the temporary files,
 * and an errno value is returned.
 */
#include "runs/CardPlacement.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/NoReplace.h"

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

// A synced temporary file with `content` beside `wanted`: 0 or an errno value.
int WriteBeside(const fs::path& wanted, std::string_view content, fs::path& tmp) {
    // CreateTempBeside gives a negative descriptor on failure, with errno set; `tmp` names the
    // file to remove later.
    const int fd = platform::CreateTempBeside(wanted, tmp);
    if (fd < 0) return errno;
    int err = 0;
    for (std::size_t done = 0; done < content.size() && err == 0;) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // Interrupted writes are retried, and short writes continue from `done`. Any other error
        // stops the loop.
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // close is always called. Its error counts only when nothing failed before it.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlink(tmp.c_str());
    return err;
}

}  // namespace

fs::path IncompleteName(const fs::path& name) {
    // "/o/C_X.dlc" becomes "/o/C_X_incomplete.dlc". The parent folder and the extension are kept.
    return name.parent_path() / (name.stem().string() + "_incomplete" + name.extension().string());
}

int PlaceCardFiles(std::string_view container, const std::optional<std::string>& download, const CardFiles& wanted,
                   CardFiles& placed) {
    fs::path containerTmp, downloadTmp;
    // The container is written first. If the download then fails, the container's temporary file
    // is removed, so nothing is left.
    if (int err = WriteBeside(wanted.container, container, containerTmp)) return err;
    if (download) {
        if (int err = WriteBeside(wanted.download, *download, downloadTmp)) {
            ::unlink(containerTmp.c_str());
            return err;
        }
    }
    // The download file first, then the container: both take one number, or neither moves.
    std::vector<platform::NamedMove> moves;
    if (download) moves.push_back({downloadTmp, wanted.download});
    // The order of `moves` fixes the order of `names`: the container is always last, and the
    // download, when given, first.
    moves.push_back({containerTmp, wanted.container});
    std::vector<fs::path> names;
    if (const int err = platform::MoveAllToFreeNames(moves, names)) {
        ::unlink(containerTmp.c_str());
        if (download) ::unlink(downloadTmp.c_str());
        return err;
    }
    placed = CardFiles{names.back(), download ? names.front() : fs::path()};
    return 0;
}

}  // namespace corvane::app
