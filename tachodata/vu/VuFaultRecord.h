#pragma once
// Common part of fault and event records: type, purpose, begin and end, and
// the cards in the two slots at begin and end.
#include <memory>

#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class EventFaultRecordBase {
public:
    std::shared_ptr<FullCardNumber> CardNumberDriverSlotBegin() const { return cards_[0]; }
    std::shared_ptr<FullCardNumber> CardNumberCodriverSlotBegin() const { return cards_[1]; }
    std::shared_ptr<FullCardNumber> CardNumberDriverSlotEnd() const { return cards_[2]; }
    std::shared_ptr<FullCardNumber> CardNumberCodriverSlotEnd() const { return cards_[3]; }

protected:
    // Decodes the 82 bytes shared by both record kinds.
    void Decode(ByteView raw);

    std::shared_ptr<EventFaultType> type_ = Make<EventFaultType>();
    std::shared_ptr<EventFaultRecordPurpose> purpose_ = Make<EventFaultRecordPurpose>();
    std::shared_ptr<TimeReal> begin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> end_ = Make<TimeReal>();
    std::shared_ptr<FullCardNumber> cards_[4] = {Make<FullCardNumber>(), Make<FullCardNumber>(),
                                                 Make<FullCardNumber>(), Make<FullCardNumber>()};
};

class VuFaultRecord : public EventFaultRecordBase {
public:
    static constexpr std::size_t kWidth = 82;
    std::shared_ptr<EventFaultType> FaultType() const { return type_; }
    std::shared_ptr<EventFaultRecordPurpose> FaultRecordPurpose() const { return purpose_; }
    std::shared_ptr<TimeReal> FaultBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> FaultEndTime() const { return end_; }
    void setValue(ByteView raw);  // exactly 82 bytes, else 380
};

}  // namespace VYTachoData
