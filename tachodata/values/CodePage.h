#pragma once
// Code page byte of a text field; decoded, never applied to the characters.
#include "ScalarValue.h"

namespace VYTachoData {

class CodePage : public ByteScalar {};

}  // namespace VYTachoData
