#pragma once
// Why an event or fault record was kept; 128..255 are manufacturer specific.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class EventFaultRecordPurpose : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
