#pragma once
// Control card capacity: activity records.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfControlActivityRecords : public WordScalar {};

}  // namespace VYTachoData
