/*
 * Prepares output folders. CreateFolderPath and ProbeFolderWritable report through std::error_code
 * rather than exceptions, and TempFolder picks the temporary folder from the environment.
 */
#include "platform/paths/Folders.h"

#include "platform/paths/PathParts.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace corvane::platform {

std::error_code CreateFolderPath(std::string_view folder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder), ec);
    return ec;
}

std::error_code ProbeFolderWritable(std::string_view folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(folder), ec)) {
        // When the test found no error, ENOTDIR is supplied, so the result for a non-folder is
        // never empty.
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    }
    std::string probe = JoinPath(folder, ".corvane-write-test-XXXXXX");
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        // The errno of the failed create, such as EACCES or EROFS, is the answer.
        return {errno, std::generic_category()};
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return WithTrailingSlash(tmp && *tmp ? tmp : "/tmp");
}

}  // namespace corvane::platform
