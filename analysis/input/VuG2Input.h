#pragma once
// Second-generation VU downloads (both versions): the same per-day reading as
// the first generation's, from the record arrays of the activity blocks.
#include <string>

#include "timeline/TimelineSet.h"
#include "vu2/VuDownload.h"

namespace corvane::analysis {

void ReadVuG2(const VYTachoData::Gen2::VuDownload& vu, const std::string& source, TimelineSet& set);

}  // namespace corvane::analysis
