#pragma once
// What the drivers' hours checks report: each finding names the rule, the
// period it concerns, the measured value against the limit and its
// seriousness class.
#include <vector>

#include "model/Timeline.h"

namespace corvane::analysis {

enum class Rule {
    DailyDriving,                  // Reg. (EC) 561/2006 Art. 6(1)
    WeeklyDriving,                 // Art. 6(2)
    FortnightlyDriving,            // Art. 6(3)
    Break,                         // Art. 7
    DailyRest,                     // Art. 8(2), multi-manning 8(5)
    ReducedDailyRests,             // Art. 8(4)
    WeeklyRestLate,                // Art. 8(6): later than six 24-hour periods
    ConsecutiveReducedWeeklyRests, // Art. 8(6)
};

// Classes of Commission Regulation (EU) 2016/403 Annex I (SI, VSI, MSI) and
// the minor class below them; Unclassified where no band is applied.
enum class Seriousness { Unclassified, MI, SI, VSI, MSI };

struct Finding {
    Rule rule = Rule::DailyDriving;
    Time begin = 0, end = 0;
    Time measured = 0;  // seconds; a count for ReducedDailyRests
    Time limit = 0;     // same unit as measured
    Seriousness seriousness = Seriousness::Unclassified;
    bool crew = false;  // multi-manning limits applied
};

// A rest or break the checks counted although (part of) it is Unknown:
// whether the driver rested then cannot be told from the data.
struct Undecided {
    Time begin = 0, end = 0;
    Time unknown = 0;  // seconds of it that are Unknown
};

struct WeekTotal {
    Time begin = 0;  // Monday 00:00 UTC
    Time driving = 0;
    Time fortnight = 0;  // driving of this week and the one before
};

struct CheckResult {
    std::vector<Finding> findings;  // ordered by begin
    std::vector<Undecided> undecided;
    std::vector<WeekTotal> weeks;   // every week the timeline touches
};

}  // namespace corvane::analysis
