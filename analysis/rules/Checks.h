#pragma once
// Drivers' hours checks under Reg. (EC) No 561/2006 as amended by
// Reg. (EU) 2020/1054, on one driver's normalised timeline. Times are UTC,
// the time base of the recording equipment; weeks run from Monday 00:00.
#include "rules/Finding.h"

namespace corvane::analysis {

// workingTime: also the working time of Directive 2002/15/EC (result.workingTime).
CheckResult CheckDriversHours(const DriverTimeline& timeline, bool workingTime = false);

}  // namespace corvane::analysis
