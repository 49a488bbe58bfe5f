#include "rules/WeeklyRests.h"

#include <algorithm>
#include <array>
#include <limits>

#include "rules/Seriousness.h"

namespace corvane::analysis {
namespace {

constexpr Time h = kHour;
constexpr Time kWeek = 7 * kDay;
constexpr Time kReducedWeeklyRest = 24 * h, kRegularWeeklyRest = 45 * h;  // Art. 4(h)
constexpr Time kWeeklyRestDue = 6 * 24 * h;                              // Art. 8(6)
constexpr Time kMissedRestCycle = kWeeklyRestDue + kReducedWeeklyRest;   // the next would have been due then
constexpr Time kCompensationBase = 9 * h;                                // Art. 8(7)
constexpr int kCompensationWeeks = 3;                                     // Art. 8(6b)
constexpr int kDerogationWeeks = 4, kDerogationRests = 4, kDerogationRegular = 2;  // Art. 8(6) third subparagraph

class WeeklyWalk {
public:
    WeeklyWalk(const std::vector<Stretch>& s, std::vector<WeekTotal>& weeks, std::vector<Finding>& findings)
        : s_(s), weeks_(weeks), findings_(findings), dataBegin_(s.front().begin), dataEnd_(s.back().end) {}

    void Run() {
        CollectRests();
        Late();
        if (weeks_.empty()) return;
        AssignWeeks();
        Pairs();
        Compensation();
    }

private:
    struct Candidate {
        std::size_t stretch;
        WeeklyRest rest;
        int firstWeek, lastWeek;
    };

    void Add(Rule rule, Time begin, Time end, Time measured, Time limit) {
        findings_.push_back({rule, begin, end, measured, limit, Classify(rule, measured, limit), false});
    }

    int WeekIndex(Time t) const {
        return static_cast<int>(std::clamp<Time>((WeekBegin(t) - weeks_.front().begin) / kWeek, 0,
                                                 static_cast<Time>(weeks_.size()) - 1));
    }

    // Rests of 24 hours or more; a rest at either edge of the data may be
    // longer than seen, so it counts as a regular one.
    void CollectRests() {
        for (std::size_t i = 0; i < s_.size(); ++i) {
            const Stretch& x = s_[i];
            if (!x.rest) continue;
            const bool edge = i == 0 || i + 1 == s_.size();
            if (!edge && x.resting < kReducedWeeklyRest) continue;
            rests_.push_back({i, {x.begin, x.end, edge || x.resting >= kRegularWeeklyRest, !edge, 0}, 0, 0});
        }
    }

    // One finding per weekly rest missed: the first due six 24-hour periods
    // after `from`, each further one a reduced rest's length plus six 24-hour periods on.
    void Missed(Time from, Time until) {
        for (Time window = from; window + kWeeklyRestDue < until; window += kMissedRestCycle) {
            const Time measured = std::min(until, window + kMissedRestCycle) - window;
            Add(Rule::WeeklyRestLate, window, window + measured, measured, kWeeklyRestDue);
        }
    }

    void Late() {
        // Whatever came before the data is taken as a rest.
        Time previousEnd = dataBegin_;
        for (const Candidate& c : rests_) {
            if (c.rest.begin == dataBegin_) {
                previousEnd = c.rest.end;
                continue;
            }
            Missed(previousEnd, c.rest.begin);
            previousEnd = c.rest.end;
        }
        if (previousEnd < dataEnd_) Missed(previousEnd, dataEnd_);
    }

    // What a pair of weeks holds of weekly rests under one choice of weeks
    // for the rests that fall in two.
    struct Count {
        int rests = 0, regular = 0;
    };
    Count Content(int week, const std::vector<int>& choice) const {
        Count c;
        for (std::size_t r = 0; r < rests_.size(); ++r)
            if (CountedIn(r, week, choice)) ++c.rests, c.regular += rests_[r].rest.regular;
        return c;
    }
    // choice[b]: 0 counts the rest across boundary b (between weeks b and b+1) in week b, 1 in week b+1.
    bool CountedIn(std::size_t r, int week, const std::vector<int>& choice) const {
        const Candidate& c = rests_[r];
        if (c.lastWeek - c.firstWeek != 1) return week >= c.firstWeek && week <= c.lastWeek;
        return week == c.firstWeek + choice[static_cast<std::size_t>(c.firstWeek)];
    }
    bool Covered(int week) const {
        const Time begin = weeks_[static_cast<std::size_t>(week)].begin;
        return begin >= dataBegin_ && begin + kWeek <= dataEnd_;
    }
    static bool Enough(Count a, Count b) {
        return a.regular + b.regular >= 2 || (a.regular + b.regular >= 1 && a.rests + b.rests >= 2);
    }
    bool Short(int week, const std::vector<int>& choice) const {
        return Covered(week - 1) && Covered(week) && !Enough(Content(week - 1, choice), Content(week, choice));
    }

