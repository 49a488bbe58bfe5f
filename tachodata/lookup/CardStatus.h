#pragma once
// Whether a card is in the slot (one bit of an activity change).
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CardStatus : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
