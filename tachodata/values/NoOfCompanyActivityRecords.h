#pragma once
// Company card capacity: activity records.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfCompanyActivityRecords : public WordScalar {};

}  // namespace VYTachoData
