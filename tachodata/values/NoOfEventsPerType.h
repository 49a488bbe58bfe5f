#pragma once
// Card capacity: events recorded per event type.
#include "ScalarValue.h"

namespace VYTachoData {

class NoOfEventsPerType : public ByteScalar {};

}  // namespace VYTachoData
