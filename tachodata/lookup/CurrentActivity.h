#pragma once
// Activity of an activity change: break/rest, availability, work, driving (2 bits).
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CurrentActivity : public lookup::RangedValue<0, 3> {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
