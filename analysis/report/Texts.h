#pragma once
// The words of the reports in English and German.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Finding.h"
#include "summary/LocalZone.h"

namespace corvane::analysis {

struct Texts {
    std::array<std::string_view, kActivityCount> activity;  // by Activity
    std::string_view title, driver, card, files, zone, date, distance, vehicles, start, end, crew, findings, rule,
        period, measured, limit, seriousness, weeks, week, driving, none, undecided, undecidedNote, events, faults,
        places, conditions, classNote, slot, fortnight;
    // Week view, data integrity, marks on findings, legend and sign-off.
    std::string_view weekView, weeklyRest, regular, reduced, compensation, deadline, compensated, extendedDays,
        dataIntegrity, missingDays, noProblems, unknownMark, damagedMark, outsideDataMark, legend, legendColumns,
        preparedFor, driverSignature, managerSignature, signatureDate, vehicleOverview, driversList, period2, workingTime, invalidWarning;
    std::array<std::string_view, 3> signature;  // by SignatureState
    std::array<std::string_view, 6> problem;  // by ProblemKind
};

// German for "de" in any case, else English.
const Texts& TextsFor(std::string_view language);
// "Art. 6(1)" and what the rule asks, in the language.
std::string_view RuleArticle(Rule rule);
std::string_view RuleTitle(Rule rule, std::string_view language);
// "MI", "SI", "VSI", "MSI"; empty when unclassified.
std::string_view SeriousnessCode(Seriousness s);
// The seriousness table as the report's legend quotes it, one line per row.
std::vector<std::string> SeriousnessLegend();
// What is wrong with a finding's data, in the language: empty when nothing.
std::string FindingMarks(const Finding& f, const Texts& tx);
// The week view's heading and cells of one week: start, driving, other
// work, availability, weekly rests counted in it, compensation owed and its
// deadline, 10-hour days, driving with the week before.
std::vector<std::string> WeekHeadings(const Texts& tx);
std::vector<std::string> WeekCells(const WeekTotal& w, const LocalZone& zone, const Texts& tx);
// One line per data problem: its period and what it is.
std::string ProblemText(const DataProblem& p, const LocalZone& zone, const Texts& tx);
// "file: signature valid" and the like.
std::string FileCheckText(const FileCheck& f, const Texts& tx);
// The warning a report on a file with an invalid signature opens with; empty when none is invalid.
std::string InvalidFilesWarning(const std::vector<FileCheck>& files, const Texts& tx);
// A finding's measured value or limit: a duration, or a count for the reduced-rest rule.
std::string FindingValue(Rule rule, Time value);

// Distinguishing sign of the country, and the region code where there is one: "D", "E 5".
std::string PlaceText(const std::optional<Place>& place);
std::string IncidentText(const Incident& incident, std::string_view language);
std::string ConditionText(const Condition& condition, std::string_view language);

}  // namespace corvane::analysis
