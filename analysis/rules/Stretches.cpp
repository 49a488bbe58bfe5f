/*
 * Turns a driver's periods into the rest and activity stretches that the rest rules walk.
 * InScopePeriods first rewrites out-of-scope driving as work. BuildStretches then merges touching
 * periods of one kind, and JoinFerryRests fuses rests split around ferry or train marks in place.
 * WeekBegin gives the Monday of the week a time lies in.
 */
#include "rules/Stretches.h"

#include <algorithm>

namespace corvane::analysis {
namespace {

constexpr Time kRegularDailyRest = 11 * kHour;
constexpr Time kFerryInterruptions = kHour;
constexpr int kFerryMaxInterruptions = 2;

bool Resting(Activity a) { return a == Activity::Rest || a == Activity::Unknown; }

// Joins rests around each ferry/train mark when the interruptions between
// them stay within Art. 9(1) and the joined rest is a regular daily rest or longer.
void JoinFerryRests(std::vector<Stretch>& s, const std::vector<Condition>& conditions) {
    for (const Condition& c : conditions) {
        if (c.type != kFerryTrainBegin) continue;
        // at ends as the last stretch that begins at or before the mark; a mark before every
        // stretch is skipped.
        auto it = std::upper_bound(s.begin(), s.end(), c.time, [](Time t, const Stretch& x) { return t < x.begin; });
        if (it == s.begin()) continue;
        std::size_t at = static_cast<std::size_t>(it - s.begin()) - 1;
        if (!s[at].rest) {
            if (at == 0) continue;
            --at;  // the mark falls into an interruption: start from the rest before it
        }
        // Grows outward one interruption and one rest at a time, forward first and then backward,
        // both sharing the two-gap, one-hour budget. E.g. 8h rest, 40 min work, 4h rest: the one
        // gap fits, and resting is 12h because the interruption is left out.
        std::size_t first = at, last = at;
        int gaps = 0;
        Time interrupted = 0;
        auto fits = [&](std::size_t gap) {
            return gaps < kFerryMaxInterruptions && interrupted + (s[gap].end - s[gap].begin) <= kFerryInterruptions;
        };
        while (last + 2 < s.size() && fits(last + 1)) interrupted += s[last + 1].end - s[last + 1].begin, ++gaps, last += 2;
        while (first >= 2 && fits(first - 1)) interrupted += s[first - 1].end - s[first - 1].begin, ++gaps, first -= 2;
        if (first == last) continue;
        Stretch joined{s[first].begin, s[last].end, true};
        for (std::size_t i = first; i <= last; ++i) {
            joined.resting += s[i].resting;
            joined.unknown += s[i].unknown;
            joined.driving += s[i].driving;
            joined.crew = joined.crew || s[i].crew;
        }
        // Below 11 hours of rest the stretches stay apart.
        if (joined.resting < kRegularDailyRest) continue;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(first) + 1, s.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        s[first] = joined;
    }
}

}  // namespace

std::vector<Period> InScopePeriods(const DriverTimeline& t) {
    std::vector<Period> out = t.periods;
    // Negative means no span is open; a second begin while one is open is ignored, as is an end
    // with none open.
    Time outOfScopeSince = -1;
    auto convert = [&out](Time from, Time to) {
        // Only periods that begin inside the span are converted; one that started before it stays
        // driving throughout.
        for (Period& p : out)
            if (p.activity == Activity::Driving && p.begin >= from && p.begin < to) p.activity = Activity::Work;
    };
    for (const Condition& c : t.conditions) {
        if (c.type == kOutOfScopeBegin && outOfScopeSince < 0) outOfScopeSince = c.time;
        if (c.type == kOutOfScopeEnd && outOfScopeSince >= 0) convert(outOfScopeSince, c.time), outOfScopeSince = -1;
    }
    if (outOfScopeSince >= 0) convert(outOfScopeSince, t.End());
    return out;
}

std::vector<Stretch> BuildStretches(const std::vector<Period>& periods, const std::vector<Condition>& conditions,
                                    bool forBreaks) {
    std::vector<Stretch> s;
    for (const Period& p : periods) {
        const bool rest = Resting(p.activity) || (forBreaks && p.crew && p.coDriver && p.activity == Activity::Availability);
        // A gap between periods also starts a new stretch, so two stretches of the same kind can
        // lie side by side.
        if (s.empty() || s.back().rest != rest || s.back().end != p.begin) s.push_back({p.begin, p.begin, rest});
        Stretch& x = s.back();
        x.end = p.end;
        if (rest) x.resting += p.Length();
        if (p.activity == Activity::Unknown) x.unknown += p.Length();
        if (p.activity == Activity::Driving) x.driving += p.Length();
        x.crew = x.crew || p.crew;
    }
    JoinFerryRests(s, conditions);
    return s;
}

Time WeekBegin(Time t) {
    // Floors towards minus infinity, so t = -1 falls in day -1, not day 0.
    const Time day = (t >= 0 ? t / kDay : (t - kDay + 1) / kDay);
    // Day 0 gives (0+3)%7 = 3, so its week begins on day -3; the outer +7 keeps the result in
    // range for negative days.
    const Time sinceMonday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    return (day - sinceMonday) * kDay;
}

}  // namespace corvane::analysis
