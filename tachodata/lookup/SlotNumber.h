#pragma once
// Slot an activity change belongs to: driver or co-driver (one bit).
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class SlotNumber : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
