#pragma once
// Part number of a vehicle unit: 16 characters.
#include "FixedText.h"

namespace VYTachoData {

class VuPartNumber : public FixedText<16> {};

}  // namespace VYTachoData
