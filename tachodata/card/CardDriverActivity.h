#pragma once
// EF Driver_Activity_Data: a cyclic buffer of day records chained by their
// lengths. Read back from the newest day as far as the chain holds; when it
// breaks before the oldest day, also forward from the oldest day, and the
// stretch between the two is reported as damaged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

// A stretch of the buffer the chain of day records does not cross.
struct ActivityDamage {
    std::size_t from = 0;  // offsets in the EF; the stretch may wrap at the end
    std::size_t to = 0;    // first byte after it
    // Dates (TimeReal) of the good days around it; 0 where there is none.
    std::int32_t lastDayBefore = 0;
    std::int32_t firstDayAfter = 0;
    Bytes start;  // its first bytes

    std::string Reason() const;
};

class CardDriverActivity : public CardEF, public Collection<CardActivityDailyRecord> {
public:
    std::int32_t NoOfActivityDaylyRecords() const { return Count(); }
    const std::optional<ActivityDamage>& Damage() const { return damage_; }

private:
    void Decode(ByteView raw) override;

    std::optional<ActivityDamage> damage_;
};

}  // namespace VYTachoData
