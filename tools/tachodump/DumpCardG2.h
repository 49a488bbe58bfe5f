#pragma once
// The second-generation application of a card file: every EF's records and
// signature, and one validation line per signed EF.
#include <vector>

#include "DumpValues.h"
#include "DumpVu.h"
#include "card2/TachographG2.h"

namespace tachodump {

void DumpCardG2(DumpContext& c, const VYTachoData::Gen2::TachographG2& application);
std::vector<BlockValidation> CardG2Validations(const VYTachoData::Gen2::TachographG2& application);

}  // namespace tachodump
