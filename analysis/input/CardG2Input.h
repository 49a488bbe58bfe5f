#pragma once
// The second-generation application of a driver or workshop card: the days
// second-generation VUs wrote, with more vehicles, places and specific
// conditions than the first-generation application keeps.
#include <string>

#include "card2/TachographG2.h"
#include "input/CardInput.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// Adds the application's places, conditions, events and faults to its
// holder's timeline, merges its days into `days` (see MergeApplications) and
// adds its vehicles to `uses`. Null when it holds no driver or workshop
// identification (nothing added).
DriverTimeline* ReadCardG2(const VYTachoData::Gen2::TachographG2& app, const std::string& source, TimelineSet& set,
                           std::vector<CardDay>& days, std::vector<VehicleUse>& uses);

}  // namespace corvane::analysis
