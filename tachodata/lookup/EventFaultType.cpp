/*
 * Turns an event or fault code into a two-part text: the name of the group whose code range holds
 * the code, then the detail text for that exact code. Groups are tried in kGroups order with
 * inclusive bounds, and the detail comes from kDetails by code. Codes 128..255 go to the shared
 * manufacturer-specific formatter instead, and any code in no group prints as reserved.
 */
#include "lookup/EventFaultType.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// A group covers the codes first..last; its detail texts are keyed by code.
struct Group {
    // Lowest code of the group, inclusive.
    std::int32_t first;
    // Highest code of the group, inclusive; a one-code group has first equal to last, as 64 does.
    std::int32_t last;
    // Group name, placed before the detail text.
    lookup::Texts texts;
};

// Generation 1 codes and those that generation 2 (both versions) adds;
// a first-generation unit never writes the added ones.
constexpr Group kGroups[] = {
    {0, 15, {"General events", "Allgemeine Ereignisse"}},
    {16, 28,
     {"Vehicle unit related security breach attempt events", "Sicherheitsverletzende Versuche an der Fahrzeugeinheit"}},
    {32, 37,
     {"Sensor related security breach attempt events",
      "Sicherheitsverletzende Versuche Weg- und/oder Geschwindigkeitsgeber"}},
    {48, 58, {"Recording equipment faults", "Störungen Kontrollgerät"}},
    {64, 64, {"Card faults", "Kartenstörungen"}},
};

// Detail text of the first code of every group (0, 16, 32, 48, 64). Each of the three texts below
// serves two rows, one in each security-breach group.
constexpr lookup::Texts kNoFurtherDetails{"No further details", "Keine weiteren Angaben"};
constexpr lookup::Texts kInternalDataTransferError{"Internal data transfer error", "Interner Datenübertragungsfehler"};
constexpr lookup::Texts kUnauthorisedCaseOpening{"Unauthorised case opening", "Unberechtigtes Öffnen des Gehäuses"};
constexpr lookup::Texts kHardwareSabotage{"Hardware sabotage", "Hardwaremanipulation"};

// Holds one row for every code inside a group: 0..28, 32..37, 48..58 and 64. The gaps 29..31,
// 38..47 and 59..63 have no rows because those codes fall in no group. Widening a group needs rows
// for the new codes, since ToString uses the found row directly.
constexpr lookup::Row kDetails[] = {
    {0, kNoFurtherDetails},
    {1, {"Insertion of a non-valid card", "Einstecken einer ungültigen Karte"}},
    {2, {"Card conflict", "Kartenkonflikt"}},
    {3, {"Time overlap", "Zeitüberlappung"}},
    {4, {"Driving without an appropriate card", "Lenken ohne geeignete Karte"}},
    {5, {"Card insertion while driving", "Einstecken der Karte während des Lenkens"}},
    {6, {"Last card session not correctly closed", "Letzter Vorgang nicht korrekt abgeschlossen"}},
    {7, {"Over speeding", "Geschwindigkeitsüberschreitung"}},
    {8, {"Power supply interruption", "Unterbrechung der Stromversorgung"}},
    {9, {"Motion data error", "Datenfehler Weg und Geschwindigkeit"}},
    {10, {"Vehicle motion conflict", "Konflikt Fahrzeugbewegung"}},
    {11, {"Time conflict (GNSS versus VU internal clock)", "Zeitkonflikt (GNSS gegenüber interner FE-Uhr)"}},
    {12,
     {"Communication error with the remote communication facility",
      "Kommunikationsfehler mit der Fernkommunikationseinrichtung"}},
    {13, {"Absence of position information from GNSS receiver", "Fehlen von Positionsdaten des GNSS-Empfängers"}},
    {14,
     {"Communication error with the external GNSS facility", "Kommunikationsfehler mit der externen GNSS-Ausrüstung"}},
    {15, {"GNSS anomaly", "GNSS-Anomalie"}},
    {16, kNoFurtherDetails},
    {17,
     {"Motion sensor authentication failure",
      "Fehlgeschlagene Authentisierung des Weg- und/oder Geschwindigkeitsgebers"}},
    {18, {"Tachograph card authentication failure", "Authentisierungsfehler der Kontrollgerätkarte"}},
    {19, {"Unauthorised change of motion sensor", "Unbefugte Veränderung des Weg- und/oder Geschwindigkeitsgebers"}},
    {20, {"Card data input integrity error", "Integritätsfehler der Kartendateneingabedaten"}},
    {21, {"Stored user data integrity error", "Integritätsfehler der gespeicherten Benutzerdaten"}},
    {22, kInternalDataTransferError},
    {23, kUnauthorisedCaseOpening},
    {24, kHardwareSabotage},
    {25, {"Tamper detection of GNSS", "Manipulationserkennung GNSS"}},
    {26,
     {"External GNSS facility authentication failure", "Fehlgeschlagene Authentisierung der externen GNSS-Ausrüstung"}},
    {27, {"External GNSS facility certificate expired", "Zertifikat der externen GNSS-Ausrüstung abgelaufen"}},
    {28,
     {"Inconsistency between motion data and stored driver activity data",
      "Widerspruch zwischen Bewegungsdaten und gespeicherten Fahrertätigkeitsdaten"}},
    {32, kNoFurtherDetails},
    {33, {"Authentication failure", "Fehlgeschlagene Authentisierung"}},
    {34, {"Stored data integrity error", "Integritätsfehler der Speicherdaten"}},
    {35, kInternalDataTransferError},
    {36, kUnauthorisedCaseOpening},
    {37, kHardwareSabotage},
    {48, kNoFurtherDetails},
    {49, {"VU internal fault", "FE-interne Störung"}},
    {50, {"Printer fault", "Druckerstörung"}},
    {51, {"Display fault", "Anzeigestörung"}},
    {52, {"Downloading fault", "Störung beim Herunterladen"}},
    {53, {"Sensor fault", "Sensorstörung"}},
    {54, {"Internal GNSS receiver", "Interner GNSS-Empfänger"}},
    {55, {"External GNSS facility", "Externe GNSS-Ausrüstung"}},
    {56, {"Remote communication facility", "Fernkommunikationseinrichtung"}},
    {57, {"ITS interface", "ITS-Schnittstelle"}},
    {58, {"Internal sensor fault", "Interne Sensorstörung"}},
    {64, kNoFurtherDetails},
};

}  // namespace

std::string EventFaultType::ToString(std::string_view language) const {
    // This runs before the groups so that codes 128..255, which lie in no group anyway, print
    // their byte value instead of "<reserved>".
    if (lookup::IsManufacturerSpecific(Value())) return lookup::ManufacturerSpecificText(Value(), language);
    // Every code inside a group has its detail row.
    for (const Group& group : kGroups)
        if (Value() >= group.first && Value() <= group.last)
            return group.texts.In(language) + ", " + lookup::FindRow<lookup::Row>(kDetails, Value())->texts.In(language);
    // Reached for codes in the gaps between groups and for 65..127; e.g. 30 gives "<reserved>".
    return lookup::kReserved.In(language);
}

}  // namespace VYTachoData
