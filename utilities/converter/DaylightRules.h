#pragma once
// When a zone's daylight saving time applies, and its offsets.
#include "converter/TimeZoneRecord.h"

#include <cstdint>

namespace VYUtilities {

// Bias + StandardBias or Bias + DaylightBias in milliseconds; throws
// TachoError 6 when the sum of the two biases overflows 32 bits.
std::int64_t StandardOffsetMs(const Tzi& tzi);
std::int64_t DaylightOffsetMs(const Tzi& tzi);

// Daylight time at a local time (linear ms): from the daylight rule's moment
// up to, not including, the standard rule's moment of the same year. When
// both rules are yearly and daylight time starts later in the year than it
// ends (southern hemisphere), it runs from its start over the turn of the
// year to its end.
bool DaylightAtLocal(const Tzi& tzi, std::int64_t localMs);

// Daylight time at a UTC time (linear ms). The daylight rule is a moment of
// standard time and the standard rule one of daylight time, so each is
// compared with the UTC value moved by its own offset.
bool DaylightAtUniversal(const Tzi& tzi, std::int64_t utcMs);

}  // namespace VYUtilities
