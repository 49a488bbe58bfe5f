#pragma once
// Channel of a D1/D2 status record: D1 or D2.
#include <string>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class InputChannel : public lookup::BitValue {
public:
    std::string ToString() const;
};

}  // namespace VYTachoData
