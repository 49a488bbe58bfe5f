#pragma once
// Distance in km.
#include "ScalarValue.h"

namespace VYTachoData {

class Distance : public WordScalar {};

}  // namespace VYTachoData
