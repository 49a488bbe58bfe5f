/*
 * Turns a zoneinfo folder into a map from zone name to rules. It walks the folder recursively and
 * reads each regular file of at most 1 MiB whole into RulesFromTzif. Files that fail to load or
 * parse are left out.
 */
#include "tzdata/ZoneDirectory.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace VYUtilities {

namespace fs = std::filesystem;

namespace {

// TZif files are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxZoneFile = 1 << 20;

}  // namespace

std::optional<ZoneRules> LoadZoneFile(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxZoneFile) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return RulesFromTzif(bytes);
}

std::map<std::string, ZoneRules> LoadZoneDirectory(const fs::path& root) {
    // These names are matched only at the top level, so deeper files with the same names still
    // load, and a skipped folder is not descended into.
    static const std::set<std::string> kSkipped{"posix", "right", "posixrules", "localtime"};
    std::map<std::string, ZoneRules> zones;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(root);
        if (it.depth() == 0 && kSkipped.contains(relative.string())) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        // generic_string joins the path parts with '/', so names read like Europe/Berlin on every
        // platform.
        if (auto rules = LoadZoneFile(it->path())) zones.emplace(relative.generic_string(), std::move(*rules));
    }
    return zones;
}

}  // namespace VYUtilities
