#pragma once
// Card capacity: place records.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfCardPlaceRecords : public ByteScalar {};

}  // namespace VYTachoData
