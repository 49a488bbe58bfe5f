/*
 * Removes each regular file in the folder whose lowercased name contains "trep" and returns how
 * many were removed. A folder that cannot be listed yields 0.
 */
#include "CleanTempFolder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace corvane::engine {

int CleanTempFolder(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // A failed type check or removal skips only that entry and does not end the loop.
        if (name.find("trep") != std::string::npos && entry.is_regular_file(ec) && std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

}  // namespace corvane::engine
