#pragma once
// Workshop card capacity: calibration records.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfCalibrationRecords : public ByteScalar {};

}  // namespace VYTachoData
