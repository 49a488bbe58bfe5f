#pragma once
// TREP 04: detailed speed.
#include <memory>

#include "vu/VuBlock.h"
#include "vu/VuDetailedSpeedData.h"
#include "values/Make.h"

namespace VYTachoData {

class DetailedSpeed : public VuBlock {
public:
    // The whole block, header included.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::VuDetailedSpeedData> VuDetailedSpeedData() const { return data_; }

private:
    std::shared_ptr<VYTachoData::VuDetailedSpeedData> data_ = Make<VYTachoData::VuDetailedSpeedData>();
};

}  // namespace VYTachoData
