#pragma once
// Cards in the two slots of a VU: driver slot in the low 4 bits, co-driver
// slot in the high 4 bits of the byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CardSlotsStatus : public lookup::AnyValue {
public:
    // Index 0: driver slot, 1: co-driver slot; any other index raises 380.
    std::int32_t CardSlotStatus(std::int32_t index) const;
    // Card type in the slot of index.
    std::string ToString(std::int32_t index, std::string_view language) const;
};

}  // namespace VYTachoData
