/*
 * Holds one-minute speed blocks; NoOfSpeedBlocks reports the inherited Count().
 */
#pragma once
#include "vu/SpeedBlockData.h"
#include "vu/VuDetailedSpeedBlock.h"

namespace VYTachoData {

class VuDetailedSpeedData : public SpeedBlockData<VuDetailedSpeedBlock> {
public:
    std::int32_t NoOfSpeedBlocks() const { return Count(); }
};

}  // namespace VYTachoData
