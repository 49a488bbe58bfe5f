#pragma once
// Company activity: downloads and company locks.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CompanyActivityType : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
