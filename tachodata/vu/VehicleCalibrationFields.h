/*
 * Holds the vehicle-side calibration values as shared objects and fills them from a byte cursor in
 * one fixed order. Each field object is created when the holder is built, so a getter returns an
 * object even before any decode. DecodeVehicleFields passes each dereferenced object to the
 * cursor, so it fills the existing objects rather than replacing the pointers, and a pointer
 * already taken from a getter sees a later decode. Derived record types call the protected decoder
 * once their cursor sits at the start of the vehicle run.
 */
#pragma once
// The vehicle's side of a calibration, from the identification number to the
// next calibration date: the same run of fields in the VU's calibration
// records and in a workshop card's.
#include <memory>

#include "values/ByteCursor.h"
#include "values/KConstantOfRecordingEquipment.h"
#include "values/LTyreCircumference.h"
#include "values/Make.h"
#include "values/OdometerShort.h"
#include "values/Speed.h"
#include "values/TimeReal.h"
#include "values/TyreSize.h"
#include "values/VehicleIdentificationNumber.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/WVehicleCharacteristicConstant.h"

namespace VYTachoData {

class VehicleCalibrationFields {
public:
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> VehicleIdentificationNumber() const { return vin_; }
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> VehicleRegistrationIdentification() const {
        return registration_;
    }
    std::shared_ptr<VYTachoData::WVehicleCharacteristicConstant> WVehicleCharacteristicConstant() const { return w_; }
    std::shared_ptr<VYTachoData::KConstantOfRecordingEquipment> KConstantOfRecordingEquipment() const { return k_; }
    std::shared_ptr<VYTachoData::LTyreCircumference> LTyreCircumference() const { return l_; }
    std::shared_ptr<VYTachoData::TyreSize> TyreSize() const { return tyre_; }
    std::shared_ptr<Speed> AuthorisedSpeed() const { return speed_; }
    std::shared_ptr<OdometerShort> OldOdometerValue() const { return oldOdometer_; }
    std::shared_ptr<OdometerShort> NewOdometerValue() const { return newOdometer_; }
    std::shared_ptr<TimeReal> OldTimeValue() const { return oldTime_; }
    std::shared_ptr<TimeReal> NewTimeValue() const { return newTime_; }
    std::shared_ptr<TimeReal> NextCalibrationDate() const { return next_; }

protected:
    // Decodes the run at the cursor; the first failing field ends decoding.
    void DecodeVehicleFields(ByteCursor& c) {
        // The order of these reads is the byte order of the run; moving one shifts every later
        // field onto the wrong bytes.
        c.Into(*vin_, VYTachoData::VehicleIdentificationNumber::kWidth);
        c.Into(*registration_, VYTachoData::VehicleRegistrationIdentification::kWidth);
        // W, K and L take 2 bytes each, the speed 1, each odometer 3 and each time 4: 25 bytes in
        // all, besides the three fields sized by their own kWidth.
        c.ScalarInto(*w_, 2);
        c.ScalarInto(*k_, 2);
        c.ScalarInto(*l_, 2);
        c.Into(*tyre_, VYTachoData::TyreSize::kWidth);
        c.ScalarInto(*speed_, 1);
        c.ScalarInto(*oldOdometer_, 3);
        c.ScalarInto(*newOdometer_, 3);
        c.ScalarInto(*oldTime_, 4);
        c.ScalarInto(*newTime_, 4);
        c.ScalarInto(*next_, 4);
    }

private:
    // Built here by Make, so when decoding stops early the fields after the failing one keep
    // whatever objects and values they already held.
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> vin_ = Make<VYTachoData::VehicleIdentificationNumber>();
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> registration_ =
        Make<VYTachoData::VehicleRegistrationIdentification>();
    std::shared_ptr<VYTachoData::WVehicleCharacteristicConstant> w_ = Make<VYTachoData::WVehicleCharacteristicConstant>();
    std::shared_ptr<VYTachoData::KConstantOfRecordingEquipment> k_ = Make<VYTachoData::KConstantOfRecordingEquipment>();
    std::shared_ptr<VYTachoData::LTyreCircumference> l_ = Make<VYTachoData::LTyreCircumference>();
    std::shared_ptr<VYTachoData::TyreSize> tyre_ = Make<VYTachoData::TyreSize>();
    std::shared_ptr<Speed> speed_ = Make<Speed>();
    std::shared_ptr<OdometerShort> oldOdometer_ = Make<OdometerShort>();
    std::shared_ptr<OdometerShort> newOdometer_ = Make<OdometerShort>();
    std::shared_ptr<TimeReal> oldTime_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> newTime_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> next_ = Make<TimeReal>();
};

}  // namespace VYTachoData
