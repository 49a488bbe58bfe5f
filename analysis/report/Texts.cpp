/*
 * Holds all report wording as two fixed Texts tables, English and German, and a per-rule table of
 * article and titles, and turns findings, weeks, data problems, signature checks, places and
 * lookup codes into display strings. TextsFor and RuleTitle choose German when
 * modConvert::IsGerman accepts the language and English otherwise. Several helpers index arrays by
 * an enum's integer value, so the order of kRules and of the activity, signature and problem
 * arrays must follow the order of Rule, Activity, SignatureState and ProblemKind. Times go through
 * the given LocalZone before formatting, except a week's start.
 */
#include "report/Texts.h"

#include "values/modConvert.h"

#include "lookup/EventFaultType.h"
#include "lookup/NationNumeric.h"
#include "lookup/SpecificConditionType.h"
#include "rules/Seriousness.h"
#include "summary/LocalZone.h"

namespace corvane::analysis {
namespace {

// Aggregate-initialised in Texts' member order: the activity array, then the single strings in
// declaration order, then the signature and problem arrays. Inserting or moving one string shifts
// every later field, so both tables must change in step with the struct.
const Texts kEnglish{
    {"Rest", "Availability", "Work", "Driving", "Unknown"},
    "Activity report", "Driver", "Card", "Files", "Time zone", "Date", "Distance", "Vehicles", "Start", "End",
    "Crew", "Findings", "Rule", "Period", "Measured", "Limit", "Class", "Driving per week", "Week", "Driving",
    "none", "Undecided",
    "Card not inserted and nothing entered: the checks count this time as rest, which the data cannot confirm.",
    "Events", "Faults", "Places", "Specific conditions",
    "Classes SI/VSI/MSI after Reg. (EU) 2016/403 Annex I as amended by (EU) 2022/694; MI: past the limit, below the SI band (Directive 2006/22/EC Annex III).",
    "Vehicle card slot (1 driver, 2 co-driver), with or without a card", "With the week before",
    "Weeks", "Weekly rest", "regular", "reduced", "Compensation owed", "by", "compensated from", "10-hour days",
    "Data integrity", "Days without any record", "No damaged or contradictory data.", "unknown", "damaged day: undecided",
    "depends on data not in the files (international transport, Art. 8(6) third subparagraph)", "Legend",
    "Columns: activity times per day in hours:minutes; km: distance; a finding gives the rule, its period, the measured value against the limit and its class.",
    "Prepared for", "Driver: signature and date", "Transport manager: signature and date", "Date",
    "Vehicle overview", "Drivers", "Period", "Working time (Directive 2002/15/EC)",
    "WARNING: this report rests on data whose signature is invalid; it may have been altered",
    {"signature valid", "SIGNATURE INVALID", "unsigned"},
    {"Activity change times run backwards", "Two daily records of this date", "Day longer than 24 hours",
     "The card's two applications differ: the second-generation record is used", "Driving without a card in the driver slot",
     "Files of this driver record different activities for this time"}};

// Same layout as kEnglish, position by position.
const Texts kGerman{
    {"Ruhe", "Bereitschaft", "Arbeit", "Lenken", "Unbekannt"},
    "Tätigkeitsbericht", "Fahrer", "Karte", "Dateien", "Zeitzone", "Datum", "Strecke", "Fahrzeuge", "Beginn", "Ende",
    "Team", "Verstöße", "Regel", "Zeitraum", "Gemessen", "Grenze", "Klasse", "Lenkzeit je Woche", "Woche", "Lenken",
    "keine", "Nicht entscheidbar",
    "Karte nicht gesteckt und nichts nachgetragen: die Prüfungen zählen diese Zeit als Ruhe, was die Daten nicht belegen.",
    "Ereignisse", "Störungen", "Orte", "Besondere Bedingungen",
    "Klassen SI/VSI/MSI nach VO (EU) 2016/403 Anhang I in der Fassung der VO (EU) 2022/694; MI: über der Grenze, unter der SI-Stufe (Richtlinie 2006/22/EG Anhang III).",
    "Kartenschacht des Fahrzeugs (1 Fahrer, 2 Beifahrer), mit oder ohne Karte", "Mit der Vorwoche",
    "Wochen", "Wöchentliche Ruhezeit", "regelmäßig", "reduziert", "Ausgleich offen", "bis", "ausgeglichen ab", "10-Stunden-Tage",
    "Datenintegrität", "Tage ohne Aufzeichnung", "Keine beschädigten oder widersprüchlichen Daten.", "unbekannt",
    "beschädigter Tag: nicht entscheidbar",
    "hängt von Daten ab, die nicht in den Dateien stehen (grenzüberschreitender Verkehr, Art. 8 Abs. 6 Unterabs. 3)", "Legende",
    "Spalten: Tätigkeitszeiten je Tag in Stunden:Minuten; km: Strecke; ein Verstoß nennt Regel, Zeitraum, gemessenen Wert gegen die Grenze und Klasse.",
    "Erstellt für", "Fahrer: Unterschrift und Datum", "Verkehrsleiter: Unterschrift und Datum", "Datum",
    "Fahrzeugübersicht", "Fahrer", "Zeitraum", "Arbeitszeit (Richtlinie 2002/15/EG)",
    "WARNUNG: dieser Bericht beruht auf Daten mit ungültiger Signatur; sie können verändert worden sein",
    {"Signatur gültig", "SIGNATUR UNGÜLTIG", "nicht signiert"},
    {"Zeiten der Tätigkeitswechsel laufen rückwärts", "Zwei Tagesdatensätze mit diesem Datum", "Tag länger als 24 Stunden",
     "Die beiden Anwendungen der Karte weichen ab: der Datensatz der zweiten Generation gilt",
     "Lenken ohne Karte im Fahrerschacht", "Dateien dieses Fahrers zeichnen für diese Zeit verschiedene Tätigkeiten auf"}};

// The article is shared by both languages; only the title is translated.
struct RuleText {
    std::string_view article, english, german;
};

// Indexed by static_cast<int>(Rule), so entry i must describe the i-th Rule enumerator; entries
// that share an article differ only in title.
constexpr RuleText kRules[] = {
    {"Art. 6(1)", "Daily driving time", "Tageslenkzeit"},
    {"Art. 6(2)", "Weekly driving time", "Wochenlenkzeit"},
    {"Art. 6(3)", "Driving time in two consecutive weeks", "Lenkzeit in zwei aufeinanderfolgenden Wochen"},
    {"Art. 7", "Driving before a break", "Lenkzeit ohne Fahrtunterbrechung"},
    {"Art. 8(2)", "Daily rest", "Tägliche Ruhezeit"},
    {"Art. 8(4)", "Reduced daily rests between weekly rests", "Reduzierte Tagesruhezeiten zwischen Wochenruhezeiten"},
    {"Art. 8(6)", "Weekly rest started late", "Wöchentliche Ruhezeit zu spät begonnen"},
    {"Art. 8(6)", "Weekly rests in two consecutive weeks", "Wöchentliche Ruhezeiten in zwei aufeinanderfolgenden Wochen"},
    {"Art. 8(6b)", "Reduced weekly rest not compensated in time", "Reduzierte wöchentliche Ruhezeit nicht rechtzeitig ausgeglichen"},
    {"2002/15 Art. 4(a)", "Working time in a week", "Arbeitszeit in einer Woche"},
    {"2002/15 Art. 4(a)", "Average weekly working time over four months", "Durchschnittliche Wochenarbeitszeit über vier Monate"},
    {"2002/15 Art. 5(1)", "Work without a break", "Arbeit ohne Ruhepause"},
    {"2002/15 Art. 5(1)", "Breaks during the working day", "Ruhepausen während des Arbeitstags"},
    {"2002/15 Art. 7(1)", "Working time with night work", "Arbeitszeit bei Nachtarbeit"},
};

}  // namespace

// Both tables are static, so the returned reference stays valid for the life of the program.
const Texts& TextsFor(std::string_view language) { return VYTachoData::modConvert::IsGerman(language) ? kGerman : kEnglish; }

// The article is the same in every language, so no language is taken.
std::string_view RuleArticle(Rule rule) { return kRules[static_cast<int>(rule)].article; }

std::string_view RuleTitle(Rule rule, std::string_view language) {
    // Same indexing by Rule as RuleArticle.
    const RuleText& r = kRules[static_cast<int>(rule)];
    return VYTachoData::modConvert::IsGerman(language) ? r.german : r.english;
}

std::string_view SeriousnessCode(Seriousness s) {
    // Follows the Seriousness order Unclassified, MI, SI, VSI, MSI; index 0 is Unclassified.
    constexpr std::string_view codes[] = {"", "MI", "SI", "VSI", "MSI"};
    return codes[static_cast<int>(s)];
}

// English only, as it takes no Texts. For the 9 h daily-driving row the line reads: its basis,
// then over DurationText(9 h) MI, from 10 h SI, from 11 h VSI, from 13 h 30 MSI. For a below row
// such as daily rest 11 h it reads under 11 h MI, under 10 h SI, under 8 h 30 VSI.
std::vector<std::string> SeriousnessLegend() {
    std::vector<std::string> lines;
    for (const SeriousnessRow& r : SeriousnessTable()) {
        std::string line = std::string(r.basis) + ": " + (r.below ? "under " : "over ") + DurationText(r.limit) + " MI";
        auto band = [&](std::string_view name, Time from) {
            // A zero threshold means the row has no such class, so its band is left out; the MSI
            // band is left out for the break row and for every rest row.
            if (from) line += std::string(", ") + (r.below ? "under " : "from ") + DurationText(from) + " " + std::string(name);
        };
        band("SI", r.si);
        band("VSI", r.vsi);
        band("MSI", r.msi);
        lines.push_back(std::move(line));
    }
    // Fixed lines for cases with no row of their own: DutyChecks classes a fourth reduced daily
    // rest with the DailyRest 11 h row.
    lines.emplace_back("Art. 8(4) a fourth reduced daily rest: classed as a daily rest of 11 h cut short");
    // The table has no WeeklyRestCompensation row, so Classify returns Unclassified for it.
    lines.emplace_back("Art. 8(6b) compensation: no class assigned (no band in the table as read here)");
    return lines;
}

// Marks are joined with "; " in the fixed order unknown time, damaged day, outside data. For
// example, 90 unknown minutes plus a damaged day give the unknown word and DurationText of 1 h 30,
// then "; " and the damaged-day text.
std::string FindingMarks(const Finding& f, const Texts& tx) {
    std::string marks;
    auto add = [&](const std::string& m) { marks += (marks.empty() ? "" : "; ") + m; };
    if (f.unknown > 0) add(std::string(tx.unknownMark) + " " + DurationText(f.unknown));
    if (f.damaged) add(std::string(tx.damagedMark));
    if (f.dependsOnOutsideData) add(std::string(tx.outsideDataMark));
    return marks;
}

// Column order must match WeekCells. The activity array runs Rest, Availability, Work, Driving,
// Unknown, so indices 3, 2 and 1 are driving, work and availability.
std::vector<std::string> WeekHeadings(const Texts& tx) {
    return {std::string(tx.week), std::string(tx.activity[3]), std::string(tx.activity[2]), std::string(tx.activity[1]),
            std::string(tx.weeklyRest), std::string(tx.compensation), std::string(tx.extendedDays), std::string(tx.fortnight)};
}

// The week's start is formatted with DateText without zone conversion, so it shows the date of
// Monday 00:00 UTC.
std::vector<std::string> WeekCells(const WeekTotal& w, const LocalZone& zone, const Texts& tx) {
    std::string rests;
    // Each weekly rest becomes its length, "+" when it runs into the edge of the data, the regular
    // or reduced word and its local start, separated by ", ".
    for (const WeeklyRest& r : w.rests)
        rests += (rests.empty() ? "" : ", ") + DurationText(r.end - r.begin) + (r.complete ? "" : "+") + " " +
                 std::string(r.regular ? tx.regular : tx.reduced) + " (" + DateTimeText(zone.ToLocal(r.begin)) + ")";
    std::string owed;
    // Shown only when something is owed. compensatedAt of 0 means not yet compensated, so the
    // compensated part is added only when it is set.
    if (w.compensationOwed > 0) {
        owed = DurationText(w.compensationOwed) + " " + std::string(tx.deadline) + " " + DateTimeText(zone.ToLocal(w.compensationDeadline));
        if (w.compensatedAt) owed += ", " + std::string(tx.compensated) + " " + DateTimeText(zone.ToLocal(w.compensatedAt));
    }
    // Empty rest and compensation cells show "-"; extended days are a plain integer.
    return {DateText(w.begin), DurationText(w.driving), DurationText(w.work), DurationText(w.availability),
            rests.empty() ? "-" : rests, owed.empty() ? "-" : owed, std::to_string(w.extendedDays), DurationText(w.fortnight)};
}

std::string ProblemText(const DataProblem& p, const LocalZone& zone, const Texts& tx) {
    // The problem text is indexed by ProblemKind order, and the source file follows in parentheses
    // after two spaces.
    return DateTimeText(zone.ToLocal(p.begin)) + " - " + DateTimeText(zone.ToLocal(p.end)) + "  " +
           std::string(tx.problem[static_cast<std::size_t>(p.kind)]) + "  (" + p.source + ")";
}

std::string FileCheckText(const FileCheck& f, const Texts& tx) {
    // Signature text is indexed by SignatureState; the detail is appended in parentheses only when
    // it is non-empty.
    return f.file + ": " + std::string(tx.signature[static_cast<std::size_t>(f.state)]) + (f.detail.empty() ? "" : " (" + f.detail + ")");
}

std::string InvalidFilesWarning(const std::vector<FileCheck>& files, const Texts& tx) {
    std::string names;
    for (const FileCheck& f : files)
        if (f.state == SignatureState::Invalid) names += (names.empty() ? "" : ", ") + f.file;
    return names.empty() ? "" : std::string(tx.invalidWarning) + ": " + names;
}

std::string FindingValue(Rule rule, Time value) {
    // ReducedDailyRests keeps a count in measured and limit, so 4 against 3 prints "4" and "3";
    // every other rule is seconds shown as a duration.
    return rule == Rule::ReducedDailyRests ? std::to_string(value) : DurationText(value);
}

std::string PlaceText(const std::optional<Place>& place) {
    if (!place) return "";
    VYTachoData::NationNumeric nation;
    nation.setValue(place->country);
    // ToAlpha can pad with trailing spaces, which the next loop trims.
    std::string text = nation.ToAlpha();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Region 0 is treated as no region and left out.
    if (place->region != 0) text.append(1, ' ').append(std::to_string(place->region));
    return text;
}

std::string IncidentText(const Incident& incident, std::string_view language) {
    VYTachoData::EventFaultType type;
    // The wording comes from the lookup class's ToString in the given language, not from Texts.
    type.setValue(incident.type);
    return type.ToString(language);
}

std::string ConditionText(const Condition& condition, std::string_view language) {
    VYTachoData::SpecificConditionType type;
    // Same pattern as IncidentText, with the specific-condition lookup.
    type.setValue(condition.type);
    return type.ToString(language);
}

}  // namespace corvane::analysis
