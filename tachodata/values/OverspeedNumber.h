#pragma once
// Number of over-speeding events since the last control.
#include "ScalarValue.h"

namespace VYTachoData {

class OverspeedNumber : public ByteScalar {};

}  // namespace VYTachoData
