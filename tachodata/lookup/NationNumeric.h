#pragma once
// Nation code of the data dictionary with its name and alpha code.
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class NationNumeric : public lookup::ByteValue {
public:
    std::string ToString(std::string_view language) const;
    // Distinguishing sign, blank-padded to 3 characters; three blanks when
    // the nation has none.
    std::string ToAlpha() const;
};

}  // namespace VYTachoData
