#pragma once
// Personaliser of a card; shown as h and two hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class CardPersonaliserID : public HexScalar<ByteScalar, 2> {};

}  // namespace VYTachoData
