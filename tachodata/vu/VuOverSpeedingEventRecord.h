/*
 * One overspeeding event: type, purpose, begin and end, the maximum and average speed, the
 * driver-slot card at begin and the similar-events count. Unlike VuEventRecord, it does not derive
 * from EventFaultRecordBase. It keeps its own fields, with one card instead of four.
 */
#pragma once
#include <memory>

#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/SimilarEventsNumber.h"
#include "values/Speed.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuOverSpeedingEventRecord {
public:
    // Fixed width that setValue requires. Two 4-byte times and two 1-byte speeds, the widths read
    // in the calibration fields, take 10 of the 31 bytes.
    static constexpr std::size_t kWidth = 31;
    std::shared_ptr<EventFaultType> EventType() const { return type_; }
    std::shared_ptr<EventFaultRecordPurpose> EventRecordPurpose() const { return purpose_; }
    std::shared_ptr<TimeReal> EventBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> EventEndTime() const { return end_; }
    std::shared_ptr<Speed> MaxSpeedValue() const { return max_; }
    std::shared_ptr<Speed> AverageSpeedValue() const { return average_; }
    std::shared_ptr<FullCardNumber> CardNumberDriverSlotBegin() const { return card_; }
    std::shared_ptr<VYTachoData::SimilarEventsNumber> SimilarEventsNumber() const { return similar_; }
    void setValue(ByteView raw);  // exactly 31 bytes, else 380

private:
    std::shared_ptr<EventFaultType> type_ = Make<EventFaultType>();
    std::shared_ptr<EventFaultRecordPurpose> purpose_ = Make<EventFaultRecordPurpose>();
    std::shared_ptr<TimeReal> begin_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> end_ = Make<TimeReal>();
    std::shared_ptr<Speed> max_ = Make<Speed>();
    std::shared_ptr<Speed> average_ = Make<Speed>();
    std::shared_ptr<FullCardNumber> card_ = Make<FullCardNumber>();
    std::shared_ptr<VYTachoData::SimilarEventsNumber> similar_ = Make<VYTachoData::SimilarEventsNumber>();
};

}  // namespace VYTachoData
