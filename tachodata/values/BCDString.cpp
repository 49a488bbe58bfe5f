/*
 * Turns stored BCD bytes into their hex digits or into a decimal number.
 */
#include "BCDString.h"

#include "modConvert.h"

namespace VYTachoData {

std::string BCDString::ToString() const { return modConvert::StringToHex(value_); }

std::int32_t BCDString::Decimal() const {
    if (value_.size() > 4) return -1;
    std::int32_t number = 0;
    for (auto b : value_) {
        const int high = b >> 4, low = b & 0x0F;
        if (high > 9 || low > 9) return -1;
        // Each byte adds two digits: bytes 12h 34h give 12, then 1234.
        number = number * 100 + high * 10 + low;
    }
    return number;
}

}  // namespace VYTachoData
