#pragma once
#include <memory>

#include "lookup/EventFaultRecordPurpose.h"
#include "lookup/EventFaultType.h"
#include "values/Bytes.h"
#include "values/FullCardNumber.h"
#include "values/SimilarEventsNumber.h"
#include "values/Speed.h"
#include "values/TimeReal.h"

namespace VYTachoData {

class VuOverSpeedingEventRecord {
public:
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
    std::shared_ptr<EventFaultType> type_ = std::make_shared<EventFaultType>();
    std::shared_ptr<EventFaultRecordPurpose> purpose_ = std::make_shared<EventFaultRecordPurpose>();
    std::shared_ptr<TimeReal> begin_ = std::make_shared<TimeReal>();
    std::shared_ptr<TimeReal> end_ = std::make_shared<TimeReal>();
    std::shared_ptr<Speed> max_ = std::make_shared<Speed>();
    std::shared_ptr<Speed> average_ = std::make_shared<Speed>();
    std::shared_ptr<FullCardNumber> card_ = std::make_shared<FullCardNumber>();
    std::shared_ptr<VYTachoData::SimilarEventsNumber> similar_ = std::make_shared<VYTachoData::SimilarEventsNumber>();
};

}  // namespace VYTachoData
