/*
 * Builds a Report limited to the chosen local date range from the given driver timelines. For each
 * timeline it summarises the local days, skips drivers with no days in range and runs the drivers'
 * hours checks on the whole timeline. It then erases results that do not overlap the shown days
 * and records each fully unknown day as missing.
 */
#include "report/Report.h"

#include <algorithm>

#include "rules/Checks.h"

namespace corvane::analysis {

Report BuildReport(std::vector<DriverTimeline> timelines, const LocalZone& zone, const ReportOptions& options) {
    Report report{zone.Name(), options.language, {}, options.companyName, options.companyAddress, options.workingTime, {}};
    for (DriverTimeline& t : timelines) {
        DriverReport d{std::move(t), {}, {}, {}};
        d.days = SummariseDays(d.timeline, zone, options.from, options.to);
        if (d.days.empty()) continue;
        // Card-slot timelines keep empty checks, because a slot's activity is not one driver's.
        if (!d.timeline.cardSlot) d.checks = CheckDriversHours(d.timeline, options.workingTime);
        const Time begin = d.days.front().utcBegin, end = d.days.back().utcEnd;
        auto outside = [&](Time b, Time e) { return e <= begin || b >= end; };
        for (auto* list : {&d.checks.findings, &d.checks.workingTime})
            std::erase_if(*list, [&](const Finding& f) { return outside(f.begin, f.end); });
        std::erase_if(d.checks.undecided, [&](const Undecided& u) { return outside(u.begin, u.end); });
        // A week is kept when the seven days from its start overlap the shown span.
        std::erase_if(d.checks.weeks, [&](const WeekTotal& w) { return outside(w.begin, w.begin + 7 * kDay); });
        std::erase_if(d.timeline.problems, [&](const DataProblem& p) { return outside(p.begin, p.end); });
        for (const DaySummary& day : d.days)
            if (day.Of(Activity::Unknown) == day.utcEnd - day.utcBegin) d.missingDays.push_back(day.date);
        report.drivers.push_back(std::move(d));
    }
    return report;
}

}  // namespace corvane::analysis
