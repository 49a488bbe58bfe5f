// Texts of the code tables: sample rows, "other" rows, languages, encoding.
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "lookup/CalibrationPurpose.h"
#include "lookup/CardDownloading.h"
#include "lookup/CardStatus.h"
#include "lookup/ClockStop.h"
#include "lookup/CompanyActivityType.h"
#include "lookup/CurrentActivity.h"
#include "lookup/Display.h"
#include "lookup/DrivingStatus.h"
#include "lookup/EntryTypeDailyWorkPeriod.h"
#include "lookup/EquipmentType.h"
#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "lookup/InputChannel.h"
#include "lookup/ManufacturerCode.h"
#include "lookup/NationNumeric.h"
#include "lookup/Printing.h"
#include "lookup/RegionNumeric.h"
#include "lookup/SignalState.h"
#include "lookup/SlotNumber.h"
#include "lookup/SpecificConditionType.h"
#include "lookup/VuDownloading.h"

namespace VYTachoData::test {
namespace {

// One expected text pair for a code of a class; klass only names the case in a failure trace.
struct TextCase {
    const char* klass;
    // Text or FixedText bound to the class, so every case is called through the same pointer type
    // with a code and a language.
    TextFn text;
    std::int32_t code;
    const char* english;
    const char* german;
};

// The rows mix listed codes, gaps and fallbacks. Which fallback a gap gets differs by class:
// SpecificConditionType 4 and EquipmentType 8 read reserved, while CompanyActivityType 5 reads
// unknown. Manufacturer-specific codes carry the code as two uppercase hex digits, so 128 reads
// Code 80 and 255 reads Code FF. ManufacturerCode 0 reads unknown and 1 reserved, while codes
// without a row, such as 0x0F and 0xFF, show their hex digits in angle brackets. NationNumeric 52
// and 251 are reserved, yet 255 has a name.
const TextCase kCases[] = {
    {"CardStatus", Text<CardStatus>, 0, "inserted", "eingesteckt"},
    {"CardStatus", Text<CardStatus>, 1, "not inserted", "nicht eingesteckt"},
    {"SlotNumber", Text<SlotNumber>, 1, "Co-Driver", "2. Fahrer"},
    {"DrivingStatus", Text<DrivingStatus>, 0, "Single", "Einmannbetrieb"},
    {"DrivingStatus", Text<DrivingStatus>, 1, "Crew", "Team"},
    {"CurrentActivity", Text<CurrentActivity>, 0, "Break/Rest", "Unterbrechung/Ruhe"},
    {"CurrentActivity", Text<CurrentActivity>, 3, "Driving", "Lenken"},
    {"ClockStop", Text<ClockStop>, 0, "Clockstop not allowed", "Clockstop nicht zulässig"},
    {"ClockStop", Text<ClockStop>, 5, "Clockstop allowed, low level preferred", "Clockstop zulässig, Vorzugspegel: L"},
    {"EntryTypeDailyWorkPeriod", Text<EntryTypeDailyWorkPeriod>, 4, "Begin, assumed by VU", "Beginn, erzeugt von FE"},
    {"EquipmentType", Text<EquipmentType>, 0, "<reserved>", "<reserviert>"},
    {"EquipmentType", Text<EquipmentType>, 1, "Driver card", "Fahrerkarte"},
    {"EquipmentType", Text<EquipmentType>, 7, "Motion sensor", "Bewegungssensor"},
    {"EquipmentType", Text<EquipmentType>, 8, "<reserved>", "<reserviert>"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 4,
     "The most serious event for one of the last 10 days of occurrence",
     "Das schwerwiegendste Ereignis an einen der letzten 10 Tage des Auftretens"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 7, "An active/on-going event or fault",
     "Ein aktives Ereignis oder eine andauernde Störung"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 8, "<reserved>", "<reserviert>"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 127, "<reserved>", "<reserviert>"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 128, "Manufacturer specific, Code 80",
     "Herstellerspezifisch, Code 80"},
    {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>, 255, "Manufacturer specific, Code FF",
     "Herstellerspezifisch, Code FF"},
    {"EventFaultType", Text<EventFaultType>, 0, "General events, No further details",
     "Allgemeine Ereignisse, Keine weiteren Angaben"},
    {"EventFaultType", Text<EventFaultType>, 9, "General events, Motion data error",
     "Allgemeine Ereignisse, Datenfehler Weg und Geschwindigkeit"},
    {"EventFaultType", Text<EventFaultType>, 10, "General events, Vehicle motion conflict",
     "Allgemeine Ereignisse, Konflikt Fahrzeugbewegung"},
    {"EventFaultType", Text<EventFaultType>, 0x0B, "General events, Time conflict (GNSS versus VU internal clock)",
     "Allgemeine Ereignisse, Zeitkonflikt (GNSS gegenüber interner FE-Uhr)"},
    {"EventFaultType", Text<EventFaultType>, 0x0E,
     "General events, Communication error with the external GNSS facility",
     "Allgemeine Ereignisse, Kommunikationsfehler mit der externen GNSS-Ausrüstung"},
    {"EventFaultType", Text<EventFaultType>, 0x1B,
     "Vehicle unit related security breach attempt events, External GNSS facility certificate expired",
     "Sicherheitsverletzende Versuche an der Fahrzeugeinheit, Zertifikat der externen GNSS-Ausrüstung abgelaufen"},
    {"EventFaultType", Text<EventFaultType>, 0x1D, "<reserved>", "<reserviert>"},
    {"EventFaultType", Text<EventFaultType>, 0x36, "Recording equipment faults, Internal GNSS receiver",
     "Störungen Kontrollgerät, Interner GNSS-Empfänger"},
    {"EventFaultType", Text<EventFaultType>, 0x39, "Recording equipment faults, ITS interface",
     "Störungen Kontrollgerät, ITS-Schnittstelle"},
    {"EventFaultType", Text<EventFaultType>, 0x3B, "<reserved>", "<reserviert>"},
    {"EventFaultType", Text<EventFaultType>, 19,
     "Vehicle unit related security breach attempt events, Unauthorised change of motion sensor",
     "Sicherheitsverletzende Versuche an der Fahrzeugeinheit, "
     "Unbefugte Veränderung des Weg- und/oder Geschwindigkeitsgebers"},
    {"EventFaultType", Text<EventFaultType>, 35,
     "Sensor related security breach attempt events, Internal data transfer error",
     "Sicherheitsverletzende Versuche Weg- und/oder Geschwindigkeitsgeber, Interner Datenübertragungsfehler"},
    {"EventFaultType", Text<EventFaultType>, 38, "<reserved>", "<reserviert>"},
    {"EventFaultType", Text<EventFaultType>, 53, "Recording equipment faults, Sensor fault",
     "Störungen Kontrollgerät, Sensorstörung"},
    {"EventFaultType", Text<EventFaultType>, 64, "Card faults, No further details",
     "Kartenstörungen, Keine weiteren Angaben"},
    {"EventFaultType", Text<EventFaultType>, 65, "<reserved>", "<reserviert>"},
    {"EventFaultType", Text<EventFaultType>, 0x85, "Manufacturer specific, Code 85", "Herstellerspezifisch, Code 85"},
    {"EventFaultType", Text<EventFaultType>, 0xAB, "Manufacturer specific, Code AB", "Herstellerspezifisch, Code AB"},
    {"SpecificConditionType", Text<SpecificConditionType>, 0, "<unknown>", "<unbekannt>"},
    {"SpecificConditionType", Text<SpecificConditionType>, 3, "Ferry/Train crossing", "Fährüberfahrt/Zugfahrt"},
    {"SpecificConditionType", Text<SpecificConditionType>, 4, "<reserved>", "<reserviert>"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 0, "<reserved>", "<reserviert>"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 4, "periodic inspection", "regelmäßige Nachprüfung"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 5, "entry of VRN by company",
     "Eingabe des amtlichen Kennzeichens durch das Unternehmen"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 6, "time adjustment without calibration",
     "Zeiteinstellung ohne Kalibrierung"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 7, "<reserved>", "<reserviert>"},
    {"CalibrationPurpose", Text<CalibrationPurpose>, 0x80, "Manufacturer specific, Code 80",
     "Herstellerspezifisch, Code 80"},
    {"CardDownloading", Text<CardDownloading>, 1, "card downloaded during this control activity",
     "Karte bei dieser Kontrollaktivität heruntergeladen"},
    {"VuDownloading", Text<VuDownloading>, 0, "VU not downloaded during this control activity",
     "FE bei dieser Kontrollaktivität nicht heruntergeladen"},
    {"Printing", Text<Printing>, 0, "no printing done during this control activity",
     "kein Drucken bei dieser Kontrollaktivität"},
    {"Display", Text<Display>, 1, "display used during this control activity",
     "Anzeige bei dieser Kontrollaktivität verwendet"},
    {"CompanyActivityType", Text<CompanyActivityType>, 0, "<unknown>", "<unbekannt>"},
    {"CompanyActivityType", Text<CompanyActivityType>, 3, "VU lock-in", "VU lock-in"},
    {"CompanyActivityType", Text<CompanyActivityType>, 5, "<unknown>", "<unbekannt>"},
    {"RegionNumeric", Text<RegionNumeric>, 0, "no information available", "keine Information verfügbar"},
    {"RegionNumeric", Text<RegionNumeric>, 1, "Andalucía", "Andalusien"},
    {"RegionNumeric", Text<RegionNumeric>, 0x0E, "Madrid", "Madrid"},
    {"RegionNumeric", Text<RegionNumeric>, 0x11, "País Vasco", "Baskenland"},
    {"RegionNumeric", Text<RegionNumeric>, 0x12, "<reserved>", "<reserviert>"},
    {"RegionNumeric", Text<RegionNumeric>, 255, "<reserved>", "<reserviert>"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0, "<unknown>", "<unbekannt>"},
    {"ManufacturerCode", Text<ManufacturerCode>, 1, "<reserved>", "<reserviert>"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0x0F, "<0F>", "<0F>"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0xFF, "<FF>", "<FF>"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0x10, "Actia S.A.", "Actia S.A."},
    {"ManufacturerCode", Text<ManufacturerCode>, 0x22, "RUE Cryptotech", "RUE Cryptotech"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0xA1, "Siemens (Siemens VDO)", "Siemens (Siemens VDO)"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0x82, "Österreichische Staatsdruckerei GmbH",
     "Österreichische Staatsdruckerei GmbH"},
    {"ManufacturerCode", Text<ManufacturerCode>, 0xAF, "Trueb - DEMAX PLC", "Trueb - DEMAX PLC"},
    {"NationNumeric", Text<NationNumeric>, 0, "no information available", "keine Information verfügbar"},
    {"NationNumeric", Text<NationNumeric>, 1, "Austria", "Österreich"},
    {"NationNumeric", Text<NationNumeric>, 51, "Yugoslavia", "Jugoslawien"},
    {"NationNumeric", Text<NationNumeric>, 52, "<reserved>", "<reserviert>"},
    {"NationNumeric", Text<NationNumeric>, 251, "<reserved>", "<reserviert>"},
    {"NationNumeric", Text<NationNumeric>, 255, "Rest of the world", "Übrige Welt"},
    {"InputChannel", FixedText<InputChannel>, 1, "D2", "D2"},
    {"SignalState", FixedText<SignalState>, 0, "low", "low"},
};

// Every case is checked in English and in German.
TEST(LookupTexts, SampleRowsInBothLanguages) {
    for (const auto& c : kCases) {
        // Names the class and code in any failure inside this loop.
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.code));
        // FixedText ignores the language, so its rows carry the same text twice.
        EXPECT_EQ(c.text(c.code, "EN"), c.english);
        EXPECT_EQ(c.text(c.code, "DE"), c.german);
    }
}

