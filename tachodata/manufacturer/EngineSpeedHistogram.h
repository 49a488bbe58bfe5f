#pragma once
// TREP 13h: engine speed histogram per driver card session.
#include "manufacturer/HistogramBlock.h"
#include "manufacturer/HistogramData.h"
#include "manufacturer/RangeLimits.h"

namespace VYTachoData {

class EngineSpeedHistogram : public HistogramBlock<VuRangeEngineSpeedData, VuEngineSpeedHistogramData> {
public:
    std::shared_ptr<VYTachoData::VuRangeEngineSpeedData> VuRangeEngineSpeedData() const { return range_; }
    std::shared_ptr<VYTachoData::VuEngineSpeedHistogramData> VuEngineSpeedHistogramData() const { return data_; }
};

}  // namespace VYTachoData
