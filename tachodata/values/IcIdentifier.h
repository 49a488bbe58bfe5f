#pragma once
// Chip manufacturer and type of a card; shown as h and four hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class IcIdentifier : public HexScalar<WordScalar, 4> {};

}  // namespace VYTachoData
