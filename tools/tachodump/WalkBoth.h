#pragma once
// Walks a tree with both writers, as `tachodump` and `tachodump --json` do,
// into memory.
// The fuzz targets use it to walk every decoded tree as the tool would.
#include <functional>

#include "DumpSummary.h"
#include "DumpValues.h"

namespace tachodump {

void WalkBoth(const std::function<void(DumpContext&)>& walk, const Summary& summary);

}  // namespace tachodump
