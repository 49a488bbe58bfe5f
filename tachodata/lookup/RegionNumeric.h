#pragma once
// Region code of a nation: only Spain numbers regions, its autonomous
// communities; 00h is "no information available".
#include <string>
#include <string_view>

#include "lookup/RangedValue.h"

namespace VYTachoData {

class RegionNumeric : public lookup::ByteValue {
public:
    // The text as a region of Spain.
    std::string ToString(std::string_view language) const;
};

inline constexpr std::int32_t kSpain = 15;
// The text of a region of the nation (NationNumeric): a Spanish name only for Spain.
std::string RegionText(std::int32_t region, std::int32_t nation, std::string_view language);

}  // namespace VYTachoData
