#pragma once
// Moving a finished file into place without ever replacing another one. A
// second download of the same vehicle or card in the same minute gets the
// same wanted name; it must land beside the first, not over it.
#include <filesystem>
#include <vector>

namespace corvane::platform {

// Renames `from` to `to` unless `to` exists: 0, or -1 with errno set (EEXIST
// when `to` is taken). Atomic where the file system has RENAME_NOREPLACE.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The name `wanted` with its sequence number n (n = 1 is `wanted` itself,
// n = 2 is "stem_2.ext", ...). A name with several dots keeps all of them
// after the suffix ("a.tar.gz" -> "a_2.tar.gz").
std::filesystem::path NumberedName(const std::filesystem::path& wanted, int n);

// Renames `from` to the first free name of `wanted`, `wanted_2`, `wanted_3`,
// ... and returns that name in `placed`: 0, or an errno value (`from` stays).
int MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& wanted,
                   std::filesystem::path& placed);

// One move of MoveAllToFreeNames: the file `from` is to get the name `wanted`.
struct NamedMove {
    std::filesystem::path from, wanted;
};

// The files of one result that belong together (a container and its download
// file) under the same sequence number: the first n whose numbered names are
// all free. All move or none does: 0 with `placed` in the order of `moves`,
// or an errno value with every `from` where it was.
int MoveAllToFreeNames(const std::vector<NamedMove>& moves, std::vector<std::filesystem::path>& placed);

}  // namespace corvane::platform
