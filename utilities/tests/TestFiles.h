#pragma once
// Files for the tests: a fresh folder per test, Windows-style registry data.
#include "converter/TimeZoneRecord.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VYUtilities::test {

// A new empty folder below the test temp folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes);

TransitionRule Rule(std::uint16_t month, std::uint16_t dayOfWeek, std::uint16_t week, std::uint16_t hour);

// One zone key; tzi nullopt leaves the "TZI" value out, extra bytes cut it short.
struct RegZone {
    std::string key;
    std::int32_t index = 0;
    std::string display, std, dlt;
    std::optional<Tzi> tzi;
    std::size_t tziBytes = Tzi::kSize;
};

// The zone the system uses now, as Windows records it.
struct RegCurrent {
    std::int32_t bias = 0, standardBias = 0, daylightBias = 0;
    std::string standardName, daylightName, keyName;
    TransitionRule standardStart, daylightStart;
};

// The text of a .reg file with the zones under `zonesKey` (below
// HKEY_LOCAL_MACHINE), "CurrentVersion" when given and the current zone.
std::string RegFileText(const std::vector<RegZone>& zones, const std::optional<std::string>& version,
                        const std::optional<RegCurrent>& current,
                        const std::string& zonesKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones");

// Windows' own records of four zones (2024 rules).
RegZone WEurope();
RegZone CentralEurope();
RegZone AusEastern();
RegZone China();
RegZone Eastern();
RegCurrent CurrentOf(const RegZone& zone);

}  // namespace VYUtilities::test
