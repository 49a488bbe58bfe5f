/*
 * Declares a workshop calibration record and the cyclic list of such records. The record's own
 * fields come after the shared vehicle calibration fields, and the list also keeps the calibration
 * total read from its header.
 */
#pragma once
// EF Calibration of a workshop card: the total number of calibrations, then
// a cyclic list of the calibration records.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "card/CardRecordList.h"
#include "vu/VehicleCalibrationFields.h"
#include "lookup/CalibrationPurpose.h"
#include "values/ExtendedSerialNumber.h"
#include "values/VuPartNumber.h"
#include "values/Make.h"

namespace VYTachoData {

class WorkshopCardCalibrationRecord : public VehicleCalibrationFields {
public:
    static constexpr std::size_t kWidth = 105;

    // The getters hand out the record's own shared objects, so a change made through one shows in
    // the record.
    std::shared_ptr<VYTachoData::CalibrationPurpose> CalibrationPurpose() const { return purpose_; }
    std::shared_ptr<VYTachoData::VuPartNumber> VuPartNumber() const { return vuPartNumber_; }
    std::shared_ptr<ExtendedSerialNumber> VuSerialNumber() const { return vuSerial_; }
    std::shared_ptr<ExtendedSerialNumber> SensorSerialNumber() const { return sensorSerial_; }

    // Reads raw in record order: the purpose byte, the vehicle fields, the VU part number, the VU
    // serial and then the sensor serial.
    void setValue(ByteView raw);

private:
    // Each field object is created together with the record because setValue decodes into it
    // through a dereference, so none of these may be null.
    std::shared_ptr<VYTachoData::CalibrationPurpose> purpose_ = Make<VYTachoData::CalibrationPurpose>();
    std::shared_ptr<VYTachoData::VuPartNumber> vuPartNumber_ = Make<VYTachoData::VuPartNumber>();
    std::shared_ptr<ExtendedSerialNumber> vuSerial_ = Make<ExtendedSerialNumber>();
    std::shared_ptr<ExtendedSerialNumber> sensorSerial_ = Make<ExtendedSerialNumber>();
};

// Total (2 bytes), newest index (1 byte), then the records; none are skipped.
class WorkshopCardCalibrationData
    : public CyclicCardRecordList<WorkshopCardCalibrationRecord, CyclicLayout{2, 1, 3, 0}> {
public:
    std::int32_t CalibrationTotalNumber() const { return totalNumber_; }
    std::int32_t NoOfWorkshopCardCalibrationRecords() const { return Count(); }

private:
    void Decode(ByteView raw) override;

    std::int32_t totalNumber_ = 0;
};

}  // namespace VYTachoData
