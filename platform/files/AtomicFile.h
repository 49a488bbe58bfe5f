#pragma once
// Whole-file reads and crash-safe whole-file replacement. Results are 0 or
// an errno value, so callers can tell "no right" from other failures.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::platform {

// Reads the whole file into `out`; ENOENT when it does not exist.
int ReadWholeFile(const std::filesystem::path& file, std::string& out);

// Writes `content` to a temporary file in the same folder, syncs it, renames
// it over `file` and syncs the folder. A reader sees the old or the new
// content, never a mix. An existing file keeps its permission bits.
int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace corvane::platform
