/*
 * Names Spanish regions. RegionText reads a region code against its nation, and
 * RegionNumeric::ToString reads its own value as a region of Spain. Codes past the listed
 * communities read as reserved.
 */
#include "lookup/RegionNumeric.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// The first generation numbers regions of Spain only: its autonomous
// communities.
constexpr lookup::Row kRows[] = {
    {0x00, lookup::kNoInformation},
    {0x01, {"Andalucía", "Andalusien"}},
    {0x02, {"Aragón", "Aragonien"}},
    {0x03, {"Asturias", "Asturien"}},
    {0x04, {"Cantabria", "Kantabrien"}},
    {0x05, {"Cataluña", "Katalonien"}},
    {0x06, {"Castilla-León", "Kastilien-León"}},
    {0x07, {"Castilla-La-Mancha", "Kastilien-La Mancha"}},
    {0x08, {"Valencia", "Valencia"}},
    {0x09, {"Extremadura", "Extremadura"}},
    {0x0A, {"Galicia", "Galicien"}},
    {0x0B, {"Baleares", "Balearen"}},
    {0x0C, {"Canarias", "Kanarische Inseln"}},
    {0x0D, {"La Rioja", "La Rioja"}},
    {0x0E, {"Madrid", "Madrid"}},
    {0x0F, {"Murcia", "Murcia"}},
    {0x10, {"Navarra", "Navarra"}},
    {0x11, {"País Vasco", "Baskenland"}},
};

}  // namespace

std::string RegionNumeric::ToString(std::string_view language) const { return RegionText(Value(), kSpain, language); }

std::string RegionText(std::int32_t region, std::int32_t nation, std::string_view language) {
    // Region 0 passes for any nation. Any other code outside Spain reads as unknown: region 0x0E
    // with nation 13 gives "<unknown>".
    if (region != 0 && nation != kSpain) return lookup::kUnknown.In(language);
    // With nation 15, 0x0E reads Madrid and 0x12 falls to "<reserved>".
    return lookup::TextOf(kRows, region, lookup::kReserved, language);
}

}  // namespace VYTachoData
