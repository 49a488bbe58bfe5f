#pragma once
// Chip manufacturing references of a card; shown as h and eight hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class IcManufacturingReferences : public HexScalar<LongScalar, 8> {};

}  // namespace VYTachoData
