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
    WeeklyRestLate,                // Art. 8(6) second subparagraph: later than six 24-hour periods
    WeeklyRestsInTwoWeeks,         // Art. 8(6) first subparagraph, counted per Art. 8(9)
    WeeklyRestCompensation,        // Art. 8(6b), 8(7): a reduction not compensated in time
    // Directive 2002/15/EC
    WorkingWeek,       // Art. 4(a): 60 hours in a week
    WorkingAverage,    // Art. 4(a): 48 hours on average over four months
    WorkWithoutBreak,  // Art. 5(1): more than six hours' work without a break
    WorkBreaks,        // Art. 5(1): 30 minutes for 6 to 9 hours' work, 45 beyond
    NightWork,         // Art. 7(1): 10 hours' work in 24 hours with night work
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
    // Whether the finding holds depends on what the files do not record
    // (for two reduced weekly rests in a row: international transport outside
    // the state of establishment and of residence, Art. 8(6) third subparagraph).
    bool dependsOnOutsideData = false;
    Time unknown = 0;      // seconds of its period without records
    bool damaged = false;  // a damaged day lies in its period: undecided
};

// A rest or break the checks counted although (part of) it is Unknown:
// whether the driver rested then cannot be told from the data.
struct Undecided {
    Time begin = 0, end = 0;
    Time unknown = 0;  // seconds of it that are Unknown
};

// A week as Art. 8(6) and 8(9) count it.
struct WeeklyRest {
    Time begin = 0, end = 0;
    bool regular = false;   // 45 hours or more (or cut by the edge of the data)
    bool complete = true;   // false: it runs into the edge of the data
    Time counted = 0;       // Monday 00:00 of the week it is counted in
};

struct WeekTotal {
    Time begin = 0;  // Monday 00:00 UTC
    Time driving = 0;
    Time fortnight = 0;  // driving of this week and the one before
    Time work = 0, availability = 0;
    std::vector<WeeklyRest> rests = {};  // the weekly rests counted in this week
    Time compensationOwed = 0;      // for a reduced weekly rest counted in this week
    Time compensationDeadline = 0;  // end of the third week following
    Time compensatedAt = 0;         // where it was paid; 0 if not (yet)
    int extendedDays = 0;           // days of 10 hours' driving (Art. 6(1))
};

struct CheckResult {
    std::vector<Finding> findings;  // ordered by begin
    std::vector<Finding> workingTime;  // Directive 2002/15/EC, where asked for
    std::vector<Undecided> undecided;
    std::vector<WeekTotal> weeks;   // every week the timeline touches
};

}  // namespace corvane::analysis
