#pragma once
// Builds a driver's timeline activity after activity, from a Monday 00:00 UTC.
#include <algorithm>
#include <vector>

#include "rules/Checks.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis::test {

constexpr Time kMonday = 1704067200;  // 2024-01-01 00:00 UTC, a Monday
constexpr Time H = kHour, M = kMinute;

class TimelineBuilder {
public:
    explicit TimelineBuilder(Time start = kMonday) : now_(start) {}

    // crew: recorded with more than one driver on board; coDriver: in the co-driver slot.
    TimelineBuilder& Do(Activity a, Time length, bool crew = false, bool coDriver = false) {
        Period p{now_, now_ + length, a, crew, false, {}};
        p.coDriver = coDriver;
        t_.periods.push_back(std::move(p));
        now_ += length;
        return *this;
    }
    TimelineBuilder& Drive(Time length) { return Do(Activity::Driving, length); }
    TimelineBuilder& Work(Time length) { return Do(Activity::Work, length); }
    TimelineBuilder& Rest(Time length) { return Do(Activity::Rest, length); }
    TimelineBuilder& Unknown(Time length) { return Do(Activity::Unknown, length); }
    // A duty with the given driving in stints of at most 4 h 30, each
    // followed by a 45-minute break, then rest until `restUntil` after the duty began.
    TimelineBuilder& Day(Time driving, Time dayLength = 24 * H) {
        const Time begin = now_;
        while (driving > 0) {
            const Time stint = std::min(driving, 4 * H + 30 * M);
            Drive(stint);
            driving -= stint;
            if (driving > 0) Rest(45 * M);
        }
        return Rest(begin + dayLength - now_);
    }
    TimelineBuilder& Mark(int conditionType) {
        t_.conditions.push_back({now_, conditionType});
        return *this;
    }
    Time Now() const { return now_; }

    DriverTimeline Timeline() const {
        DriverTimeline t = t_;
        Normalise(t);
        return t;
    }
    CheckResult Check() const { return CheckDriversHours(Timeline()); }

private:
    DriverTimeline t_;
    Time now_;
};

inline std::vector<Finding> Of(const CheckResult& r, Rule rule) {
    std::vector<Finding> out;
    for (const Finding& f : r.findings)
        if (f.rule == rule) out.push_back(f);
    return out;
}

}  // namespace corvane::analysis::test
