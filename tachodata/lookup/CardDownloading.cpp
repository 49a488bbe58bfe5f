/*
 * Gives the text of the card-download bit of a control type, in English or German, by looking its
 * value up in kRows.
 */
#include "lookup/CardDownloading.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0,
     {"card not downloaded during this control activity", "Karte bei dieser Kontrollaktivität nicht heruntergeladen"}},
    {1, {"card downloaded during this control activity", "Karte bei dieser Kontrollaktivität heruntergeladen"}},
};

}  // namespace

std::string CardDownloading::ToString(std::string_view language) const {
    // A value other than 0 or 1 gives "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kUnknown, language);
}

}  // namespace VYTachoData
