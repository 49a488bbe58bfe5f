#pragma once
// Structure version of a card application; shown as h and four hexadecimal digits.
#include "ScalarValue.h"

namespace VYTachoData {

class CardStructureVersion : public HexScalar<WordScalar, 4> {};

}  // namespace VYTachoData
