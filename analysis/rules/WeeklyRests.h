#pragma once
// Weekly rests as Art. 8 of Reg. (EC) 561/2006 (as amended by (EU)
// 2020/1054) counts them: each starts within six 24-hour periods of the end
// of the previous one (8(6) second subparagraph; a long stretch without one
// misses one rest per 168 hours); any two consecutive weeks hold two regular,
// or a regular and a reduced one (8(6) first subparagraph), a rest falling in
// two weeks counted in either but not both (8(9)), chosen so that the fewest
// pairs fall short; each reduction is compensated en bloc before the end of
// the third week following, attached to another rest of at least 9 hours
// (8(6b), 8(7)). Two reduced rests in a row may be allowed in international
// transport (8(6) third subparagraph): whether it was, the files do not say.
#include <vector>

#include "rules/Finding.h"
#include "rules/Stretches.h"

namespace corvane::analysis {

// weeks: every week of the timeline (see WeeklyDriving); their rests and
// compensation are filled in.
void CheckWeeklyRests(const std::vector<Stretch>& stretches, std::vector<WeekTotal>& weeks, std::vector<Finding>& findings);

}  // namespace corvane::analysis
