#include "report/Texts.h"

#include "values/modConvert.h"

#include "lookup/EventFaultType.h"
#include "lookup/NationNumeric.h"
#include "lookup/SpecificConditionType.h"
#include "summary/LocalZone.h"

namespace corvane::analysis {
namespace {

const Texts kEnglish{
    {"Rest", "Availability", "Work", "Driving", "Unknown"},
    "Activity report", "Driver", "Card", "Files", "Time zone", "Date", "Distance", "Vehicles", "Start", "End",
    "Crew", "Findings", "Rule", "Period", "Measured", "Limit", "Class", "Driving per week", "Week", "Driving",
    "none", "Undecided",
    "Card not inserted and nothing entered: the checks count this time as rest, which the data cannot confirm.",
    "Events", "Faults", "Places", "Specific conditions",
    "Classes MI/SI/VSI/MSI after Reg. (EU) 2016/403 Annex I for driving times and breaks; rest findings unclassified.",
    "Vehicle card slot (1 driver, 2 co-driver), with or without a card", "With the week before"};

const Texts kGerman{
    {"Ruhe", "Bereitschaft", "Arbeit", "Lenken", "Unbekannt"},
    "Tätigkeitsbericht", "Fahrer", "Karte", "Dateien", "Zeitzone", "Datum", "Strecke", "Fahrzeuge", "Beginn", "Ende",
    "Team", "Verstöße", "Regel", "Zeitraum", "Gemessen", "Grenze", "Klasse", "Lenkzeit je Woche", "Woche", "Lenken",
    "keine", "Nicht entscheidbar",
    "Karte nicht gesteckt und nichts nachgetragen: die Prüfungen zählen diese Zeit als Ruhe, was die Daten nicht belegen.",
    "Ereignisse", "Störungen", "Orte", "Besondere Bedingungen",
    "Klassen MI/SI/VSI/MSI nach VO (EU) 2016/403 Anhang I für Lenkzeiten und Pausen; Ruhezeit-Verstöße ohne Klasse.",
    "Kartenschacht des Fahrzeugs (1 Fahrer, 2 Beifahrer), mit oder ohne Karte", "Mit der Vorwoche"};

struct RuleText {
    std::string_view article, english, german;
};

constexpr RuleText kRules[] = {
    {"Art. 6(1)", "Daily driving time", "Tageslenkzeit"},
    {"Art. 6(2)", "Weekly driving time", "Wochenlenkzeit"},
    {"Art. 6(3)", "Driving time in two consecutive weeks", "Lenkzeit in zwei aufeinanderfolgenden Wochen"},
    {"Art. 7", "Driving before a break", "Lenkzeit ohne Fahrtunterbrechung"},
    {"Art. 8(2)", "Daily rest", "Tägliche Ruhezeit"},
    {"Art. 8(4)", "Reduced daily rests between weekly rests", "Reduzierte Tagesruhezeiten zwischen Wochenruhezeiten"},
    {"Art. 8(6)", "Weekly rest started late", "Wöchentliche Ruhezeit zu spät begonnen"},
    {"Art. 8(6)", "Two reduced weekly rests in a row", "Zwei reduzierte Wochenruhezeiten nacheinander"},
};

}  // namespace

const Texts& TextsFor(std::string_view language) { return VYTachoData::modConvert::IsGerman(language) ? kGerman : kEnglish; }

std::string_view RuleArticle(Rule rule) { return kRules[static_cast<int>(rule)].article; }

std::string_view RuleTitle(Rule rule, std::string_view language) {
    const RuleText& r = kRules[static_cast<int>(rule)];
    return VYTachoData::modConvert::IsGerman(language) ? r.german : r.english;
}

std::string_view SeriousnessCode(Seriousness s) {
    constexpr std::string_view codes[] = {"", "MI", "SI", "VSI", "MSI"};
    return codes[static_cast<int>(s)];
}

std::string FindingValue(Rule rule, Time value) {
    return rule == Rule::ReducedDailyRests ? std::to_string(value) : DurationText(value);
}

std::string PlaceText(const std::optional<Place>& place) {
    if (!place) return "";
    VYTachoData::NationNumeric nation;
    nation.setValue(place->country);
    std::string text = nation.ToAlpha();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (place->region != 0) text.append(1, ' ').append(std::to_string(place->region));
    return text;
}

std::string IncidentText(const Incident& incident, std::string_view language) {
    VYTachoData::EventFaultType type;
    type.setValue(incident.type);
    return type.ToString(language);
}

std::string ConditionText(const Condition& condition, std::string_view language) {
    VYTachoData::SpecificConditionType type;
    type.setValue(condition.type);
    return type.ToString(language);
}

}  // namespace corvane::analysis
