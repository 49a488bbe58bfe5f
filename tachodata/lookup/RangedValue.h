#pragma once
// Value of an enumeration class: a scalar checked against the class's range.
#include <cstdint>
#include <limits>
#include <string>

#include "values/TachoError.h"

namespace VYTachoData::lookup {

template <std::int32_t Min, std::int32_t Max>
class RangedValue {
public:
    std::int32_t Value() const { return value_; }

    // 380 outside Min..Max; the previous value stays.
    void setValue(std::int32_t v) {
        if (v < Min || v > Max)
            throw TachoError(kInvalidPropertyValue,
                             std::to_string(v) + " outside " + std::to_string(Min) + ".." + std::to_string(Max));
        value_ = v;
    }

protected:
    std::int32_t value_ = 0;
};

using BitValue = RangedValue<0, 1>;
using ByteValue = RangedValue<0, 255>;
using AnyValue = RangedValue<std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()>;

}  // namespace VYTachoData::lookup
