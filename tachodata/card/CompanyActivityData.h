#pragma once
// EF Company_Activity_Data of a company card: cyclic list of the downloads
// and locks done with the card.
#include <memory>

#include "card/ActivityRecordFields.h"
#include "card/CardRecordList.h"
#include "lookup/CompanyActivityType.h"

namespace VYTachoData {

class CompanyActivityRecord : private ActivityRecordFields<VYTachoData::CompanyActivityType> {
public:
    using ActivityRecordFields::kWidth;

    std::shared_ptr<VYTachoData::CompanyActivityType> CompanyActivityType() const { return type_; }
    std::shared_ptr<TimeReal> CompanyActivityTime() const { return time_; }
    std::shared_ptr<FullCardNumber> CardNumberInformation() const { return cardNumber_; }
    std::shared_ptr<VehicleRegistrationIdentification> VehicleRegistrationInformation() const { return vehicle_; }
    std::shared_ptr<TimeReal> DownloadPeriodBegin() const { return periodBegin_; }
    std::shared_ptr<TimeReal> DownloadPeriodEnd() const { return periodEnd_; }

    void setValue(ByteView raw) { DecodeFields(raw); }
};

// Newest index in 2 bytes; slots whose first 5 bytes are zero are unused.
class CompanyActivityData : public CyclicCardRecordList<CompanyActivityRecord, CyclicLayout{0, 2, 2, 5}> {
public:
    // The count keeps the name the library has always given it.
    std::int32_t NoOfCardVehiclesUsed() const { return Count(); }
};

}  // namespace VYTachoData
