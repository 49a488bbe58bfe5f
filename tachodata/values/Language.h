#pragma once
// Preferred language of a card holder (ISO 639 code): 2 characters.
#include "FixedText.h"

namespace VYTachoData {

class Language : public FixedText<2> {};

}  // namespace VYTachoData
