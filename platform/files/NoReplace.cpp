/*
 * Moves finished files to names that are still free. RenameNoReplace refuses to overwrite,
 * NumberedName derives the n-th candidate name, and MoveToFreeName tries the candidates in order
 * until one rename succeeds.
 */
#include "platform/files/NoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace corvane::platform {

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only EINVAL and ENOSYS are taken to mean that the flag is unsupported; EEXIST and every
    // other error go straight back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the no-replace rename: a hard link fails on an
    // existing name just as atomically; the few without links get a check.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str());
    // Any other link failure, such as a file system without hard links, falls through to the check
    // below.
    if (errno == EEXIST) return -1;
    struct stat existing {};
    // lstat, so a dangling symbolic link at `to` also counts as taken.
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

std::filesystem::path NumberedName(const std::filesystem::path& wanted, int n) {
    if (n <= 1) return wanted;
    const std::string name = wanted.filename().string();
    // The search starts after the first character, so a leading dot is no separator: ".profile"
    // with n = 3 gives ".profile_3".
    const std::size_t dot = name.find('.', 1);
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : name.substr(dot);
    return wanted.parent_path() / (stem + "_" + std::to_string(n) + tail);
}

int MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& wanted,
                   std::filesystem::path& placed) {
    constexpr int kMostCopies = 9999;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::filesystem::path candidate = NumberedName(wanted, n);
        if (RenameNoReplace(from, candidate) == 0) {
            placed = candidate;
            return 0;
        }
        // Only a taken name moves on to the next number; any other failure stops the search at
        // once.
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

}  // namespace corvane::platform
