#pragma once
// TREP 11h: vehicle speed histogram per driver card session.
#include "manufacturer/HistogramBlock.h"
#include "manufacturer/HistogramData.h"
#include "manufacturer/RangeLimits.h"

namespace VYTachoData {

class VehicleSpeedHistogram : public HistogramBlock<VuRangeVehicleSpeedData, VuVehicleSpeedHistogramData> {
public:
    std::shared_ptr<VYTachoData::VuRangeVehicleSpeedData> VuRangeVehicleSpeedData() const { return range_; }
    std::shared_ptr<VYTachoData::VuVehicleSpeedHistogramData> VuVehicleSpeedHistogramData() const { return data_; }
};

}  // namespace VYTachoData
