#pragma once
// Kind of an event or fault; 128..255 are manufacturer specific.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class EventFaultType : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
