#pragma once
// Speed in km/h.
#include "ScalarValue.h"

namespace VYTachoData {

class Speed : public ByteScalar {};

}  // namespace VYTachoData
