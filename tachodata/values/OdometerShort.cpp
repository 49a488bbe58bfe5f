/*
 * Keeps any 3-byte odometer value as read and rejects only what cannot fit, while Check applies
 * the stricter kilometre range separately.
 */
#include "OdometerShort.h"

#include "TachoError.h"

namespace VYTachoData {

void OdometerShort::setValue(std::int32_t v) {
    if (v < 0 || v > kNoValue)
        throw TachoError(kInvalidPropertyValue, "odometer value " + std::to_string(v) + " does not fit 3 bytes");
    value_ = v;
}

void OdometerShort::Check(std::int32_t v) {
    // 16777215 passes Check though it exceeds kMax, but 10000000 fails.
    if ((v < 0 || v > kMax) && v != kNoValue)
        throw TachoError(kInvalidPropertyValue,
                         "odometer value " + std::to_string(v) + " outside 0.." + std::to_string(kMax) + " km");
}

std::string OdometerShort::ToString() const { return value_ == kNoValue ? std::string() : std::to_string(value_); }

}  // namespace VYTachoData
