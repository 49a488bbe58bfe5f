#pragma once
// Everything a report shows, per driver: the timeline, the local days of
// the chosen range and the drivers' hours checks.
#include <optional>
#include <string>
#include <vector>

#include "model/Timeline.h"
#include "rules/Finding.h"
#include "summary/DaySummary.h"
#include "summary/LocalZone.h"

namespace corvane::analysis {

struct ReportOptions {
    std::string language = "en";       // "en" or "de"
    std::optional<Time> from, to;      // local dates (ParseDate), inclusive
    std::string companyName, companyAddress;  // the sign-off header
    bool workingTime = false;                 // add Directive 2002/15/EC
};

struct DriverReport {
    DriverTimeline timeline;
    std::vector<DaySummary> days;
    CheckResult checks;  // checked on the whole timeline, then limited to the days shown
    std::vector<Time> missingDays;  // local dates of the days shown without any record
};

struct Report {
    std::string zone;
    std::string language;
    std::vector<DriverReport> drivers;
    std::string companyName, companyAddress;
    bool workingTime = false;
    std::vector<FileCheck> files;  // every input file with its signature state
};

Report BuildReport(std::vector<DriverTimeline> timelines, const LocalZone& zone, const ReportOptions& options);

}  // namespace corvane::analysis
