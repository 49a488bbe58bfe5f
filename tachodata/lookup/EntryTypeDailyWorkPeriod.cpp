/*
 * Names the entry type of a place record from kRows, in English or German.
 */
#include "lookup/EntryTypeDailyWorkPeriod.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Even codes mark a begin and odd codes an end, paired by source: 0/1 card, 2/3 manual entry, 4/5
// assumed by the VU.
constexpr lookup::Row kRows[] = {
    {0, {"Begin, card insertion", "Beginn, Karte eingesteckt"}},
    {1, {"End, card withdrawal", "Ende, Karte entnommen"}},
    {2, {"Begin, manually entered", "Beginn, manuelle Eingabe"}},
    {3, {"End, manually entered", "Ende, manuelle Eingabe"}},
    {4, {"Begin, assumed by VU", "Beginn, erzeugt von FE"}},
    {5, {"End, assumed by VU", "Ende, erzeugt von FE"}},
};

}  // namespace

std::string EntryTypeDailyWorkPeriod::ToString(std::string_view language) const {
    // Codes above 5 give "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
