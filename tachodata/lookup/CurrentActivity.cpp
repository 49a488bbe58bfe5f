/*
 * Names the driver activity of an activity change from kRows, in English or German.
 */
#include "lookup/CurrentActivity.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"Break/Rest", "Unterbrechung/Ruhe"}},
    {1, {"Availability", "Bereitschaft"}},
    {2, {"Work", "Arbeit"}},
    {3, {"Driving", "Lenken"}},
};

}  // namespace

std::string CurrentActivity::ToString(std::string_view language) const {
    // Values outside 0..3 give "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
