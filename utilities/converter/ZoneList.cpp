#include "converter/ZoneList.h"

#include "registry/modReg.h"

#include <algorithm>

namespace VYUtilities {

namespace {

using namespace modReg;

constexpr HKEY kRoot = HKEY::LOCAL_MACHINE;

std::string SubKey(const char* parent, const std::string& name) { return std::string(parent) + "\\" + name; }

TimeZoneRecord ReadZone(const RegistrySource& reg, const char* parent, const std::string& name) {
    const std::string key = SubKey(parent, name);
    TimeZoneRecord zone;
    zone.KeyName = name;
    zone.RegistryIndex = RegGetDword(reg, kRoot, key, "Index", 0);
    zone.Display = RegGetString(reg, kRoot, key, "Display", "");
    zone.Std = RegGetString(reg, kRoot, key, "Std", "");
    zone.Dlt = RegGetString(reg, kRoot, key, "Dlt", "");
    zone.tzi = Tzi::Decode(RegGetBinary(reg, kRoot, key, "TZI"));
    return zone;
}

// What the system reports as its current zone (names trimmed).
TimeZoneRecord ReadCurrentZone(const RegistrySource& reg) {
    TimeZoneRecord current;
    current.KeyName = TrimName(RegGetString(reg, kRoot, kCurrentZoneKey, "TimeZoneKeyName", ""));
    current.Std = TrimName(RegGetString(reg, kRoot, kCurrentZoneKey, "StandardName", ""));
    current.Dlt = TrimName(RegGetString(reg, kRoot, kCurrentZoneKey, "DaylightName", ""));
    current.tzi.Bias = RegGetDword(reg, kRoot, kCurrentZoneKey, "Bias", 0);
    current.tzi.StandardBias = RegGetDword(reg, kRoot, kCurrentZoneKey, "StandardBias", 0);
    current.tzi.DaylightBias = RegGetDword(reg, kRoot, kCurrentZoneKey, "DaylightBias", 0);
    current.tzi.StandardDate = TransitionRule::Decode(RegGetBinary(reg, kRoot, kCurrentZoneKey, "StandardStart"));
    current.tzi.DaylightDate = TransitionRule::Decode(RegGetBinary(reg, kRoot, kCurrentZoneKey, "DaylightStart"));
    return current;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool MatchesCurrent(const TimeZoneRecord& zone, const TimeZoneRecord& current) {
    return zone.tzi.Bias == current.tzi.Bias && zone.tzi.StandardBias == current.tzi.StandardBias &&
           (current.tzi.DaylightBias == zone.tzi.DaylightBias ||
            current.tzi.DaylightBias == zone.tzi.StandardBias) &&
           (Contains(current.Dlt, zone.Dlt) || Contains(current.Dlt, zone.Std)) &&
           Contains(current.Std, zone.Std);
}

// The first zone that matches the current one; a matching zone under the
// current zone's own key name wins, since zone names need not be unique
// (tzdata abbreviations are shared by many zones).
std::ptrdiff_t FindCurrent(const std::vector<TimeZoneRecord>& zones, const TimeZoneRecord& current) {
    std::ptrdiff_t first = -1;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (!MatchesCurrent(zones[i], current)) continue;
        if (!current.KeyName.empty() && zones[i].KeyName == current.KeyName) return static_cast<std::ptrdiff_t>(i);
        if (first < 0) first = static_cast<std::ptrdiff_t>(i);
    }
    return first;
}

}  // namespace

void SortByIndex(std::vector<TimeZoneRecord>& list, std::ptrdiff_t low, std::ptrdiff_t high) {
    if (low < 0 || high >= static_cast<std::ptrdiff_t>(list.size()) || low >= high) return;
    std::stable_sort(list.begin() + low, list.begin() + high + 1,
                     [](const TimeZoneRecord& a, const TimeZoneRecord& b) { return a.RegistryIndex < b.RegistryIndex; });
}

std::string TrimName(std::string text) {
    std::erase(text, '\0');
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ZoneList BuildZoneList(const RegistrySource& reg) {
    // 1. The zone keys; the older key only when the newer one has none.
    const char* parent = kTimeZonesKey;
    std::vector<std::string> names = RegEnumSubKeys(reg, kRoot, parent);
    const bool olderKey = std::none_of(names.begin(), names.end(), [](const auto& n) { return !n.empty(); });
    if (olderKey) {
        parent = kOldTimeZonesKey;
        names = RegEnumSubKeys(reg, kRoot, parent);
    }

    // 2. One record per zone key, in enumeration order.
    ZoneList list;
    for (const std::string& name : names) {
        if (!name.empty()) list.zones.push_back(ReadZone(reg, parent, name));
    }

    // 3. Versions are compared as text, as the system writes them ("5.1", "6.1").
    const bool current51 = RegGetString(reg, kRoot, kVersionKey, "CurrentVersion", "0") >= std::string("5.1");
    if (current51) {
        SortByIndex(list.zones, 0, static_cast<std::ptrdiff_t>(list.zones.size()) - 1);
    }

    // 4. and 5. Select the zone the system uses now.
    const TimeZoneRecord current = ReadCurrentZone(reg);
    const std::ptrdiff_t match = FindCurrent(list.zones, current);
    TimeZoneRecord kept;
    if (match >= 0) {
        list.index = static_cast<std::int32_t>(match);
        kept = list.zones[static_cast<std::size_t>(match)];
        kept.Display = TrimName(kept.Display);
    }

    // 6. Old systems get the current zone as the only record. Without any
    // zone key the current zone's own biases and rules are all there is.
    if (olderKey || !current51 || list.zones.empty()) {
        TimeZoneRecord single;
        single.KeyName = list.zones.empty() ? current.KeyName : kept.KeyName;
        single.Display = kept.Display;
        single.Std = current.Std;
        single.Dlt = current.Dlt;
        single.tzi = list.zones.empty() ? current.tzi : kept.tzi;
        list.zones.assign(1, single);
        list.index = 0;
    }
    return list;
}

}  // namespace VYUtilities
