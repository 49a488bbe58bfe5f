#include "rules/Checks.h"

#include <algorithm>

#include "rules/DrivingTotals.h"
#include "rules/DutyChecks.h"
#include "rules/Stretches.h"

namespace corvane::analysis {

CheckResult CheckDriversHours(const DriverTimeline& timeline) {
    CheckResult result;
    const std::vector<Period> inScope = InScopePeriods(timeline);
    result.weeks = WeeklyDriving(inScope);
    CheckDrivingTotals(result.weeks, result.findings);
    CheckDuties(BuildStretches(inScope, timeline.conditions), BuildStretches(inScope, timeline.conditions, true), result);
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.begin < b.begin; });
    return result;
}

}  // namespace corvane::analysis
