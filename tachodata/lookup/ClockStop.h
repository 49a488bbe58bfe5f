#pragma once
// Clock-stop mode of a card's chip.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class ClockStop : public lookup::RangedValue<0, 5> {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
