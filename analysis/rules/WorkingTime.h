#pragma once
// Working time of mobile workers under Directive 2002/15/EC, on the same
// timeline: working time is driving and other work (availability is not,
// Art. 3(a)); at most 60 hours in a week and 48 on average over four months
// (Art. 4(a), taken as 17 weeks); no more than six hours' work without a
// break, 30 minutes' break for 6 to 9 hours of work and 45 for more, in parts
// of at least 15 minutes (Art. 5); at most 10 hours' work in a 24-hour
// period with night work (Art. 7), night time being 00:00-04:00 UTC here:
// national law defines it (at least four hours between 00:00 and 07:00), so
// night-work findings say that they depend on it.
#include <vector>

#include "rules/Finding.h"
#include "rules/Stretches.h"

namespace corvane::analysis {

std::vector<Finding> CheckWorkingTime(const std::vector<Period>& inScope, const std::vector<WeekTotal>& weeks);

}  // namespace corvane::analysis
