#pragma once
// EF Calibration of a workshop card: the total number of calibrations, then
// a cyclic list of the calibration records.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "card/CardRecordList.h"
#include "lookup/CalibrationPurpose.h"
#include "values/ExtendedSerialNumber.h"
#include "values/KConstantOfRecordingEquipment.h"
#include "values/LTyreCircumference.h"
#include "values/OdometerShort.h"
#include "values/Speed.h"
#include "values/TimeReal.h"
#include "values/TyreSize.h"
#include "values/VehicleIdentificationNumber.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/VuPartNumber.h"
#include "values/WVehicleCharacteristicConstant.h"
#include "values/Make.h"

namespace VYTachoData {

class WorkshopCardCalibrationRecord {
public:
    static constexpr std::size_t kWidth = 105;

    std::shared_ptr<VYTachoData::CalibrationPurpose> CalibrationPurpose() const { return purpose_; }
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> VehicleIdentificationNumber() const { return vin_; }
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> VehicleRegistrationIdentification() const {
        return vehicle_;
    }
    std::shared_ptr<VYTachoData::WVehicleCharacteristicConstant> WVehicleCharacteristicConstant() const { return w_; }
    std::shared_ptr<VYTachoData::KConstantOfRecordingEquipment> KConstantOfRecordingEquipment() const { return k_; }
    std::shared_ptr<VYTachoData::LTyreCircumference> LTyreCircumference() const { return l_; }
    std::shared_ptr<VYTachoData::TyreSize> TyreSize() const { return tyreSize_; }
    std::shared_ptr<Speed> AuthorisedSpeed() const { return authorisedSpeed_; }
    std::shared_ptr<OdometerShort> OldOdometerValue() const { return oldOdometer_; }
    std::shared_ptr<OdometerShort> NewOdometerValue() const { return newOdometer_; }
    std::shared_ptr<TimeReal> OldTimeValue() const { return oldTime_; }
    std::shared_ptr<TimeReal> NewTimeValue() const { return newTime_; }
    std::shared_ptr<TimeReal> NextCalibrationDate() const { return nextCalibration_; }
    std::shared_ptr<VYTachoData::VuPartNumber> VuPartNumber() const { return vuPartNumber_; }
    std::shared_ptr<ExtendedSerialNumber> VuSerialNumber() const { return vuSerial_; }
    std::shared_ptr<ExtendedSerialNumber> SensorSerialNumber() const { return sensorSerial_; }

    void setValue(ByteView raw);

private:
    std::shared_ptr<VYTachoData::CalibrationPurpose> purpose_ = Make<VYTachoData::CalibrationPurpose>();
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> vin_ =
        Make<VYTachoData::VehicleIdentificationNumber>();
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> vehicle_ =
        Make<VYTachoData::VehicleRegistrationIdentification>();
    std::shared_ptr<VYTachoData::WVehicleCharacteristicConstant> w_ =
        Make<VYTachoData::WVehicleCharacteristicConstant>();
    std::shared_ptr<VYTachoData::KConstantOfRecordingEquipment> k_ =
        Make<VYTachoData::KConstantOfRecordingEquipment>();
    std::shared_ptr<VYTachoData::LTyreCircumference> l_ = Make<VYTachoData::LTyreCircumference>();
    std::shared_ptr<VYTachoData::TyreSize> tyreSize_ = Make<VYTachoData::TyreSize>();
    std::shared_ptr<Speed> authorisedSpeed_ = Make<Speed>();
    std::shared_ptr<OdometerShort> oldOdometer_ = Make<OdometerShort>();
    std::shared_ptr<OdometerShort> newOdometer_ = Make<OdometerShort>();
    std::shared_ptr<TimeReal> oldTime_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> newTime_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> nextCalibration_ = Make<TimeReal>();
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
