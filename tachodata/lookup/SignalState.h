#pragma once
// Level of a D1/D2 input: low or high.
#include <string>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class SignalState : public lookup::BitValue {
public:
    std::string ToString() const;
};

}  // namespace VYTachoData
