#pragma once
// Bit 6 of a control type: VU downloaded during the control.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class VuDownloading : public lookup::BitValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
