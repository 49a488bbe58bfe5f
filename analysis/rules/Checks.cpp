/*
 * Runs every drivers' hours check on one driver's timeline in a fixed order, then marks each
 * finding with its unrecorded and damaged time. WeeklyDriving builds the weeks first, because
 * CheckDuties writes extended-day counts into them and the weekly-rest and working-time checks
 * read them. The checks see only in-scope periods, while the marks read the full timeline.
 */
#include "rules/Checks.h"

#include <algorithm>

#include "rules/DrivingTotals.h"
#include "rules/DutyChecks.h"
#include "rules/Stretches.h"
#include "rules/WeeklyRests.h"
#include "rules/WorkingTime.h"

namespace corvane::analysis {

namespace {

// How much of each finding's period the data does not tell, and whether a
// damaged day lies in it.
void MarkUncertainFindings(const DriverTimeline& t, std::vector<Finding>& findings) {
    for (Finding& f : findings) {
        // Periods are taken as sorted and non-overlapping. Unknown time is clipped to the finding:
        // for a finding from 10:00 to 14:00 and Unknown from 13:00 to 15:00, one hour is added.
        const auto first = std::partition_point(t.periods.begin(), t.periods.end(), [&](const Period& p) { return p.end <= f.begin; });
        for (auto p = first; p != t.periods.end() && p->begin < f.end; ++p)
            if (p->activity == Activity::Unknown) f.unknown += std::min(p->end, f.end) - std::max(p->begin, f.begin);
        // Strict comparisons, so a decisive problem only touching the finding's edge does not mark
        // it.
        for (const DataProblem& d : t.problems) f.damaged = f.damaged || (d.Decisive() && d.begin < f.end && d.end > f.begin);
    }
}

}  // namespace

CheckResult CheckDriversHours(const DriverTimeline& timeline, bool workingTime) {
    CheckResult result;
    const std::vector<Period> inScope = InScopePeriods(timeline);
    result.weeks = WeeklyDriving(inScope);
    CheckDrivingTotals(result.weeks, result.findings);
    const std::vector<Stretch> stretches = BuildStretches(inScope, timeline.conditions);
    // The second build, with true, gives the stretches the break rule uses.
    CheckDuties(stretches, BuildStretches(inScope, timeline.conditions, true), result);
    CheckWeeklyRests(stretches, result.weeks, result.findings);
    if (workingTime) result.workingTime = CheckWorkingTime(inScope, result.weeks);
    MarkUncertainFindings(timeline, result.findings);
    MarkUncertainFindings(timeline, result.workingTime);
    // Stable, so findings with equal begin keep the order the checks added them in; workingTime is
    // left unsorted.
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.begin < b.begin; });
    return result;
}

}  // namespace corvane::analysis
