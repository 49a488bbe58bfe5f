#pragma once
// Card capacity: faults recorded per fault type.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfFaultsPerType : public ByteScalar {};

}  // namespace VYTachoData
