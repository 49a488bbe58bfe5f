#pragma once
// The checks that follow the driver from one daily rest to the next: daily
// driving (Art. 6(1)), breaks (Art. 7), daily rest and its reductions
// (Art. 8(2), 8(4), 8(5)) of Reg. (EC) 561/2006. The days of 10 hours'
// driving go into result.weeks.
#include <vector>

#include "rules/Finding.h"
#include "rules/Stretches.h"

namespace corvane::analysis {

// breaks: the same timeline as stretches, built for the break rule.
void CheckDuties(const std::vector<Stretch>& stretches, const std::vector<Stretch>& breaks, CheckResult& result);

}  // namespace corvane::analysis
