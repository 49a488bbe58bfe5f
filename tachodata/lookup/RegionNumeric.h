#pragma once
// Region code of a nation: the autonomous communities of Spain.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class RegionNumeric : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
