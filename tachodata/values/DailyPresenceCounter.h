#pragma once
// Counter of the days a driver card was inserted, one per day record.
#include "BcdCounter.h"

namespace VYTachoData {

class DailyPresenceCounter : public BcdCounter {};

}  // namespace VYTachoData
