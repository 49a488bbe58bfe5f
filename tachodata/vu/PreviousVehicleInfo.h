/*
 * Holds a 19-byte run of a 15-byte registration followed by a 4-byte withdrawal time;
 * VuCardIWRecord decodes one inside each of its records.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"
#include "values/Make.h"

namespace VYTachoData {

class PreviousVehicleInfo {
public:
    // 15 + 4.
    static constexpr std::size_t kWidth = 19;
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> VehicleRegistrationIdentification() const {
        return registration_;
    }
    std::shared_ptr<TimeReal> CardWithdrawalTime() const { return withdrawal_; }
    void setValue(ByteView raw);  // exactly 19 bytes, else 380

private:
    std::shared_ptr<VYTachoData::VehicleRegistrationIdentification> registration_ =
        Make<VYTachoData::VehicleRegistrationIdentification>();
    std::shared_ptr<TimeReal> withdrawal_ = Make<TimeReal>();
};

}  // namespace VYTachoData
