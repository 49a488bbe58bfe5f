#pragma once
// The zone list a TimeConverter holds, built from the registry once.
#include "converter/TimeZoneRecord.h"
#include "registry/RegistrySource.h"
#include "registry/TimeZoneKeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VYUtilities {

struct ZoneList {
    std::vector<TimeZoneRecord> zones;  // never empty
    std::int32_t index = 0;             // the selected zone
};

ZoneList BuildZoneList(const RegistrySource& reg);

// Sorts list[low..high] by RegistryIndex, ascending; zones with equal values
// keep their order.
void SortByIndex(std::vector<TimeZoneRecord>& list, std::ptrdiff_t low, std::ptrdiff_t high);
// Removes every NUL, then leading and trailing spaces.
std::string TrimName(std::string text);

}  // namespace VYUtilities
