#pragma once
// 15 range limits of ValueWidth bytes each, exposed as 16 integers: the
// limits, then the fixed top value Last. Checked: exactly 15 * ValueWidth
// bytes, else 380.
#include <array>
#include <cstdint>

#include "values/Bytes.h"
#include "values/CheckWidth.h"
#include "values/modConvert.h"

namespace VYTachoData {

template <std::size_t ValueWidth, std::int32_t Last>
class RangeLimits {
public:
    static constexpr std::size_t kWidth = 15 * ValueWidth;

    void setValue(ByteView raw) {
        CheckWidth(raw, kWidth);
        for (std::size_t i = 0; i < 15; ++i) values_[i] = modConvert::StringToLong(raw.subspan(i * ValueWidth, ValueWidth));
        values_[15] = Last;
    }

protected:
    std::array<std::int32_t, 16> values_{};
};

class VuRangeVehicleSpeedData : public RangeLimits<1, 221> {
public:
    // A copy, index 0..15.
    std::array<std::int32_t, 16> RangeVehicleSpeedValues() const { return values_; }
};

class VuRangeEngineSpeedData : public RangeLimits<2, 0xFFF8> {
public:
    // A copy, index 0..15.
    std::array<std::int32_t, 16> RangeEngineSpeedValues() const { return values_; }
};

}  // namespace VYTachoData
