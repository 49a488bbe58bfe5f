#pragma once
// Registration plate: code page and 13 characters.
#include "CodePagedText.h"

namespace VYTachoData {

class VehicleRegistrationNumber : public CodePagedText<13> {};

}  // namespace VYTachoData
