#pragma once
// TREP 14h: state changes of the digital inputs D1 and D2.
#include <memory>

#include "manufacturer/VuD1D2StatusRecord.h"
#include "vu/VuBlock.h"
#include "values/Make.h"

namespace VYTachoData {

class D1D2Status : public VuBlock {
public:
    // The whole block, header included.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::VuD1D2StatusData> VuD1D2StatusData() const { return data_; }

private:
    std::shared_ptr<VYTachoData::VuD1D2StatusData> data_ = Make<VYTachoData::VuD1D2StatusData>();
};

}  // namespace VYTachoData
