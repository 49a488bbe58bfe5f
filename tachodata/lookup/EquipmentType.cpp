/*
 * Names a kind of tachograph equipment from kRows, in English or German.
 */
#include "lookup/EquipmentType.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// No row exists for code 0.
constexpr lookup::Row kRows[] = {
    {1, {"Driver card", "Fahrerkarte"}},
    {2, {"Workshop card", "Werkstattkarte"}},
    {3, {"Control card", "Kontrollkarte"}},
    {4, {"Company card", "Unternehmenskarte"}},
    {5, {"Manufacturing card", "Herstellerkarte"}},
    {6, {"Vehicle unit", "Fahrzeugeinheit"}},
    {7, {"Motion sensor", "Bewegungssensor"}},
};

}  // namespace

std::string EquipmentType::ToString(std::string_view language) const {
    // Unlisted codes, 0 and 8 upward, give "<reserved>" rather than "<unknown>".
    return lookup::TextOf(kRows, Value(), lookup::kReserved, language);
}

}  // namespace VYTachoData
