#pragma once
// Card capacity: bytes of the driver activity buffer.
#include "ScalarValue.h"

namespace VYTachoData {

class CardActivityLengthRange : public WordScalar {};

}  // namespace VYTachoData
