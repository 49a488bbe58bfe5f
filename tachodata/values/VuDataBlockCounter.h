#pragma once
// Counter of the insertion and withdrawal cycles of a card in vehicle units.
#include "BcdCounter.h"

namespace VYTachoData {

class VuDataBlockCounter : public BcdCounter {};

}  // namespace VYTachoData
