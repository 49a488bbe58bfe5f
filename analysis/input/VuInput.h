#pragma once
// First-generation VU downloads: per day, the activities of each card slot
// belong to the driver whose card was in that slot (card insertion and
// withdrawal records); places, conditions, events and faults go to the
// drivers they name or whose card was in at the time.
#include <string>

#include "timeline/TimelineSet.h"
#include "vu/Vu.h"

namespace corvane::analysis {

void ReadVu(const VYTachoData::Vu& vu, const std::string& source, TimelineSet& set);

}  // namespace corvane::analysis
