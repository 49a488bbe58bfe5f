/*
 * Holds a decoded TREP 05 block. setValue fills the three shared objects made by the member
 * initializers; a failing field leaves its object empty while the others still decode.
 */
#pragma once
// TREP 05: VU identification, paired sensor, calibrations.
#include <memory>

#include "vu/SensorPaired.h"
#include "vu/VuBlock.h"
#include "vu/VuCalibrationData.h"
#include "vu/VuIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

class TechnicalData : public VuBlock {
public:
    // The whole block, header included.
    void setValue(ByteView block);
    std::shared_ptr<VYTachoData::VuIdentification> VuIdentification() const { return identification_; }
    std::shared_ptr<VYTachoData::SensorPaired> SensorPaired() const { return sensor_; }
    // Each calibration record takes 167 bytes, the step GetTrepLength uses for TREP 05.
    std::shared_ptr<VYTachoData::VuCalibrationData> VuCalibrationData() const { return calibrations_; }

private:
    std::shared_ptr<VYTachoData::VuIdentification> identification_ = Make<VYTachoData::VuIdentification>();
    std::shared_ptr<VYTachoData::SensorPaired> sensor_ = Make<VYTachoData::SensorPaired>();
    std::shared_ptr<VYTachoData::VuCalibrationData> calibrations_ = Make<VYTachoData::VuCalibrationData>();
};

}  // namespace VYTachoData