    // Art. 8(9): the weeks for rests that fall in two, chosen by a walk over
    // the week boundaries that keeps, per pair of choices, the fewest short pairs.
    void AssignWeeks() {
        const int n = static_cast<int>(weeks_.size());
        for (Candidate& c : rests_) c.firstWeek = WeekIndex(c.rest.begin), c.lastWeek = WeekIndex(c.rest.end - 1);
        std::vector<bool> open(static_cast<std::size_t>(n), false);  // a rest falls across boundary b
        for (const Candidate& c : rests_)
            if (c.lastWeek - c.firstWeek == 1) open[static_cast<std::size_t>(c.firstWeek)] = true;
        choice_.assign(static_cast<std::size_t>(n), 0);
        // cost[a][b]: fewest short pairs up to week w with choices a at w-1 and b at w.
        constexpr int kInf = std::numeric_limits<int>::max() / 2;
        using Table = std::array<std::array<int, 2>, 2>;
        std::vector<Table> cost(static_cast<std::size_t>(n));
        std::vector<std::array<std::array<int, 2>, 2>> from(static_cast<std::size_t>(n));
        for (auto& row : cost[0]) row = {kInf, kInf};
        cost[0][0][0] = 0, cost[0][0][1] = open[0] ? 0 : kInf;
        std::vector<int> trial(static_cast<std::size_t>(n), 0);
        for (int w = 1; w < n; ++w) {
            for (auto& row : cost[static_cast<std::size_t>(w)]) row = {kInf, kInf};
            for (int p = 0; p < 2; ++p)
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) {
                        const int before = cost[static_cast<std::size_t>(w - 1)][p][a];
                        if (before >= kInf || (b && !open[static_cast<std::size_t>(w)])) continue;
                        if (w >= 2) trial[static_cast<std::size_t>(w - 2)] = p;
                        trial[static_cast<std::size_t>(w - 1)] = a, trial[static_cast<std::size_t>(w)] = b;
                        const int total = before + (Short(w, trial) ? 1 : 0);
                        if (total < cost[static_cast<std::size_t>(w)][a][b]) cost[static_cast<std::size_t>(w)][a][b] = total, from[static_cast<std::size_t>(w)][a][b] = p;
                    }
        }
        int a = 0, b = 0, best = kInf;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                if (cost[static_cast<std::size_t>(n - 1)][x][y] < best) best = cost[static_cast<std::size_t>(n - 1)][x][y], a = x, b = y;
        for (int w = n - 1; w >= 1; --w) {
            choice_[static_cast<std::size_t>(w)] = b, choice_[static_cast<std::size_t>(w - 1)] = a;
            const int p = from[static_cast<std::size_t>(w)][a][b];
            b = a, a = p;
        }
        if (n == 1) choice_[0] = 0;
        for (std::size_t r = 0; r < rests_.size(); ++r)
            for (int w = rests_[r].firstWeek; w <= rests_[r].lastWeek; ++w)
                if (CountedIn(r, w, choice_)) {
                    rests_[r].rest.counted = weeks_[static_cast<std::size_t>(w)].begin;
                    weeks_[static_cast<std::size_t>(w)].rests.push_back(rests_[r].rest);
                }
    }

    // The longest rest within [begin, end) other than the counted regular ones.
    Time LongestRest(Time begin, Time end, bool skipRegular) const {
        Time best = 0;
        for (const Stretch& x : s_)
            if (x.rest && x.end > begin && x.begin < end && !(skipRegular && x.resting >= kRegularWeeklyRest))
                best = std::max(best, std::min(x.resting, std::min(x.end, end) - std::max(x.begin, begin)));
        return best;
    }

