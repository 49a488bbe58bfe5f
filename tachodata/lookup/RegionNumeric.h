#pragma once
// Region code of a nation; no regions are named.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class RegionNumeric : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
