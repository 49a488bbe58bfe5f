#pragma once
// The information record as VYBridge reads it: from version 5 a 4-byte Flags value.
#include <cstdint>

#include "container/VYInfoRecord.h"

namespace VYBridge {

class VYInfo : public VYTachoData::VYInfoRecord {
public:
    std::int32_t Flags() const { return flags_; }

private:
    void ReadExtension(VYTachoData::ByteCursor& c) override {
        Optional([&] { flags_ = c.Int(4); });
    }

    std::int32_t flags_ = 0;
};

}  // namespace VYBridge
