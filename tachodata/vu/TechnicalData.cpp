/*
 * Decodes a TREP 05 block: identification, paired sensor, then the counted calibration records,
 * with signed data from offset 2.
 */
#include "vu/TechnicalData.h"

namespace VYTachoData {

void TechnicalData::setValue(ByteView block) {
    BlockFields f(block, error_);
    f.Read(*identification_, VuIdentification::kWidth);
    f.Read(*sensor_, SensorPaired::kWidth);
    f.Records(f.Count(1), VuCalibrationRecord::kWidth, *calibrations_);
    Finish(f, block, 2);
}

}  // namespace VYTachoData
