#pragma once
// Whole-file reads and crash-safe whole-file replacement. Results are 0 or
// an errno value, so callers can tell "no right" from other failures.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::platform {

// Reads the whole file into `out`; ENOENT when it does not exist.
int ReadWholeFile(const std::filesystem::path& file, std::string& out);

// The file that `file` names once symbolic links are followed (`file` itself
// when it is no link; a dangling link names its missing target). ELOOP after
// 40 links.
int FollowLinks(const std::filesystem::path& file, std::filesystem::path& target);

// A new empty temporary file beside `file`, removing first those that dead
// processes left for it: an open descriptor, or -1 with errno set. The
// caller fills it and hands it to MoveIntoPlace, or unlinks it.
int CreateTempBeside(const std::filesystem::path& file, std::filesystem::path& tmp);

// Writes `content` to a new temporary file beside `file` and syncs it: 0 with
// its name in `tmp`, or an errno value with nothing left behind. For files
// that are then moved into place by a rename of the caller's choice.
int WriteTempBeside(const std::filesystem::path& file, std::string_view content, std::filesystem::path& tmp);

// Gives tmp the permission bits of an existing `file`, renames it over `file`
// and syncs the folder: 0 or an errno value (tmp is removed then).
int MoveIntoPlace(const std::filesystem::path& tmp, const std::filesystem::path& file);

// Writes `content` to a temporary file in the same folder, syncs it, renames
// it over `file` and syncs the folder. A reader sees the old or the new
// content, never a mix. An existing file keeps its permission bits. A
// symbolic link at `file` is written through: its target is replaced the same
// way (temporary file in the target's folder) and the link stays. Temporary
// files that dead processes left behind for the same file are removed first.
int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace corvane::platform
