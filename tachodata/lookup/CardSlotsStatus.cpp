/*
 * Reads the card type in either slot of a VU's card-slot byte and names it from kRows.
 */
#include "lookup/CardSlotsStatus.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

constexpr lookup::Row kRows[] = {
    {0, {"No card", "Keine Karte"}},
    {1, {"Driver card", "Fahrerkarte"}},
    {2, {"Workshop card", "Werkstattkarte"}},
    {3, {"Control card", "Kontrollkarte"}},
    {4, {"Company card", "Unternehmenskarte"}},
};

}  // namespace

std::int32_t CardSlotsStatus::CardSlotStatus(std::int32_t index) const {
    if (index != 0 && index != 1)
        throw TachoError(kInvalidPropertyValue, "card slot index " + std::to_string(index) + " is not 0 or 1");
    // Index 1 shifts by 4 to reach the high nibble; e.g. value 0x31 gives 1 (driver card) for
    // index 0 and 3 (control card) for index 1.
    return (Value() >> (4 * index)) & 0x0F;
}

std::string CardSlotsStatus::ToString(std::int32_t index, std::string_view language) const {
    // Nibble values 5..15 have no row and give "<unknown>"; a bad index throws before any lookup.
    return lookup::TextOf(kRows, CardSlotStatus(index), lookup::kUnknown, language);
}

}  // namespace VYTachoData
