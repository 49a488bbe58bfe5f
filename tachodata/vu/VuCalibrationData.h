/*
 * Holds the VU's calibration records; NoOfVuCalibrationRecords reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuCalibrationRecord.h"

namespace VYTachoData {

class VuCalibrationData : public Collection<VuCalibrationRecord> {
public:
    std::int32_t NoOfVuCalibrationRecords() const { return Count(); }
};

}  // namespace VYTachoData
