#pragma once
// Bit 7 of a control type: card downloaded during the control.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CardDownloading : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
