/*
 * Sums in-scope driving, work and availability per calendar week from Monday 00:00, and reports
 * weekly and two-week driving above the limits. One WeekTotal exists for each week from the one
 * holding the first period to the one holding the last period's end, so a week's index is plain
 * arithmetic from the first week.
 */
#include "rules/DrivingTotals.h"

#include "rules/Seriousness.h"
#include "rules/Stretches.h"

namespace corvane::analysis {
namespace {

constexpr Time kWeek = 7 * kDay;
constexpr Time kWeeklyLimit = 56 * kHour;       // Art. 6(2)
constexpr Time kFortnightlyLimit = 90 * kHour;  // Art. 6(3)

void Add(std::vector<Finding>& findings, Rule rule, Time begin, Time driving, Time limit) {
    // Only driving strictly above the limit is reported. The finding covers one week, or two weeks
    // for the fortnight rule, and the final false is crew.
    if (driving > limit) findings.push_back({rule, begin, begin + (rule == Rule::WeeklyDriving ? kWeek : 2 * kWeek),
                                             driving, limit, Classify(rule, driving, limit), false});
}

}  // namespace

std::vector<WeekTotal> WeeklyDriving(const std::vector<Period>& periods) {
    std::vector<WeekTotal> weeks;
    if (periods.empty()) return weeks;
    const Time first = WeekBegin(periods.front().begin);
    // Weeks without any activity still get an entry, so indices stay contiguous.
    for (Time w = first; w < periods.back().end; w += kWeek) weeks.push_back({.begin = w});
    for (const Period& p : periods) {
        if (p.activity != Activity::Driving && p.activity != Activity::Work && p.activity != Activity::Availability) continue;
        // A period crossing Monday 00:00 is split: driving from Sunday 22:00 to Monday 02:00 gives
        // two hours to each week.
        for (Time t = p.begin; t < p.end;) {
            const Time week = WeekBegin(t), until = std::min(p.end, week + kWeek);
            WeekTotal& w = weeks[static_cast<std::size_t>((week - first) / kWeek)];
            (p.activity == Activity::Driving ? w.driving : p.activity == Activity::Work ? w.work : w.availability) += until - t;
            t = until;
        }
    }
    // The first week has no predecessor, so its fortnight is its own driving.
    for (std::size_t i = 0; i < weeks.size(); ++i) weeks[i].fortnight = weeks[i].driving + (i ? weeks[i - 1].driving : 0);
    return weeks;
}

void CheckDrivingTotals(const std::vector<WeekTotal>& weeks, std::vector<Finding>& findings) {
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        Add(findings, Rule::WeeklyDriving, weeks[i].begin, weeks[i].driving, kWeeklyLimit);
        // The two-week finding starts at the previous week's begin and is not raised for the first
        // week.
        if (i > 0) Add(findings, Rule::FortnightlyDriving, weeks[i - 1].begin, weeks[i].fortnight, kFortnightlyLimit);
    }
}

}  // namespace corvane::analysis
