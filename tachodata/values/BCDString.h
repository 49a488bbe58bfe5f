#pragma once
// Binary-coded decimal digits, two a byte, stored as given.
#include <cstdint>
#include <string>

#include "Bytes.h"

namespace VYTachoData {

class BCDString {
public:
    const Bytes& Value() const { return value_; }
    void setValue(ByteView raw) { value_.assign(raw.begin(), raw.end()); }
    // Upper-case hexadecimal of the bytes: the digits as written.
    std::string ToString() const;
    // The digits read as a decimal number; -1 when a nibble is not a decimal
    // digit or there are more than 8 digits. Empty gives 0.
    std::int32_t Decimal() const;

private:
    Bytes value_;
};

}  // namespace VYTachoData
