/*
 * Stores one card's holder, card number and expiry together with the insertion and withdrawal
 * times, odometer readings, slot, previous vehicle and manual input flag. Values with structure
 * are shared objects created with the record, while the odometers, slot and flag are plain
 * integers that their getters copy out.
 */
#pragma once
// One card insertion and withdrawal.
#include <cstdint>
#include <memory>

#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/TimeReal.h"
#include "vu/PreviousVehicleInfo.h"
#include "values/Make.h"

namespace VYTachoData {

class VuCardIWRecord {
public:
    // Bytes one record occupies in the download.
    static constexpr std::size_t kWidth = 129;
    std::shared_ptr<HolderName> CardHolderName() const { return holder_; }
    std::shared_ptr<VYTachoData::FullCardNumber> FullCardNumber() const { return card_; }
    std::shared_ptr<TimeReal> CardExpiryDate() const { return expiry_; }
    std::shared_ptr<TimeReal> CardInsertionTime() const { return insertion_; }
    // Returned by value, unlike the shared fields, so a later decode does not change a value
    // already read.
    std::int32_t VehicleOdometerValueAtInsertion() const { return odometerInsertion_; }
    std::int32_t CardSlotNumber() const { return slot_; }
    std::shared_ptr<TimeReal> CardWithdrawalTime() const { return withdrawal_; }
    std::int32_t VehicleOdometerValueAtWithdrawal() const { return odometerWithdrawal_; }
    std::shared_ptr<VYTachoData::PreviousVehicleInfo> PreviousVehicleInfo() const { return previous_; }
    std::int32_t ManualInputFlag() const { return manualInput_; }
    // Decodes the fields in order; the first failing one ends decoding.
    void setValue(ByteView raw);

private:
    std::shared_ptr<HolderName> holder_ = Make<HolderName>();
    std::shared_ptr<VYTachoData::FullCardNumber> card_ = Make<VYTachoData::FullCardNumber>();
    std::shared_ptr<TimeReal> expiry_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> insertion_ = Make<TimeReal>();
    // Plain integers start at 0 and keep their previous value, 0 on a new record, when decoding
    // stops before them.
    std::int32_t odometerInsertion_ = 0;
    std::int32_t slot_ = 0;
    std::shared_ptr<TimeReal> withdrawal_ = Make<TimeReal>();
    std::int32_t odometerWithdrawal_ = 0;
    std::shared_ptr<VYTachoData::PreviousVehicleInfo> previous_ = Make<VYTachoData::PreviousVehicleInfo>();
    std::int32_t manualInput_ = 0;
};

}  // namespace VYTachoData
