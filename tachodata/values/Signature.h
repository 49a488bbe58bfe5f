#pragma once
#include <string>

#include "Bytes.h"

namespace VYTachoData {

// A signature as stored; no length check.
class Signature {
public:
    const Bytes& Value() const { return value_; }
    void setValue(ByteView raw) { value_.assign(raw.begin(), raw.end()); }
    std::string ToString() const;

private:
    Bytes value_;
};

}  // namespace VYTachoData
