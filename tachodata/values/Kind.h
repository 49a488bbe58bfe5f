#pragma once
// Equipment type byte inside an extended serial number; shown as h and two
// hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class Kind : public HexScalar<ByteScalar, 2> {};

}  // namespace VYTachoData
