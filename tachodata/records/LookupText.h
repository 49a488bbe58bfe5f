#pragma once
// Lookup texts of the data library's enumeration classes for field tables:
// &LookupTextOf<NationNumeric> is a LookupText.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/LookupTable.h"
#include "values/TachoError.h"

namespace VYTachoData::records {

template <class T>
std::string LookupTextOf(std::int32_t code, std::string_view language) {
    T value;
    try {
        value.setValue(code);
    } catch (const TachoError&) {
        return std::string(lookup::kUnknown.In(language));
    }
    return value.ToString(language);
}

}  // namespace VYTachoData::records
