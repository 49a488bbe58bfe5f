#pragma once
// Characteristic coefficient w of the vehicle, impulses per km.
#include "ScalarValue.h"

namespace VYTachoData {

class WVehicleCharacteristicConstant : public WordScalar {};

}  // namespace VYTachoData
