#include "OdometerShort.h"

#include "TachoError.h"

namespace VYTachoData {

void OdometerShort::setValue(std::int32_t v) {
    if ((v < 0 || v > kMax) && v != kNoValue)
        throw TachoError(kInvalidPropertyValue, "odometer value " + std::to_string(v) + " out of range");
    value_ = v;
}

std::string OdometerShort::ToString() const { return value_ == kNoValue ? std::string() : std::to_string(value_); }

}  // namespace VYTachoData
