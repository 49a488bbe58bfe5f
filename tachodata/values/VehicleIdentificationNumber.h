#pragma once
// Vehicle identification number (VIN): 17 characters.
#include "FixedText.h"

namespace VYTachoData {

class VehicleIdentificationNumber : public FixedText<17> {};

}  // namespace VYTachoData
