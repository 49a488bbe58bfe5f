/*
 * One VU event: the type, purpose, times and four slot cards shared with fault records, plus a
 * count of similar events.
 */
#pragma once
#include <memory>

#include "values/SimilarEventsNumber.h"
#include "vu/VuFaultRecord.h"
#include "values/Make.h"

namespace VYTachoData {

class VuEventRecord : public EventFaultRecordBase {
public:
    // The 82 bytes the base decodes plus 1 for the similar-events count.
    static constexpr std::size_t kWidth = 83;
    // Event names for the base fields; fault records expose the same members under fault names.
    std::shared_ptr<EventFaultType> EventType() const { return type_; }
    std::shared_ptr<EventFaultRecordPurpose> EventRecordPurpose() const { return purpose_; }
    std::shared_ptr<TimeReal> EventBeginTime() const { return begin_; }
    std::shared_ptr<TimeReal> EventEndTime() const { return end_; }
    std::shared_ptr<VYTachoData::SimilarEventsNumber> SimilarEventsNumber() const { return similar_; }
    void setValue(ByteView raw);  // exactly 83 bytes, else 380

private:
    std::shared_ptr<VYTachoData::SimilarEventsNumber> similar_ = Make<VYTachoData::SimilarEventsNumber>();
};

}  // namespace VYTachoData