// Only the two letters D and E, in any case, choose German. An empty string, another code, a
// single D, a longer prefix or surrounding blanks all give English.
TEST(LookupTexts, DeInAnyCaseSelectsGermanEverythingElseEnglish) {
    for (std::string_view language : {"DE", "de", "De", "dE"})
        EXPECT_EQ(Text<NationNumeric>(13, language), "Deutschland") << language;
    for (std::string_view language : {"EN", "en", "", "FR", "D", "DEU", " DE", "DE "})
        EXPECT_EQ(Text<NationNumeric>(13, language), "Germany") << language;
}

// The expected texts are written as escape bytes, so the comparison depends on the bytes returned
// and not on how this test file is encoded.
TEST(LookupTexts, GermanTextsReachCallersAsUtf8) {
    EXPECT_EQ(Text<NationNumeric>(1, "de"), "\xC3\x96sterreich");
    EXPECT_EQ(Text<NationNumeric>(9, "de"), "Wei\xC3\x9Frussland");
    // The literal is split after the escape because the following letters are hex digits and would
    // otherwise become part of the escape.
    EXPECT_EQ(Text<ManufacturerCode>(0x38, ""),
              "F\xC3\xA1"
              "brica Nacional de Moneda y Timbre");
    // No split is needed here, since the escape is followed by a slash, which is not a hex digit.
    EXPECT_EQ(Text<ManufacturerCode>(0x30, ""), "Sdu Identification B.V. (Ensched\xC3\xA9/Sdu B.V.)");
}

