#include "rules/DutyChecks.h"

#include <algorithm>
#include <map>

#include "rules/Seriousness.h"

namespace corvane::analysis {
namespace {

constexpr Time h = kHour, m = kMinute;
constexpr Time kDailyDriving = 9 * h, kExtendedDailyDriving = 10 * h;  // Art. 6(1)
constexpr int kExtensionsPerWeek = 2;
constexpr Time kDrivingBeforeBreak = 4 * h + 30 * m, kBreak = 45 * m;  // Art. 7
constexpr Time kBreakFirstPart = 15 * m, kBreakSecondPart = 30 * m;
constexpr Time kRegularDailyRest = 11 * h, kReducedDailyRest = 9 * h;  // Art. 8(1), 4(g)
constexpr Time kSplitFirstPart = 3 * h;
constexpr int kReducedDailyRests = 3;                                    // Art. 8(4)
constexpr Time kDailyRestWindow = 24 * h, kCrewDailyRestWindow = 30 * h;  // Art. 8(2), 8(5)
constexpr Time kReducedWeeklyRest = 24 * h;                               // Art. 4(h)

class DutyWalk {
public:
    DutyWalk(const std::vector<Stretch>& s, const std::vector<Stretch>& breaks, CheckResult& r)
        : s_(s), breaks_(breaks), r_(r) {}

    void Run() {
        const std::size_t n = s_.size();
        // Whatever came before the data is taken as a rest.
        std::size_t a = s_.front().rest ? 1 : 0;
        while (a < n) {
            const std::size_t b = NextDailyRest(a);
            Duty(a, b);
            if (b < n && s_[b].resting >= kReducedWeeklyRest) reduced_ = 0;
            a = b + 1;
        }
        for (WeekTotal& w : r_.weeks)
            if (const auto it = extensions_.find(w.begin); it != extensions_.end()) w.extendedDays = it->second;
        for (const Stretch& x : s_)
            if (x.rest && x.unknown > 0 && x.resting >= kBreakFirstPart) r_.undecided.push_back({x.begin, x.end, x.unknown});
    }

private:
    // The first rest at or after i long enough to be a daily rest; size() if none.
    std::size_t NextDailyRest(std::size_t i) const {
        while (i < s_.size() && !(s_[i].rest && s_[i].resting >= kReducedDailyRest)) ++i;
        return i;
    }

    void Add(Rule rule, Time begin, Time end, Time measured, Time limit, bool crew = false) {
        r_.findings.push_back({rule, begin, end, measured, limit, Classify(rule, measured, limit), crew});
    }

    // Stretches a..b-1 from the end of one daily rest to the start of the next.
    void Duty(std::size_t a, std::size_t b) {
        const Time t0 = s_[a].begin, dutyEnd = s_[b - 1].end;
        bool crew = false;
        Time driving = 0;
        for (std::size_t i = a; i < b; ++i) crew = crew || s_[i].crew, driving += s_[i].driving;
        DailyDriving(t0, dutyEnd, driving);
        Breaks(t0, dutyEnd);
        DailyRest(a, t0, crew);
    }

    void DailyDriving(Time t0, Time end, Time driving) {
        int& used = extensions_[WeekBegin(t0)];
        if (driving <= kDailyDriving) return;
        const bool extensionLeft = used < kExtensionsPerWeek;
        if (extensionLeft) ++used;
        if (driving > kExtendedDailyDriving || !extensionLeft)
            Add(Rule::DailyDriving, t0, end, driving, extensionLeft ? kExtendedDailyDriving : kDailyDriving);
    }

    // A break of 45 minutes, or of 15 then 30 minutes, after at most 4 h 30
    // of driving; the daily rest ending the duty counts as one.
    void Breaks(Time t0, Time dutyEnd) {
        Time since = 0, runBegin = -1;
        bool firstPart = false;
        auto close = [&](Time at) {
            if (since > kDrivingBeforeBreak) Add(Rule::Break, runBegin, at, since, kDrivingBeforeBreak);
            since = 0, runBegin = -1, firstPart = false;
        };
        auto x0 = std::partition_point(breaks_.begin(), breaks_.end(), [&](const Stretch& x) { return x.end <= t0; });
        for (auto it = x0; it != breaks_.end() && it->begin < dutyEnd; ++it) {
            const Stretch& x = *it;
            if (!x.rest) {
                if (x.driving > 0 && runBegin < 0) runBegin = x.begin;
                since += x.driving;
            } else if (x.resting >= kBreak || (firstPart && x.resting >= kBreakSecondPart)) {
                close(x.begin);
            } else if (x.resting >= kBreakFirstPart) {
                firstPart = true;
            }
        }
        close(dutyEnd);
    }

    // Within 24 hours (30 when crewed) of the end of the last rest, the best
    // rest taken inside that window must reach the daily rest.
    void DailyRest(std::size_t a, Time t0, bool crew) {
        const Time windowEnd = t0 + (crew ? kCrewDailyRestWindow : kDailyRestWindow);
        if (windowEnd > s_.back().end) return;  // the data ends before the window does
        Time best = 0;
        bool split = false, firstPartSeen = false;
        std::size_t bestAt = a;
        for (std::size_t i = a; i < s_.size() && s_[i].begin < windowEnd; ++i) {
            if (!s_[i].rest) continue;
            const Time portion = std::max<Time>(0, s_[i].resting - std::max<Time>(0, s_[i].end - windowEnd));
            if (portion > best) best = portion, bestAt = i, split = firstPartSeen;
            if (s_[i].resting >= kSplitFirstPart) firstPartSeen = true;
        }
        if (crew) {
            if (best < kReducedDailyRest) Add(Rule::DailyRest, t0, windowEnd, best, kReducedDailyRest, true);
            return;
        }
        if (best >= kRegularDailyRest || (split && best >= kReducedDailyRest)) return;
        if (best >= kReducedDailyRest) {
            if (++reduced_ > kReducedDailyRests) {
                Add(Rule::ReducedDailyRests, s_[bestAt].begin, s_[bestAt].end, reduced_, kReducedDailyRests);
                // No reduction was left: classed as a regular daily rest cut short.
                r_.findings.back().seriousness = Classify(Rule::DailyRest, best, kRegularDailyRest);
            }
            return;
        }
        const bool reductionLeft = split || reduced_ < kReducedDailyRests;
        Add(Rule::DailyRest, t0, windowEnd, best, reductionLeft ? kReducedDailyRest : kRegularDailyRest);
    }

    const std::vector<Stretch>& s_;
    const std::vector<Stretch>& breaks_;
    CheckResult& r_;
    std::map<Time, int> extensions_;  // per week
    int reduced_ = 0;                 // reduced daily rests since the last weekly rest
};

}  // namespace

void CheckDuties(const std::vector<Stretch>& stretches, const std::vector<Stretch>& breaks, CheckResult& result) {
    if (stretches.empty()) return;
    DutyWalk(stretches, breaks, result).Run();
}

}  // namespace corvane::analysis
