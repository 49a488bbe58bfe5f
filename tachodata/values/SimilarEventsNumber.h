#pragma once
// Number of similar events on one day.
#include "ScalarValue.h"

namespace VYTachoData {

class SimilarEventsNumber : public ByteScalar {};

}  // namespace VYTachoData
