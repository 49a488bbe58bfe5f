/*
 * Turns the purpose code of an event or fault record into English or German text. ToString sends
 * codes 128..255 to the shared manufacturer-specific formatter and looks the rest up in kRows.
 */
#include "lookup/EventFaultRecordPurpose.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Rows cover codes 0..7 only; for example, 2 reads "One of the 5 longest events over the last 365
// days".
constexpr lookup::Row kRows[] = {
    {0, {"One of the 10 most recent (or last) events or faults", "Eines der 10 jüngsten Ereignisse oder Störungen"}},
    {1,
     {"The longest event for one of the last 10 days of occurrence",
      "Das längste Ereignis an einem der letzten 10 Tage des Auftretens"}},
    {2,
     {"One of the 5 longest events over the last 365 days",
      "Eines der 5 längsten Ereignisse in den letzten 365 Tagen"}},
    {3,
     {"The last event for one of the last 10 days of occurrence",
      "Das letzte Ereignis an einem der letzten 10 Tage des Auftretens"}},
    {4,
     {"The most serious event for one of the last 10 days of occurrence",
      "Das schwerwiegendste Ereignis an einen der letzten 10 Tage des Auftretens"}},
    {5,
     {"One of the 5 most serious events over the last 365 days",
      "Eines der 5 schwerwiegendsten Ereignisse in den letzten 365 Tagen"}},
    {6,
     {"The first event or fault having occurred after the last calibration",
      "Das erste Ereignis oder die erste Störung nach der letzten Kalibrierung"}},
    {7, {"An active/on-going event or fault", "Ein aktives Ereignis oder eine andauernde Störung"}},
};

}  // namespace

std::string EventFaultRecordPurpose::ToString(std::string_view language) const {
    // This check comes before the table so that these codes print with their byte value instead of
    // "<reserved>".
    if (lookup::IsManufacturerSpecific(Value())) return lookup::ManufacturerSpecificText(Value(), language);
    // Codes 8..127 have no row and give "<reserved>".
    return lookup::TextOf(kRows, Value(), lookup::kReserved, language);
}

}  // namespace VYTachoData
