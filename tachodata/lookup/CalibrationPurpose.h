#pragma once
// Purpose of a calibration record.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class CalibrationPurpose : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
};

}  // namespace VYTachoData
