/*
 * Collections of the vehicle and engine speed histogram records; each type only adds a record
 * count that forwards to Count.
 */
#pragma once
#include "manufacturer/HistogramRecord.h"
#include "values/Collection.h"

namespace VYTachoData {

class VuVehicleSpeedHistogramData : public Collection<VuVehicleSpeedHistogramRecord> {
public:
    std::int32_t NoOfVuVehicleSpeedHistogramRecords() const { return Count(); }
};

class VuEngineSpeedHistogramData : public Collection<VuEngineSpeedHistogramRecord> {
public:
    std::int32_t NoOfVuEngineSpeedHistogramRecords() const { return Count(); }
};

}  // namespace VYTachoData
