/*
 * Names the clock-stop mode of a card chip from kRows, in English or German.
 */
#include "lookup/ClockStop.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Codes 2 and 4 allow clock stop on one level only, and codes 3 and 5 allow it with that level
// preferred.
constexpr lookup::Row kRows[] = {
    {0, {"Clockstop not allowed", "Clockstop nicht zulässig"}},
    {1, {"Clockstop allowed, no preferred level", "Clockstop zulässig, kein Vorzugspegel"}},
    {2, {"Clockstop only allowed on high level", "Clockstop nur bei H-Pegel zulässig"}},
    {3, {"Clockstop allowed, high level preferred", "Clockstop zulässig, Vorzugspegel: H"}},
    {4, {"Clockstop only allowed on low level", "Clockstop nur bei L-Pegel zulässig"}},
    {5, {"Clockstop allowed, low level preferred", "Clockstop zulässig, Vorzugspegel: L"}},
};

}  // namespace

std::string ClockStop::ToString(std::string_view language) const {
    // Codes outside 0..5 give "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
