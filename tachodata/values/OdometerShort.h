#pragma once
// Odometer reading in km: 0..9999999, or 16777215 (FFFFFFh) for "not
// available". Any 3-byte value is kept as read; Check says whether the data
// dictionary allows it, so that a reading out of range is shown as a field
// error instead of failing the record that holds it.
#include <cstdint>
#include <string>

namespace VYTachoData {

class OdometerShort {
public:
    static constexpr std::int32_t kMax = 9999999;
    static constexpr std::int32_t kNoValue = 0xFFFFFF;

    std::int32_t Value() const { return value_; }
    // 380 for a value that does not fit 3 bytes; the value stays.
    void setValue(std::int32_t v);
    // 380 for a reading above 9999999 km that is not the "not available" marker.
    static void Check(std::int32_t v);
    // Decimal digits; empty for "not available".
    std::string ToString() const;

private:
    std::int32_t value_ = 0;
};

}  // namespace VYTachoData
