#pragma once
// Walks a tree with both writers, as `tachodump` and `tachodump --json` do,
// and serialises the JSON document (which refuses text that is no UTF-8).
// The fuzz targets use it to walk every decoded tree as the tool would.
#include <functional>

#include "DumpSummary.h"
#include "DumpValues.h"

namespace tachodump {

void WalkBoth(const std::function<void(DumpContext&)>& walk, const Summary& summary);

}  // namespace tachodump
