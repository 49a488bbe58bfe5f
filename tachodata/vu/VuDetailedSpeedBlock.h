#pragma once
// One minute of speeds, one value a second.
#include "vu/SpeedBlock.h"

namespace VYTachoData {

class VuDetailedSpeedBlock : public SpeedBlock<0, 60> {
public:
    std::shared_ptr<TimeReal> SpeedBlockBeginDate() const { return date_; }
    // A copy of the 60 speeds, index 0..59.
    std::array<std::uint8_t, 60> SpeedsPerSecond() const { return speeds_; }
};

}  // namespace VYTachoData
