#pragma once
// What a driver did on each local day: time per activity, distance,
// vehicles, where the day's work began and ended.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Timeline.h"
#include "summary/LocalZone.h"

namespace corvane::analysis {

struct DaySummary {
    Time date = 0;               // local 00:00 on the local scale
    Time utcBegin = 0, utcEnd = 0;  // the day in UTC (23 or 25 hours at clock changes)
    std::array<Time, kActivityCount> time{};  // seconds per Activity
    std::int32_t distance = 0;   // km
    bool crew = false;
    std::vector<std::string> vehicles;  // in order of first use
    std::optional<Place> startPlace, endPlace;

    Time Of(Activity a) const { return time[static_cast<std::size_t>(a)]; }
};

// Every local day from the first to the last the timeline touches, limited
// to the local dates from..to (inclusive) where given.
std::vector<DaySummary> SummariseDays(const DriverTimeline& t, const LocalZone& zone, std::optional<Time> from = {},
                                      std::optional<Time> to = {});

}  // namespace corvane::analysis
