/*
 * Implements TimeConverter over a ZoneList built once by the constructor. Each conversion reads
 * the selected zone's Tzi and turns the OLE date into linear milliseconds. It asks DaylightRules
 * which offset applies and converts the shifted value back. Range and bias overflow errors from
 * those helpers reach the caller as TachoError.
 */
#include "converter/TimeConverter.h"

#include "converter/DaylightRules.h"
#include "converter/DefaultSource.h"
#include "oledate/OleDate.h"
#include "values/TachoError.h"

namespace VYUtilities {

TimeConverter::TimeConverter() : list_(BuildZoneList(*DefaultTimeZoneSource())) {}

TimeConverter::TimeConverter(const RegistrySource& source) : list_(BuildZoneList(source)) {}

void TimeConverter::setIndex(std::int32_t index) {
    if (index < 0 || index > MaxIndex()) {
        throw VYTachoData::TachoError(VYTachoData::kInvalidPropertyValue, "Index " + std::to_string(index));
    }
    list_.index = index;
}

std::vector<std::string> TimeConverter::TimeZoneNames() const {
    std::vector<std::string> names;
    names.reserve(list_.zones.size());
    for (const TimeZoneRecord& zone : list_.zones) names.push_back(zone.Display);
    return names;
}

double TimeConverter::UniversalToLocalTime(double UniversalTime) const {
    const Tzi& tzi = Selected().tzi;
    const std::int64_t utc = OleToLinearMs(UniversalTime);
    // UTC is local plus offset, so local is UTC minus offset; e.g. Bias 300 gives 18,000,000 ms,
    // and 12:00 UTC becomes 07:00.
    const std::int64_t offset = DaylightAtUniversal(tzi, utc) ? DaylightOffsetMs(tzi) : StandardOffsetMs(tzi);
    return OleFromLinearMs(utc - offset);
}

double TimeConverter::LocalToUniversalTime(double LocalTime) const {
    const Tzi& tzi = Selected().tzi;
    const std::int64_t local = OleToLinearMs(LocalTime);
    // The offset is chosen by the local-time rule here, since the input is already local.
    const std::int64_t offset = DaylightAtLocal(tzi, local) ? DaylightOffsetMs(tzi) : StandardOffsetMs(tzi);
    return OleFromLinearMs(local + offset);
}

bool TimeConverter::DaylightSaving(double DateTime) const {
    return DaylightAtLocal(Selected().tzi, OleToLinearMs(DateTime));
}

}  // namespace VYUtilities
