#pragma once
#include "rules/Finding.h"

namespace corvane::analysis {

// The class of a finding by its measured value. Bands exist for driving
// times and breaks; other rules stay Unclassified.
Seriousness Classify(Rule rule, Time measured, Time limit);

}  // namespace corvane::analysis
