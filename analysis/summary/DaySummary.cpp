/*
 * Builds one summary per local calendar day from a timeline whose periods, distances and places
 * are sorted by time. Each day is mapped to its UTC bounds. Periods, distance records and places
 * inside those bounds are then gathered by a binary search followed by a forward scan.
 */
#include "summary/DaySummary.h"

#include <algorithm>

namespace corvane::analysis {

std::vector<DaySummary> SummariseDays(const DriverTimeline& t, const LocalZone& zone, std::optional<Time> from,
                                      std::optional<Time> to) {
    std::vector<DaySummary> days;
    if (t.periods.empty()) return days;
    Time date = zone.ToLocal(t.Begin());
    // Floor is the time since local midnight, so date becomes the local midnight of the first day.
    date -= LocalZone::Floor(date);
    const Time lastDate = zone.ToLocal(t.End() - 1);
    if (from) date = std::max(date, *from);
    for (; date <= lastDate && (!to || date <= *to); date += kDay) {
        DaySummary d;
        d.date = date;
        d.utcBegin = zone.ToUtc(date);
        d.utcEnd = zone.ToUtc(date + kDay);
        // Binary search for the first period ending after the day starts; the periods must be
        // sorted.
        const auto first = std::partition_point(t.periods.begin(), t.periods.end(),
                                                [&](const Period& p) { return p.end <= d.utcBegin; });
        for (auto p = first; p != t.periods.end() && p->begin < d.utcEnd; ++p) {
            const Time overlap = std::min(p->end, d.utcEnd) - std::max(p->begin, d.utcBegin);
            if (overlap <= 0) continue;
            d.time[static_cast<std::size_t>(p->activity)] += overlap;
            d.crew = d.crew || p->crew;
            if (!p->vehicle.empty() && std::find(d.vehicles.begin(), d.vehicles.end(), p->vehicle) == d.vehicles.end())
                d.vehicles.push_back(p->vehicle);
        }
        // Time before the first or after the last record is not known either.
        Time covered = 0;
        for (Time x : d.time) covered += x;
        // Seconds that no period covers go to Unknown, so the day's times sum to its UTC length,
        // e.g. 82,800 seconds on a 23-hour day.
        d.time[static_cast<std::size_t>(Activity::Unknown)] += d.utcEnd - d.utcBegin - covered;
        // Both lists are sorted by time (Normalise).
        for (auto x = std::partition_point(t.distances.begin(), t.distances.end(),
                                           [&](const Distance& x) { return x.at < d.utcBegin; });
             x != t.distances.end() && x->at < d.utcEnd; ++x)
            d.distance += x->km;
        for (auto p = std::partition_point(t.places.begin(), t.places.end(), [&](const Place& p) { return p.time < d.utcBegin; });
             p != t.places.end() && p->time < d.utcEnd; ++p) {
            // The start place is the day's first beginning place; the end place is overwritten
            // each time, leaving the last of the other places.
            if (p->begin && !d.startPlace) d.startPlace = *p;
            if (!p->begin) d.endPlace = *p;
        }
        days.push_back(std::move(d));
    }
    return days;
}

}  // namespace corvane::analysis
