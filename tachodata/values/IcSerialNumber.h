#pragma once
// Chip serial number of a card; shown as h and eight hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class IcSerialNumber : public HexScalar<LongScalar, 8> {};

}  // namespace VYTachoData
