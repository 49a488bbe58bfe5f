#pragma once
// The second-generation application of a driver or workshop card: the same
// activity days as the first-generation one, with more vehicles, places and
// specific conditions.
#include <string>

#include "card2/TachographG2.h"
#include "timeline/TimelineSet.h"

namespace corvane::analysis {

// Adds the application's data to its holder's timeline; false when it holds
// no driver or workshop identification (nothing added).
bool ReadCardG2(const VYTachoData::Gen2::TachographG2& app, const std::string& source, TimelineSet& set);

}  // namespace corvane::analysis
