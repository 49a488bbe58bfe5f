#pragma once
// Bit 5 of a control type: printing done during the control.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class Printing : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
