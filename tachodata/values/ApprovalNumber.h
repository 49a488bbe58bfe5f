#pragma once
// Type approval number of equipment: 8 characters.
#include "FixedText.h"

namespace VYTachoData {

class ApprovalNumber : public FixedText<8> {};

}  // namespace VYTachoData
