/*
 * Gives the text of the display bit of a control type by looking its value up in kRows.
 */
#include "lookup/Display.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"no display used during this control activity", "keine Anzeige bei dieser Kontrollaktivität verwendet"}},
    {1, {"display used during this control activity", "Anzeige bei dieser Kontrollaktivität verwendet"}},
};

}  // namespace

std::string Display::ToString(std::string_view language) const {
    // Values other than 0 or 1 give "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