    // Two reduced weekly rests in a row, where the four weeks around them
    // hold four weekly rests, two of them regular: the derogation may apply.
    bool DerogationPossible(int week) const {
        const Time from = weeks_[static_cast<std::size_t>(week - 1)].begin, to = from + 2 * kWeek;
        for (std::size_t r = 0; r + 1 < rests_.size(); ++r) {
            const WeeklyRest &x = rests_[r].rest, &y = rests_[r + 1].rest;
            if (x.regular || y.regular || !x.complete || !y.complete || y.end <= from || x.begin >= to) continue;
            for (int first = week - kDerogationWeeks + 1; first <= week - 1; ++first) {
                if (first < 0 || first + kDerogationWeeks > static_cast<int>(weeks_.size())) continue;
                int rests = 0, regular = 0;
                for (int w = first; w < first + kDerogationWeeks; ++w)
                    for (const WeeklyRest& c : weeks_[static_cast<std::size_t>(w)].rests) ++rests, regular += c.regular;
                if (rests >= kDerogationRests && regular >= kDerogationRegular) return true;
            }
        }
        return false;
    }

    void Pairs() {
        for (int w = 1; w < static_cast<int>(weeks_.size()); ++w) {
            if (!Short(w, choice_)) continue;
            const Count both{Content(w - 1, choice_).rests + Content(w, choice_).rests,
                             Content(w - 1, choice_).regular + Content(w, choice_).regular};
            const Time begin = weeks_[static_cast<std::size_t>(w - 1)].begin, end = begin + 2 * kWeek;
            // No regular rest: the best is measured against 45 hours; one
            // regular rest alone: the best other rest against 24 hours.
            const bool noRegular = both.regular == 0;
            Add(Rule::WeeklyRestsInTwoWeeks, begin, end, LongestRest(begin, end, !noRegular),
                noRegular ? kRegularWeeklyRest : kReducedWeeklyRest);
            findings_.back().dependsOnOutsideData = noRegular && both.rests >= 2 && DerogationPossible(w);
        }
    }

    // What a rest stretch pays towards compensation before `deadline`:
    // beyond a regular weekly rest, or beyond a daily rest of 9 hours.
    Time Pays(const Stretch& x, Time deadline) const {
        const Time length = std::min(x.resting, std::min(x.end, deadline) - x.begin);
        if (length >= kRegularWeeklyRest) return length - kRegularWeeklyRest;
        if (x.resting >= kReducedWeeklyRest) return 0;  // itself a reduced weekly rest
        return std::max<Time>(0, length - kCompensationBase);
    }

    void Compensation() {
        std::vector<Time> used(s_.size(), 0);
        for (const Candidate& c : rests_) {
            if (c.rest.regular || !c.rest.complete) continue;
            const Time owed = kRegularWeeklyRest - (s_[c.stretch].resting);
            const int week = WeekIndex(c.rest.counted);
            const Time deadline = c.rest.counted + (kCompensationWeeks + 1) * kWeek;
            WeekTotal& total = weeks_[static_cast<std::size_t>(week)];
            total.compensationOwed += owed;
            total.compensationDeadline = deadline;
            Time best = 0;
            for (std::size_t i = c.stretch + 1; i < s_.size() && s_[i].begin < deadline; ++i) {
                if (!s_[i].rest) continue;
                const Time pays = Pays(s_[i], deadline) - used[i];
                if (pays >= owed) {
                    used[i] += owed;
                    total.compensatedAt = s_[i].begin;
                    best = owed;
                    break;
                }
                best = std::max(best, pays);
            }
            if (best < owed && deadline <= dataEnd_) Add(Rule::WeeklyRestCompensation, c.rest.begin, deadline, best, owed);
        }
    }

    const std::vector<Stretch>& s_;
    std::vector<WeekTotal>& weeks_;
    std::vector<Finding>& findings_;
    const Time dataBegin_, dataEnd_;
    std::vector<Candidate> rests_;
    std::vector<int> choice_;
};

}  // namespace

void CheckWeeklyRests(const std::vector<Stretch>& stretches, std::vector<WeekTotal>& weeks, std::vector<Finding>& findings) {
    if (stretches.empty()) return;
    WeeklyWalk(stretches, weeks, findings).Run();
}

}  // namespace corvane::analysis
