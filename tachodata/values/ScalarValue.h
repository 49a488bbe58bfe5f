#pragma once
// Scalar value classes: one 32-bit integer checked against the class's range.
// The owning record reads the field's width with modConvert::StringToLong.
#include <cstdint>
#include <limits>
#include <string>

#include "TachoError.h"
#include "modConvert.h"

namespace VYTachoData {

template <std::int32_t Min, std::int32_t Max>
class ScalarValue {
public:
    std::int32_t Value() const { return value_; }

    // 380 outside Min..Max; the previous value stays.
    void setValue(std::int32_t v) {
        if constexpr (Min != std::numeric_limits<std::int32_t>::min() ||
                      Max != std::numeric_limits<std::int32_t>::max()) {
            if (v < Min || v > Max)
                throw TachoError(kInvalidPropertyValue,
                                 std::to_string(v) + " outside " + std::to_string(Min) + ".." + std::to_string(Max));
        }
        value_ = v;
    }

private:
    std::int32_t value_ = 0;
};

using ByteScalar = ScalarValue<0, 255>;
using WordScalar = ScalarValue<0, 65535>;
using LongScalar = ScalarValue<std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()>;

// Scalar shown as "h" and a fixed number of hexadecimal digits (h07, h0100).
template <class Scalar, int Digits>
class HexScalar : public Scalar {
public:
    std::string ToString() const {
        std::string out;
        out.reserve(Digits + 1);
        out.push_back('h');
        modConvert::AppendHex(out, static_cast<std::uint32_t>(this->Value()), Digits);
        return out;
    }
};

}  // namespace VYTachoData
