#pragma once
// Weekly and two-weekly driving (Art. 6(2) and 6(3) of Reg. (EC) 561/2006).
#include <vector>

#include "rules/Finding.h"

namespace corvane::analysis {

std::vector<WeekTotal> WeeklyDriving(const std::vector<Period>& inScope);
void CheckDrivingTotals(const std::vector<WeekTotal>& weeks, std::vector<Finding>& findings);

}  // namespace corvane::analysis
