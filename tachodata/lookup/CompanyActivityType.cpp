/*
 * Names a company activity from kRows.
 */
#include "lookup/CompanyActivityType.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// The German texts equal the English ones. Code 0 has no row, so 0 and codes above 4 give
// "<unknown>".
constexpr lookup::Row kRows[] = {
    {1, {"card downloading", "card downloading"}},
    {2, {"VU downloading", "VU downloading"}},
    {3, {"VU lock-in", "VU lock-in"}},
    {4, {"VU lock-out", "VU lock-out"}},
};

}  // namespace

std::string CompanyActivityType::ToString(std::string_view language) const {
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
