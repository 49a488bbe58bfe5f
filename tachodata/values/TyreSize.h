#pragma once
// Tyre dimensions: 15 characters.
#include "FixedText.h"

namespace VYTachoData {

class TyreSize : public FixedText<15> {};

}  // namespace VYTachoData
