/*
 * This file finds the zone the system uses now, for a table of zones already loaded from zoneinfo.
 * When TZ is set, FromTz drops a leading ':' and tries, in order, a table name (or a path below
 * the zoneinfo folder), then a POSIX rule, and falls back to UTC. When TZ is unset, FromLocaltime
 * looks for a zone name in the target of the localtime link, then reads the file itself for rules,
 * and falls back to UTC. Rules that come from no table entry carry the name "". UTC is the table's
 * "UTC" zone when it has one, else UtcRules() with an empty name.
 */
#include "tzdata/CurrentZone.h"

#include "tzdata/ZoneDirectory.h"

namespace VYUtilities {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtcName = "UTC";

std::optional<CurrentZone> Named(const std::map<std::string, ZoneRules>& zones, const std::string& name) {
    if (auto it = zones.find(name); it != zones.end()) return CurrentZone{it->first, it->second};
    return std::nullopt;
}

CurrentZone Utc(const std::map<std::string, ZoneRules>& zones) {
    return Named(zones, std::string(kUtcName)).value_or(CurrentZone{"", UtcRules()});
}

// "Europe/Berlin" for ".../zoneinfo/Europe/Berlin" below `zoneinfo`, else "".
std::string NameBelow(const fs::path& path, const fs::path& zoneinfo) {
    // The comparison is purely lexical, so links are not followed; "/z/../etc" against "/z" gives
    // "../etc", which counts as outside the folder.
    const fs::path relative = path.lexically_normal().lexically_relative(zoneinfo.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

CurrentZone FromTz(std::string tz, const CurrentZoneSettings& settings, const std::map<std::string, ZoneRules>& zones) {
    if (!tz.empty() && tz.front() == ':') tz.erase(0, 1);
    if (tz.empty()) return Utc(zones);
    // A relative text is looked up as a name as it stands, so "../zoneinfo/Europe/Berlin" finds
    // nothing and, not being a POSIX rule, ends as UTC.
    const std::string name = fs::path(tz).is_absolute() ? NameBelow(tz, settings.zoneinfo) : tz;
    if (auto zone = Named(zones, name)) return *zone;
    // A POSIX rule gets no name, even when a table zone has the same rules.
    if (auto rules = ParsePosixTz(tz)) return CurrentZone{"", RulesFromPosix(*rules)};
    return Utc(zones);
}

CurrentZone FromLocaltime(const CurrentZoneSettings& settings, const std::map<std::string, ZoneRules>& zones) {
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable localtime from throwing; is_symlink is
    // then false.
    if (fs::is_symlink(settings.localtime, ec)) {
        fs::path target = fs::read_symlink(settings.localtime, ec);
        if (!ec) {
            if (target.is_relative()) target = settings.localtime.parent_path() / target;
            // Debian links to /usr/share/zoneinfo/..., other systems to a
            // folder of another name: the part after "zoneinfo" names the zone.
            std::string text = target.lexically_normal().generic_string();
            // rfind takes the last "zoneinfo/", and 9 is its length:
            // ".../zoneinfo/America/New_York" gives "America/New_York".
            const auto at = text.rfind("zoneinfo/");
            const std::string name = at == std::string::npos ? NameBelow(target, settings.zoneinfo)
                                                              : text.substr(at + 9);
            if (auto zone = Named(zones, name)) return *zone;
        }
    }
    // This line is reached for a plain file and for a link whose name is not in the table; the
    // rules are read from the file, and the name is left empty.
    if (auto rules = LoadZoneFile(settings.localtime)) return CurrentZone{"", *rules};
    return Utc(zones);
}

}  // namespace

CurrentZone FindCurrentZone(const CurrentZoneSettings& settings, const std::map<std::string, ZoneRules>& zones) {
    return settings.tz ? FromTz(*settings.tz, settings, zones) : FromLocaltime(settings, zones);
}

}  // namespace VYUtilities
