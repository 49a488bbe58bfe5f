#pragma once
#include <filesystem>

namespace corvane::engine {

// Deletes every file in folder whose name contains "trep" in any case: the
// TREP files of a fetch. Returns how many were deleted.
int CleanTempFolder(const std::filesystem::path& folder);

}  // namespace corvane::engine
