#include "lookup/RegionNumeric.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, lookup::kUnknown},
};

}  // namespace

std::string RegionNumeric::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kReserved, language);
}

}  // namespace VYTachoData
