#pragma once
#include <memory>

#include "lookup/CalibrationPurpose.h"
#include "values/Bytes.h"
#include "values/Datef.h"
#include "values/FullCardNumber.h"
#include "values/Name.h"
#include "values/OdometerShort.h"
#include "values/Speed.h"
#include "values/TimeReal.h"
#include "values/TyreSize.h"
#include "values/VehicleIdentificationNumber.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/KConstantOfRecordingEquipment.h"
#include "values/LTyreCircumference.h"
#include "values/WVehicleCharacteristicConstant.h"
#include "values/Make.h"

namespace VYTachoData {

class VuCalibrationRecord {
public:
    static constexpr std::size_t kWidth = 167;
    std::shared_ptr<VYTachoData::CalibrationPurpose> CalibrationPurpose() const { return purpose_; }
    std::shared_ptr<Name> WorkshopName() const { return name_; }
    std::shared_ptr<Address> WorkshopAddress() const { return address_; }
    std::shared_ptr<FullCardNumber> WorkshopCardNumber() const { return card_; }
    std::shared_ptr<Datef> WorkshopCardExpiryDate() const { return expiry_; }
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
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<VYTachoData::CalibrationPurpose> purpose_ = Make<VYTachoData::CalibrationPurpose>();
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
    std::shared_ptr<Datef> expiry_ = Make<Datef>();
    std::shared_ptr<VYTachoData::VehicleIdentificationNumber> vin_ =
        Make<VYTachoData::VehicleIdentificationNumber>();
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> registration_ =
        Make<VYTachoData::VehicleRegistrationIdentification>();
    std::shared_ptr<VYTachoData::WVehicleCharacteristicConstant> w_ =
        Make<VYTachoData::WVehicleCharacteristicConstant>();
    std::shared_ptr<VYTachoData::KConstantOfRecordingEquipment> k_ =
        Make<VYTachoData::KConstantOfRecordingEquipment>();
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
