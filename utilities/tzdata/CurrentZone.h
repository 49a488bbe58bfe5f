#pragma once
// The zone this system uses now: $TZ, else /etc/localtime.
#include "tzdata/ZoneRules.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace VYUtilities {

struct CurrentZoneSettings {
    std::optional<std::string> tz;  // $TZ; nullopt when unset
    std::filesystem::path localtime = "/etc/localtime";
    std::filesystem::path zoneinfo;  // the folder the zone names are relative to
};

struct CurrentZone {
    std::string name;  // a zone of the table, or "" for rules of its own
    ZoneRules rules;
};

// $TZ as the C library reads it: empty is UTC; ":" may lead; a zone name or a
// path below the zoneinfo folder names a zone of the table; else the text is
// a POSIX rule. Other paths are not opened. What cannot be read is UTC.
// Without $TZ the target of the /etc/localtime link names the zone; a plain
// file there is read for its rules.
CurrentZone FindCurrentZone(const CurrentZoneSettings& settings, const std::map<std::string, ZoneRules>& zones);

}  // namespace VYUtilities
