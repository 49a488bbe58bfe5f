#pragma once
// Software version of a vehicle unit: 4 characters.
#include "FixedText.h"

namespace VYTachoData {

class VuSoftwareVersion : public FixedText<4> {};

}  // namespace VYTachoData
