#pragma once
// TREP 04: detailed speed.
#include <memory>

#include "vu/VuBlock.h"
#include "vu/VuDetailedSpeedData.h"

namespace VYTachoData {

class DetailedSpeed : public VuBlock {
public:
    // The whole block, header included.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::VuDetailedSpeedData> VuDetailedSpeedData() const { return data_; }

private:
    std::shared_ptr<VYTachoData::VuDetailedSpeedData> data_ = std::make_shared<VYTachoData::VuDetailedSpeedData>();
};

}  // namespace VYTachoData
