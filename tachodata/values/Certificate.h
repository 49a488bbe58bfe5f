#pragma once
#include <string>

#include "Bytes.h"

namespace VYTachoData {

// A 194-byte certificate: signature Sr (128), public remainder Cn' (58),
// certification authority reference (8).
class Certificate {
public:
    static constexpr std::size_t kWidth = 194;
    Certificate() : value_(kWidth, ' ') {}
    const Bytes& Value() const { return value_; }
    void setValue(ByteView raw);  // exactly 194 bytes, else 380
    std::string ToString() const;  // 388 hex digits

private:
    Bytes value_;
};

}  // namespace VYTachoData
