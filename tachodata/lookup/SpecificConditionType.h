#pragma once
// Specific condition: out of scope begin/end, ferry or train crossing.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class SpecificConditionType : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
