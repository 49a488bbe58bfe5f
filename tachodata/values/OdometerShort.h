#pragma once
// Odometer reading in km, 0..9999999, or 16777215 (FFFFFF) for "no value".
#include <cstdint>
#include <string>

namespace VYTachoData {

class OdometerShort {
public:
    static constexpr std::int32_t kMax = 9999999;
    static constexpr std::int32_t kNoValue = 0xFFFFFF;

    std::int32_t Value() const { return value_; }
    // 380 for anything else than 0..9999999 or 16777215; the value stays.
    void setValue(std::int32_t v);
    // Decimal digits; empty for "no value".
    std::string ToString() const;

private:
    std::int32_t value_ = 0;
};

}  // namespace VYTachoData
