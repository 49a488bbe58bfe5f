#pragma once
// The words of the reports in English and German.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rules/Finding.h"

namespace corvane::analysis {

struct Texts {
    std::array<std::string_view, kActivityCount> activity;  // by Activity
    std::string_view title, driver, card, files, zone, date, distance, vehicles, start, end, crew, findings, rule,
        period, measured, limit, seriousness, weeks, week, driving, none, undecided, undecidedNote, events, faults,
        places, conditions, classNote, slot, fortnight;
};

// German for "de" in any case, else English.
const Texts& TextsFor(std::string_view language);
// "Art. 6(1)" and what the rule asks, in the language.
std::string_view RuleArticle(Rule rule);
std::string_view RuleTitle(Rule rule, std::string_view language);
// "MI", "SI", "VSI", "MSI"; empty when unclassified.
std::string_view SeriousnessCode(Seriousness s);
// A finding's measured value or limit: a duration, or a count for the reduced-rest rule.
std::string FindingValue(Rule rule, Time value);

// Distinguishing sign of the country, and the region code where there is one: "D", "E 5".
std::string PlaceText(const std::optional<Place>& place);
std::string IncidentText(const Incident& incident, std::string_view language);
std::string ConditionText(const Condition& condition, std::string_view language);

}  // namespace corvane::analysis
