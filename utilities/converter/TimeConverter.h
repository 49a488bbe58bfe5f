#pragma once
// Converts between UTC and the local time of one of the system's time
// zones. The zone list is read once, when the object is made; the zone the
// system uses now is selected. Dates are OLE Automation dates (see
// oledate/OleDate.h). Errors are TachoError 380 (Index out of range) and 6
// (a bias sum overflowing 32 bits, or a date outside 100-01-01 .. 9999-12-31).
#include "converter/ZoneList.h"
#include "registry/RegistrySource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VYUtilities {

class TimeConverter {
public:
    // Zones from DefaultTimeZoneSource().
    TimeConverter();
    explicit TimeConverter(const RegistrySource& source);

    std::int32_t Index() const { return list_.index; }
    // Throws TachoError 380 below 0 or above MaxIndex; the selection stays.
    void setIndex(std::int32_t index);
    std::int32_t MaxIndex() const { return static_cast<std::int32_t>(list_.zones.size()) - 1; }

    std::int32_t Bias() const { return Selected().tzi.Bias; }
    std::int32_t StandardBias() const { return Selected().tzi.StandardBias; }
    std::int32_t DaylightBias() const { return Selected().tzi.DaylightBias; }
    std::string StandardName() const { return Selected().Std; }
    std::string DaylightName() const { return Selected().Dlt; }

    // The display texts of all zones, positions 0 to MaxIndex.
    std::vector<std::string> TimeZoneNames() const;

    double UniversalToLocalTime(double UniversalTime) const;
    double LocalToUniversalTime(double LocalTime) const;
    // Whether daylight time applies at a local time of the selected zone.
    bool DaylightSaving(double DateTime) const;

private:
    const TimeZoneRecord& Selected() const { return list_.zones[static_cast<std::size_t>(list_.index)]; }

    ZoneList list_;
};

}  // namespace VYUtilities
