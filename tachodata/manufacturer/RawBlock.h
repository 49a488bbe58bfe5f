#pragma once
// A block kept as received: Value returns the bytes last assigned.
#include "values/Bytes.h"

namespace VYTachoData {

class RawBlock {
public:
    const Bytes& Value() const { return raw_; }
    void setValue(ByteView block) { raw_.assign(block.begin(), block.end()); }

private:
    Bytes raw_;
};

// TREP 15h: layout not interpreted. TREP13 and TREP14 remain for older
// callers; a download never fills them.
class TREP15 : public RawBlock {};
class TREP13 : public RawBlock {};
class TREP14 : public RawBlock {};

}  // namespace VYTachoData
