#pragma once
// tzdata presented as the registry keys that describe time zones: every
// zone of the zoneinfo folder is a sub-key of "Time Zones" named like
// "Europe/Berlin", with "Display" ("(UTC+01:00) Europe/Berlin"), "Std" and
// "Dlt" (the zone's abbreviations), "Index" (the position when ordered by
// UTC offset, then name) and "TZI". The current zone fills
// "TimeZoneInformation"; "CurrentVersion" reads "6.1". The folder is read
// once, when the source is made.
#include "registry/RegistrySource.h"
#include "tzdata/CurrentZone.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VYUtilities {

struct TzdataSettings {
    std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
    CurrentZoneSettings current;
    // $TZDIR (else /usr/share/zoneinfo), $TZ and /etc/localtime.
    static TzdataSettings FromEnvironment();
};

class TzdataSource final : public RegistrySource {
public:
    explicit TzdataSource(const TzdataSettings& settings = TzdataSettings::FromEnvironment());

    std::optional<std::vector<std::string>> SubKeys(std::string_view key) const override;
    std::optional<RegValue> Value(std::string_view key, std::string_view name) const override;

    // The current zone's name, "" when its rules come from elsewhere ($TZ
    // holding a rule, a copied /etc/localtime).
    const std::string& CurrentZoneName() const { return current_.name; }

private:
    struct Zone {
        std::string name;
        ZoneRules rules;
        std::int32_t index = 0;
    };
    std::optional<RegValue> ZoneValue(const Zone& zone, std::string_view name) const;
    std::optional<RegValue> CurrentValue(std::string_view name) const;

    std::vector<Zone> zones_;                      // by name, the enumeration order
    std::map<std::string, std::size_t> byLower_;  // lower-case name -> position in zones_
    CurrentZone current_;
};

}  // namespace VYUtilities
