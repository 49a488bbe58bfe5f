#pragma once
// Manufacturer of tachograph equipment.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class ManufacturerCode : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
