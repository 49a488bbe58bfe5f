#pragma once
// Card capacity: vehicles-used records.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfCardVehicleRecords : public WordScalar {};

}  // namespace VYTachoData
