/*
 * Turns a calibration-purpose code into English or German text. ToString hands codes 128..255 to
 * the shared manufacturer-specific formatter, then looks the rest up in kRows, with "<reserved>"
 * for any code that has no row.
 */
#include "lookup/CalibrationPurpose.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Code 0 has its own reserved row, so it prints the same as the unlisted codes 7..127.
constexpr lookup::Row kRows[] = {
    {0, lookup::kReserved},
    {1,
     {"activation: recording of calibration parameters known, at the moment of the VU activation",
      "Aktivierung: Aufzeichnung von bekannten Kalibrierungsparametern zum Zeitpunkt der FE-Aktivierung"}},
    {2,
     {"first installation: first calibration of the VU after its activation",
      "Ersteinbau: Erste Kalibrierung der FE nach ihrer Aktivierung"}},
    {3,
     {"installation: first calibration of the VU in the current vehicle",
      "Einbau: Erste Kalibrierung der FE im derzeitigen Fahrzeug"}},
    {4, {"periodic inspection", "regelmäßige Nachprüfung"}},
    // Added by the second generation.
    {5, {"entry of VRN by company", "Eingabe des amtlichen Kennzeichens durch das Unternehmen"}},
    {6, {"time adjustment without calibration", "Zeiteinstellung ohne Kalibrierung"}},
};

}  // namespace

std::string CalibrationPurpose::ToString(std::string_view language) const {
    // This check comes before the table so that these codes print with their byte value instead of
    // "<reserved>".
    if (lookup::IsManufacturerSpecific(Value())) return lookup::ManufacturerSpecificText(Value(), language);
    return lookup::TextOf(kRows, Value(), lookup::kReserved, language);
}

}  // namespace VYTachoData
