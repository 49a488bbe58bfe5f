/*
 * Converts stored seconds to a time point and formats it.
 */
#include "TimeReal.h"

#include "DateFormat.h"

namespace VYTachoData {

std::chrono::sys_seconds TimeReal::ToDate() const {
    // Reading as unsigned maps -1 to 4294967295 s.
    return std::chrono::sys_seconds{std::chrono::seconds{static_cast<std::uint32_t>(Value())}};
}

std::string TimeReal::ToString(std::string_view dateTimeFormat) const {
    return FormatDateTime(ToDate(), dateTimeFormat);
}

}  // namespace VYTachoData
