/*
 * One VU calibration record: the purpose and the workshop's name, address, card number and card
 * expiry, plus the vehicle run inherited from VehicleCalibrationFields, which that base decodes
 * through its protected DecodeVehicleFields.
 */
#pragma once
#include <memory>

#include "lookup/CalibrationPurpose.h"
#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/FullCardNumber.h"
#include "values/Make.h"
#include "values/Name.h"
#include "vu/VehicleCalibrationFields.h"

namespace VYTachoData {

class VuCalibrationRecord : public VehicleCalibrationFields {
public:
    // Bytes one record occupies, the inherited vehicle run included.
    static constexpr std::size_t kWidth = 167;
    std::shared_ptr<VYTachoData::CalibrationPurpose> CalibrationPurpose() const { return purpose_; }
    std::shared_ptr<Name> WorkshopName() const { return name_; }
    std::shared_ptr<Address> WorkshopAddress() const { return address_; }
    std::shared_ptr<FullCardNumber> WorkshopCardNumber() const { return card_; }
    std::shared_ptr<TimeReal> WorkshopCardExpiryDate() const { return expiry_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    // Built at construction, so a getter returns an object even before setValue.
    std::shared_ptr<VYTachoData::CalibrationPurpose> purpose_ = Make<VYTachoData::CalibrationPurpose>();
    std::shared_ptr<Name> name_ = Make<Name>();
    std::shared_ptr<Address> address_ = Make<Address>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
    std::shared_ptr<TimeReal> expiry_ = Make<TimeReal>();
};

}  // namespace VYTachoData
