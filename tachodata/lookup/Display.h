#pragma once
// Bit 4 of a control type: display used during the control.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class Display : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
