/*
 * Merges what several input files say about each driver into one ordered timeline per driver.
 * Callers fill the record that Driver() returns, keyed by id in drivers_. Compact() may run
 * between files to tidy the periods of drivers whose lists have grown. Finish() runs Normalise on
 * each driver, drops drivers with no periods, clears all state and returns the rest sorted.
 * NormalisePeriods is the core step: it sorts periods by start and lets earlier-starting periods
 * win overlaps. It also fills gaps with Unknown, joins touching alike neighbours and, when asked,
 * records where files disagree.
 */
#include "timeline/TimelineSet.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace corvane::analysis {
namespace {

// Stable sort, then removal of neighbours with equal keys, so among equal keys the item first in
// input order survives.
template <class T, class Key>
void SortUnique(std::vector<T>& items, Key key) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    items.erase(std::unique(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) == key(b); }),
                items.end());
}

// Every field except the times must match for append to join two touching periods into one.
bool SameKind(const Period& a, const Period& b) {
    return a.activity == b.activity && a.crew == b.crew && a.manual == b.manual && a.coDriver == b.coDriver &&
           a.vehicle == b.vehicle;
}

// report: note where files disagree (once, when the timeline is finished).
void NormalisePeriods(DriverTimeline& t, bool report) {
    std::vector<Period>& periods = t.periods;
    if (periods.empty()) return;
    // The span counts every period, including Unknown and empty ones, so the output still covers
    // the full original range.
    Time first = periods.front().begin, last = periods.front().end;
    for (const Period& p : periods) first = std::min(first, p.begin), last = std::max(last, p.end);

    std::vector<Period> known;
    // Unknown and empty or inverted periods are dropped here; the gaps they leave are refilled as
    // Unknown below.
    for (const Period& p : periods)
        if (p.activity != Activity::Unknown && p.end > p.begin) known.push_back(p);
    // Stable, so of two periods with the same begin the one earlier in input wins the overlap.
    std::stable_sort(known.begin(), known.end(), [](const Period& a, const Period& b) { return a.begin < b.begin; });

    std::vector<Period> out;
    // Each known period can bring one Unknown gap before it, plus one trailing gap.
    out.reserve(known.size() * 2 + 1);
    // End of time already settled in out; anything before it belongs to earlier periods.
    Time cursor = first;
    auto append = [&out](Period p) {
        if (!out.empty() && out.back().end == p.begin && SameKind(out.back(), p))
            out.back().end = p.end;
        else
            out.push_back(std::move(p));
    };
    // Comma-separated list of the driver's files, used as the source text of disagreement
    // problems.
    std::string sources;
    for (const std::string& s : t.sources) sources += (sources.empty() ? "" : ", ") + s;
    for (Period& p : known) {
        // A period over time already covered by another activity: the files disagree.
        if (report && p.begin < cursor && !out.empty() && out.back().activity != p.activity && out.back().activity != Activity::Unknown &&
            out.back().end > p.begin) {
            // The clash runs from the later begin to the earlier of p.end and cursor. Example: out
            // ends with Driving 8:00–10:00 and p is Rest 9:00–11:00, giving a clash from 9:00 to
            // 10:00.
            const Time from = std::max(p.begin, out.back().begin), to = std::min(p.end, cursor);
            auto& problems = t.problems;
            // A clash that touches or overlaps the previous one extends it, so a run of overlaps
            // yields one problem.
            if (!problems.empty() && problems.back().kind == ProblemKind::FilesDisagree && problems.back().end >= from)
                problems.back().end = std::max(problems.back().end, to);
            else
                problems.push_back({from, to, ProblemKind::FilesDisagree, sources});
        }
        // Fully covered already: the earlier period keeps that time and p is dropped.
        if (p.end <= cursor) continue;
        if (p.begin > cursor) append(Period{cursor, p.begin, Activity::Unknown, false, false, {}});
        // Trims p to start at cursor, e.g. 9:00–11:00 becomes 10:00–11:00 when cursor is 10:00.
        p.begin = std::max(p.begin, cursor);
        cursor = p.end;
        append(std::move(p));
    }
    // Unknown up to the latest end seen, so the timeline ends where the input did.
    if (cursor < last) append(Period{cursor, last, Activity::Unknown, false, false, {}});
    periods = std::move(out);
}

// Card figures are per day: VU figures of a day the card covers would count twice.
void NormaliseDistances(std::vector<Distance>& distances) {
    // Start of each day, found by rounding at down to a multiple of kDay, that has at least one
    // card figure.
    std::set<Time> cardDays;
    for (const Distance& d : distances)
        if (d.fromCard) cardDays.insert(d.at - d.at % kDay);
    std::erase_if(distances, [&](const Distance& d) { return !d.fromCard && cardDays.count(d.at - d.at % kDay); });
    // Exact duplicates (same time, km and origin) are removed after sorting by time.
    SortUnique(distances, [](const Distance& d) { return std::tuple(d.at, d.km, d.fromCard); });
}

}  // namespace

// operator[] creates the record on first use. Each of id, name and cardNumber is set only while
// empty, so the first non-empty value given sticks.
DriverTimeline& TimelineSet::Driver(const std::string& id, const std::string& name, const std::string& cardNumber) {
    DriverTimeline& t = drivers_[id];
    if (t.id.empty()) t.id = id;
    if (t.name.empty()) t.name = name;
    if (t.cardNumber.empty()) t.cardNumber = cardNumber;
    return t;
}

void TimelineSet::Compact() {
    for (auto& [id, t] : drivers_) {
        // First visit creates the entry as 0, so a driver is first compacted once past
        // kCompactFrom periods.
        std::size_t& size = compacted_[id];
        // Runs only when the list exceeds twice its last compacted size plus kCompactFrom.
        // Example: compacted to 1000, it is compacted again only above 6096.
        if (t.periods.size() <= 2 * size + kCompactFrom) continue;
        // No reporting here; disagreements are recorded once, when Finish normalises.
        NormalisePeriods(t, false);
        size = t.periods.size();
    }
}

std::vector<DriverTimeline> TimelineSet::Finish() {
    std::vector<DriverTimeline> out;
    for (auto& [id, t] : drivers_) {
        // Drivers left without periods after normalising are left out of the result.
        Normalise(t);
        if (!t.periods.empty()) out.push_back(std::move(t));
    }
    drivers_.clear();
    compacted_.clear();
    // Drivers first, then the card slots of vehicle units.
    std::stable_sort(out.begin(), out.end(), [](const DriverTimeline& a, const DriverTimeline& b) {
        return std::tie(a.cardSlot, a.name, a.id) < std::tie(b.cardSlot, b.name, b.id);
    });
    return out;
}

// sources is sorted before NormalisePeriods because it builds problem text from them. Problems are
// sorted last so the ones NormalisePeriods added are included.
void Normalise(DriverTimeline& t) {
    SortUnique(t.sources, [](const std::string& s) { return s; });
    NormalisePeriods(t, true);
    SortUnique(t.places, [](const Place& p) { return std::tuple(p.time, p.begin, p.country, p.region); });
    SortUnique(t.conditions, [](const Condition& c) { return std::tuple(c.time, c.type); });
    SortUnique(t.incidents, [](const Incident& i) { return std::tuple(i.begin, i.fault, i.type, i.end); });
    SortUnique(t.vehicles, [](const VehicleUse& v) { return std::tuple(v.begin, v.registration); });
    NormaliseDistances(t.distances);
    SortUnique(t.problems, [](const DataProblem& p) { return std::tuple(p.begin, p.kind, p.end, p.source); });
}

}  // namespace corvane::analysis
