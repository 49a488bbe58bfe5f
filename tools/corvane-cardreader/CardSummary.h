#pragma once
// The one line a watching card reader prints for a filed card: holder, card
// number, days of activity, signature state.
#include <string>

#include "values/Bytes.h"

namespace cardreader {

// "MÜLLER Jürgen, card DF00000012345600, 28 days, signatures valid (test keys)"
std::string CardSummary(VYTachoData::ByteView cardFile);

}  // namespace cardreader
