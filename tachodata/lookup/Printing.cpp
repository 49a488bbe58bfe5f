/*
 * Gives the text of the printing bit of a control type, in English or German, from a two-row table
 * keyed by the bit.
 */
#include "lookup/Printing.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"no printing done during this control activity", "kein Drucken bei dieser Kontrollaktivität"}},
    {1, {"printing done during this control activity", "Drucken bei dieser Kontrollaktivität"}},
};

}  // namespace

std::string Printing::ToString(std::string_view language) const {
    // A value with no row reads as unknown.
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
