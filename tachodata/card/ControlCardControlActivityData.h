#pragma once
// EF Controller_Activity_Data of a control card: cyclic list of the controls
// carried out with the card.
#include <memory>

#include "card/ActivityRecordFields.h"
#include "card/CardRecordList.h"
#include "lookup/ControlType.h"

namespace VYTachoData {

class ControlActivityRecord : private ActivityRecordFields<VYTachoData::ControlType> {
public:
    using ActivityRecordFields::kWidth;

    std::shared_ptr<VYTachoData::ControlType> ControlType() const { return type_; }
    std::shared_ptr<TimeReal> ControlTime() const { return time_; }
    std::shared_ptr<FullCardNumber> ControlledCardNumber() const { return cardNumber_; }
    std::shared_ptr<VehicleRegistrationIdentification> ControlledVehicleRegistration() const { return vehicle_; }
    std::shared_ptr<TimeReal> ControlDownloadPeriodBegin() const { return periodBegin_; }
    std::shared_ptr<TimeReal> ControlDownloadPeriodEnd() const { return periodEnd_; }

    void setValue(ByteView raw) { DecodeFields(raw); }
};

// Newest index in 2 bytes; slots whose first 5 bytes are zero are unused.
class ControlCardControlActivityData
    : public CyclicCardRecordList<ControlActivityRecord, CyclicLayout{0, 2, 2, 5}> {
public:
    // The count keeps the name the library has always given it.
    std::int32_t NoOfCardVehiclesUsed() const { return Count(); }
};

}  // namespace VYTachoData
