#pragma once
// EF Driver_Activity_Data: a cyclic buffer of day records, read from the
// oldest day as long as the daily presence counters run on day by day.
#include <cstdint>
#include <memory>

#include "card/CardEF.h"
#include "values/Collection.h"
#include "values/DailyPresenceCounter.h"
#include "values/Distance.h"
#include "values/TimeReal.h"
#include "vu/ActivityChangeInfo.h"
#include "values/Make.h"

namespace VYTachoData {

class ActivityChangeData : public Collection<ActivityChangeInfo> {
public:
    std::int32_t NoOfActivityChangeInfos() const { return Count(); }

private:
    void Prepare(ActivityChangeInfo& change) override { change.setCardRecording(true); }
};

// One day: the record body after the 4-byte header (previous and own length).
class CardActivityDailyRecord {
public:
    std::shared_ptr<TimeReal> ActivityRecordDate() const { return date_; }
    std::shared_ptr<DailyPresenceCounter> ActivityDailyPresenceCounter() const { return counter_; }
    std::shared_ptr<Distance> ActivityDayDistance() const { return distance_; }
    std::shared_ptr<VYTachoData::ActivityChangeData> ActivityChangeData() const { return changes_; }

    // Date (4), presence counter (2), distance (2), then one change per
    // complete 2-byte word.
    void setValue(ByteView body);

private:
    std::shared_ptr<TimeReal> date_ = Make<TimeReal>();
    std::shared_ptr<DailyPresenceCounter> counter_ = Make<DailyPresenceCounter>();
    std::shared_ptr<Distance> distance_ = Make<Distance>();
    std::shared_ptr<VYTachoData::ActivityChangeData> changes_ = Make<VYTachoData::ActivityChangeData>();
};

class CardDriverActivity : public CardEF, public Collection<CardActivityDailyRecord> {
public:
    std::int32_t NoOfActivityDaylyRecords() const { return Count(); }

private:
    void Decode(ByteView raw) override;
};

}  // namespace VYTachoData
