#pragma once
// The timeline as the rest rules see it: alternating stretches of rest and
// of activity. Unknown time counts as rest here (the report says which
// rests depend on it). Driving out of scope counts as other work (Art. 9(3)
// of Reg. (EC) 561/2006); a rest interrupted at most twice, for at most one
// hour in all, around a recorded ferry or train crossing is one rest (Art. 9(1)).
#include <vector>

#include "model/Timeline.h"

namespace corvane::analysis {

struct Stretch {
    Time begin = 0, end = 0;
    bool rest = false;
    Time resting = 0;  // rest: seconds of rest in it (without ferry/train interruptions)
    Time unknown = 0;  // rest: seconds of it that are Unknown
    Time driving = 0;  // seconds of driving in it (in scope)
    bool crew = false;
};

// Periods of the timeline with out-of-scope driving turned into work.
std::vector<Period> InScopePeriods(const DriverTimeline& t);

// forBreaks: availability in the co-driver slot while crewed counts as rest,
// as a driver in multi-manning may take a break in a vehicle driven by another
// driver (Art. 7, third paragraph); in the driver slot it is no break.
std::vector<Stretch> BuildStretches(const std::vector<Period>& inScope, const std::vector<Condition>& conditions,
                                    bool forBreaks = false);

// Start of the week (Monday 00:00 UTC) that t lies in.
Time WeekBegin(Time t);

}  // namespace corvane::analysis
