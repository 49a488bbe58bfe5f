/*
 * Serialises a built Report to indented JSON whose keys keep insertion order. WriteJson writes the
 * zone, the company header and each input file's signature state, then one object per driver from
 * DriverJson. DriverJson clips the driver's periods and events to the span of the shown days, then
 * adds day totals, week totals, data problems, missing days, findings, undecided spans and events.
 * FindingsJson builds the array for both the drivers'-hours and the working-time findings.
 * Instants are written as local date-and-clock text, and durations as minutes.
 */
#include <nlohmann/json.hpp>

#include "report/Texts.h"
#include "report/Writers.h"

namespace corvane::analysis {
namespace {

using Json = nlohmann::ordered_json;

// Indexed by the integer value of Activity, so the order must match that enum; it names timeline
// activities and, with "Minutes" appended, the day totals.
constexpr std::string_view kActivityKeys[] = {"rest", "availability", "work", "driving", "unknown"};

// Shifts the UTC instant into the report zone and joins date and clock with "T", giving text of
// the form date, then "T", then clock.
std::string Local(const LocalZone& zone, Time utc) {
    const Time l = zone.ToLocal(utc);
    return DateText(l) + "T" + ClockText(l);
}

// Shared by "findings" and "workingTime"; measured and limit both go through FindingValue with the
// rule, so each value is formatted the way its rule needs.
Json FindingsJson(const std::vector<Finding>& list, const LocalZone& zone, std::string_view language) {
    Json findings = Json::array();
    for (const Finding& f : list)
        findings.push_back({{"rule", RuleArticle(f.rule)}, {"title", RuleTitle(f.rule, language)},
                            {"begin", Local(zone, f.begin)}, {"end", Local(zone, f.end)},
                            {"measured", FindingValue(f.rule, f.measured)}, {"limit", FindingValue(f.rule, f.limit)},
                            {"class", SeriousnessCode(f.seriousness)}, {"crew", f.crew},
                            {"unknownMinutes", f.unknown / kMinute}, {"damagedDay", f.damaged},
                            {"dependsOnDataNotInFiles", f.dependsOnOutsideData}});
    return findings;
}

// Relies on d.days being non-empty for front()/back(), which BuildReport guarantees by dropping
// drivers without days. The span runs from the first day's UTC start to the last day's UTC end.
Json DriverJson(const DriverReport& d, const LocalZone& zone, std::string_view language, bool workingTime) {
    const DriverTimeline& t = d.timeline;
    Json j{{"id", t.id}, {"name", t.name}, {"card", t.cardNumber}, {"cardSlot", t.cardSlot}, {"files", t.sources}};
    const Time begin = d.days.front().utcBegin, end = d.days.back().utcEnd;
    Json& timeline = j["timeline"] = Json::array();
    for (const Period& p : t.periods) {
        // Keeps only periods that overlap the span; a period ending exactly at the span's start is
        // dropped.
        if (p.end <= begin || p.begin >= end) continue;
        Json e{{"begin", Local(zone, p.begin)}, {"end", Local(zone, p.end)}, {"beginUtc", p.begin}, {"endUtc", p.end},
               {"activity", kActivityKeys[static_cast<int>(p.activity)]}};
        // crew, manual and vehicle are written only when set, so readers must treat a missing key
        // as false or empty.
        if (p.crew) e["crew"] = true;
        if (p.manual) e["manual"] = true;
        if (!p.vehicle.empty()) e["vehicle"] = p.vehicle;
        timeline.push_back(std::move(e));
    }
    Json& days = j["days"] = Json::array();
    for (const DaySummary& day : d.days) {
        Json e{{"date", DateText(day.date)}};
        // Produces keys such as "restMinutes" and "drivingMinutes", one for each of the first
        // kActivityCount activity keys.
        for (int a = 0; a < kActivityCount; ++a) e[std::string(kActivityKeys[a]) + "Minutes"] = day.time[a] / kMinute;
        e["distanceKm"] = day.distance;
        e["crew"] = day.crew;
        e["vehicles"] = day.vehicles;
        e["startPlace"] = PlaceText(day.startPlace);
        e["endPlace"] = PlaceText(day.endPlace);
        days.push_back(std::move(e));
    }
    Json& weeks = j["weeks"] = Json::array();
    for (const WeekTotal& w : d.checks.weeks) {
        Json rests = Json::array();
        for (const WeeklyRest& r : w.rests)
            rests.push_back({{"begin", Local(zone, r.begin)}, {"end", Local(zone, r.end)}, {"minutes", (r.end - r.begin) / kMinute},
                             {"regular", r.regular}, {"complete", r.complete}});
        Json e{{"begin", DateText(w.begin)}, {"drivingMinutes", w.driving / kMinute}, {"workMinutes", w.work / kMinute},
               {"availabilityMinutes", w.availability / kMinute}, {"twoWeeksDrivingMinutes", w.fortnight / kMinute},
               {"weeklyRests", std::move(rests)}, {"extendedDrivingDays", w.extendedDays}};
        // The compensation keys appear only when compensation is owed; compensatedFrom is added
        // only when compensatedAt is set.
        if (w.compensationOwed > 0) {
            e["compensationOwedMinutes"] = w.compensationOwed / kMinute;
            e["compensationDeadline"] = Local(zone, w.compensationDeadline);
            if (w.compensatedAt) e["compensatedFrom"] = Local(zone, w.compensatedAt);
        }
        weeks.push_back(std::move(e));
    }
    // Indexed by the integer value of the problem kind, so this order must match that enum.
    constexpr std::string_view kProblemKeys[] = {"timeBackwards", "duplicateDay", "dayTooLong", "applicationsDisagree",
                                                 "drivingWithoutCard", "filesDisagree"};
    Json& problems = j["dataProblems"] = Json::array();
    for (const DataProblem& p : t.problems)
        problems.push_back({{"kind", kProblemKeys[static_cast<int>(p.kind)]}, {"begin", Local(zone, p.begin)},
                            {"end", Local(zone, p.end)}, {"file", p.source}});
    Json& missing = j["missingDays"] = Json::array();
    for (Time day : d.missingDays) missing.push_back(DateText(day));
    j["findings"] = FindingsJson(d.checks.findings, zone, language);
    // Working-time findings are written only when the report asked for them; otherwise the key is
    // absent.
    if (workingTime) j["workingTime"] = FindingsJson(d.checks.workingTime, zone, language);
    Json& undecided = j["undecided"] = Json::array();
    for (const Undecided& u : d.checks.undecided)
        undecided.push_back({{"begin", Local(zone, u.begin)}, {"end", Local(zone, u.end)}, {"unknownMinutes", u.unknown / kMinute}});
    Json& incidents = j["events"] = Json::array();
    for (const Incident& i : t.incidents)
        if (i.end > begin && i.begin < end)
            incidents.push_back({{"kind", i.fault ? "fault" : "event"}, {"text", IncidentText(i, language)},
                                 {"begin", Local(zone, i.begin)}, {"end", Local(zone, i.end)}, {"vehicle", i.vehicle}});
    return j;
}

}  // namespace

void WriteJson(const Report& report, const LocalZone& zone, std::ostream& out) {
    // Indexed by the integer value of the file's signature state.
    constexpr std::string_view kStates[] = {"valid", "invalid", "unsigned"};
    Json files = Json::array();
    for (const FileCheck& f : report.files)
        files.push_back({{"file", f.file}, {"signature", kStates[static_cast<int>(f.state)]}, {"detail", f.detail}});
    Json j{{"zone", report.zone}, {"company", {{"name", report.companyName}, {"address", report.companyAddress}}},
           {"files", std::move(files)}, {"drivers", Json::array()}};
    for (const DriverReport& d : report.drivers) j["drivers"].push_back(DriverJson(d, zone, report.language, report.workingTime));
    // Indents by two spaces and ends the output with a newline.
    out << j.dump(2) << "\n";
}

}  // namespace corvane::analysis
