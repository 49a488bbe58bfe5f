/*
 * Checks the working-time limits of mobile workers on the in-scope periods. Weekly totals and
 * 17-week averages come from the WeekTotal list. Duties splits the periods into duties at rests of
 * nine hours or more and reports runs of work without a break as it goes. CheckWorkingTime then
 * judges each duty's breaks and night work and sorts all findings by their start. Every finding
 * here is Unclassified.
 */
#include "rules/WorkingTime.h"

#include <algorithm>

namespace corvane::analysis {
namespace {

constexpr Time h = kHour, m = kMinute;
constexpr Time kWeek = 7 * kDay;
constexpr Time kWeekLimit = 60 * h, kAverageLimit = 48 * h;  // Art. 4(a)
constexpr int kAverageWeeks = 17;                              // four months
constexpr Time kWorkBeforeBreak = 6 * h, kLongDay = 9 * h;      // Art. 5(1)
constexpr Time kBreakShort = 30 * m, kBreakLong = 45 * m, kBreakPart = 15 * m;
constexpr Time kNightWorkLimit = 10 * h, kNightEnd = 4 * h;    // Art. 7(1)
constexpr Time kDailyRest = 9 * h;                              // a duty ends with a daily rest (Reg. 561/2006)

bool Working(Activity a) { return a == Activity::Driving || a == Activity::Work; }

void Add(std::vector<Finding>& out, Rule rule, Time begin, Time end, Time measured, Time limit, bool outside = false) {
    Finding f{rule, begin, end, measured, limit, Seriousness::Unclassified, false};
    f.dependsOnOutsideData = outside;
    out.push_back(f);
}

// A duty: from the end of one rest of 9 hours or more to the start of the next.
struct Duty {
    Time begin = 0, end = 0;
    Time work = 0, breaks = 0;
    bool night = false;
};

// Appends WorkWithoutBreak findings to out as it goes; periods must be in time order.
std::vector<Duty> Duties(const std::vector<Period>& periods, std::vector<Finding>& out) {
    std::vector<Duty> duties;
    Duty d;
    bool open = false;
    Time sinceBreak = 0, runBegin = 0;
    // At each break or rest, a run of over six hours becomes a finding from the run's first work
    // to the break; availability lies inside that span but is not in the measure.
    auto closeRun = [&](Time at) {
        if (sinceBreak > kWorkBeforeBreak) Add(out, Rule::WorkWithoutBreak, runBegin, at, sinceBreak, kWorkBeforeBreak);
        sinceBreak = 0;
    };
    auto restingAt = [&](std::size_t i) { return periods[i].activity == Activity::Rest || periods[i].activity == Activity::Unknown; };
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const Period& p = periods[i];
        if (restingAt(i)) {
            // Rest and unknown time alike; one run of them is one break or rest.
            std::size_t j = i + 1;
            while (j < periods.size() && restingAt(j) && periods[j].begin == periods[j - 1].end) ++j;
            const Time length = periods[j - 1].end - p.begin;
            i = j - 1;
            if (!open) continue;
            if (length >= kDailyRest) {
                closeRun(p.begin);
                d.end = p.begin;
                duties.push_back(d);
                open = false;
            } else if (length >= kBreakPart) {
                d.breaks += length;
                closeRun(p.begin);
            }
            continue;
        }
        if (!Working(p.activity)) continue;  // availability neither works nor rests
        if (!open) d = {p.begin, p.begin, 0, 0, false}, open = true, sinceBreak = 0;
        if (sinceBreak == 0) runBegin = p.begin;
        sinceBreak += p.Length();
        d.work += p.Length();
        const Time dayStart = UtcDayStart(p.begin);
        // Night is the four hours after dayStart; a period running past dayStart plus one day
        // reaches into the next day's night.
        d.night = d.night || p.begin < dayStart + kNightEnd || p.end > dayStart + kDay;
    }
    if (open) {
        d.end = periods.back().end;
        duties.push_back(d);
    }
    return duties;
}

}  // namespace

std::vector<Finding> CheckWorkingTime(const std::vector<Period>& inScope, const std::vector<WeekTotal>& weeks) {
    std::vector<Finding> out;
    if (inScope.empty()) return out;
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        const WeekTotal& w = weeks[i];
        if (w.driving + w.work > kWeekLimit) Add(out, Rule::WorkingWeek, w.begin, w.begin + kWeek, w.driving + w.work, kWeekLimit);
        // First checked at index 16, then over each trailing 17-week window.
        if (i + 1 < static_cast<std::size_t>(kAverageWeeks)) continue;
        Time sum = 0;
        for (std::size_t k = i + 1 - kAverageWeeks; k <= i; ++k) sum += weeks[k].driving + weeks[k].work;
        // Integer average: 17 weeks totalling 850 hours give 50 hours, which is over 48.
        if (sum / kAverageWeeks > kAverageLimit)
            Add(out, Rule::WorkingAverage, weeks[i + 1 - kAverageWeeks].begin, w.begin + kWeek, sum / kAverageWeeks, kAverageLimit);
    }
    for (const Duty& d : Duties(inScope, out)) {
        // E.g. 7 hours' work needs 30 minutes, so breaks of 20 minutes give a finding of 20
        // against 30; exactly 6 hours needs none.
        const Time needed = d.work > kLongDay ? kBreakLong : d.work > kWorkBeforeBreak ? kBreakShort : 0;
        if (d.breaks < needed) Add(out, Rule::WorkBreaks, d.begin, d.end, d.breaks, needed);
        if (d.night && d.work > kNightWorkLimit) Add(out, Rule::NightWork, d.begin, d.end, d.work, kNightWorkLimit, true);
    }
    // Stable, so findings with the same start keep the order they were added in: weekly ones, then
    // runs without break, then duty checks.
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.begin < b.begin; });
    return out;
}

}  // namespace corvane::analysis