// Checks only the byte pattern of UTF-8 sequences of one to three bytes: a lead byte followed by
// the right number of continuation bytes. A four-byte lead (F0h and up) or a stray continuation
// byte in lead position returns false.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // For lead C3h, C3h >> 5 is 6, so the sequence is two bytes; for E2h, E2h >> 4 is Eh, so
        // three bytes. A continuation byte such as 96h gives 4 and 9 for those tests, so its
        // length is 0.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        if (length == 0 || i + length > text.size()) return false;
        // Each continuation byte must have 10 as its top two bits, so its value >> 6 is 2.
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// Every code of every one-byte table names something, in valid UTF-8.
TEST(LookupTexts, EveryByteCodeHasUtf8Text) {
    // Classes whose ToString is a plain one-byte code table, in contrast to the bit classes and
    // the packed ControlType and Status.
    const std::pair<const char*, TextFn> kByteClasses[] = {
        {"EquipmentType", Text<EquipmentType>},
        {"EventFaultType", Text<EventFaultType>},
        {"EventFaultRecordPurpose", Text<EventFaultRecordPurpose>},
        {"SpecificConditionType", Text<SpecificConditionType>},
        {"CalibrationPurpose", Text<CalibrationPurpose>},
        {"CompanyActivityType", Text<CompanyActivityType>},
        {"NationNumeric", Text<NationNumeric>},
        {"RegionNumeric", Text<RegionNumeric>},
        {"ManufacturerCode", Text<ManufacturerCode>},
    };
    for (const auto& [klass, text] : kByteClasses) {
        // All 256 codes in both languages. An empty text or broken UTF-8 from any row, fallback or
        // hex-formatted text fails, reported with class, code and language.
        for (std::int32_t code = 0; code <= 255; ++code) {
            for (std::string_view language : {"EN", "DE"}) {
                const std::string s = text(code, language);
                EXPECT_FALSE(s.empty()) << klass << " " << code << " " << language;
                EXPECT_TRUE(IsUtf8(s)) << klass << " " << code << " " << language;
            }
        }
    }
}

}  // namespace
}  // namespace VYTachoData::test
