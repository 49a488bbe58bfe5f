#pragma once
// Seconds since 1970-01-01 00:00:00 UTC, stored in the signed 32-bit Value
// but read as unsigned, so dates reach 2106-02-07 06:28:14; FFFFFFFFh
// means "not available".
#include <chrono>
#include <string>
#include <string_view>

#include "ScalarValue.h"

namespace VYTachoData {

class TimeReal : public LongScalar {
public:
    static constexpr std::int32_t kNotAvailable = -1;  // FFFFFFFFh

    std::chrono::sys_seconds ToDate() const;
    std::string ToString(std::string_view dateTimeFormat) const;
};

}  // namespace VYTachoData
