#pragma once
// Effective tyre circumference l, in 1/8 mm.
#include "ScalarValue.h"

namespace VYTachoData {

class LTyreCircumference : public WordScalar {};

}  // namespace VYTachoData
