#pragma once
// One downloaded day (TREP 02 data without its header). Has no error
// trapping of its own: the first failing field ends decoding and its error
// reaches the caller (Activities::Add).
#include <cstdint>
#include <memory>

#include "values/SignedBlock.h"
#include "values/TimeReal.h"
#include "vu/VuActivityDailyData.h"
#include "vu/VuCardIWData.h"
#include "vu/VuPlaceDailyWorkPeriodData.h"
#include "vu/VuSpecificConditionData.h"
#include "values/Make.h"

namespace VYTachoData {

class Activity : public VuSignedBlock {
public:
    void setValue(ByteView data);

    // The day: the stored time truncated to 00:00 of its day.
    std::shared_ptr<VYTachoData::TimeReal> TimeReal() const { return day_; }
    std::int32_t OdometerValueMidnight() const { return odometer_; }
    std::shared_ptr<VYTachoData::VuCardIWData> VuCardIWData() const { return cardIW_; }
    std::shared_ptr<VYTachoData::VuActivityDailyData> VuActivityDailyData() const { return changes_; }
    std::shared_ptr<VYTachoData::VuPlaceDailyWorkPeriodData> VuPlaceDailyWorkPeriodData() const { return places_; }
    std::shared_ptr<VYTachoData::VuSpecificConditionData> VuSpecificConditionData() const { return conditions_; }

private:
    std::shared_ptr<VYTachoData::TimeReal> day_ = Make<VYTachoData::TimeReal>();
    std::int32_t odometer_ = 0;
    std::shared_ptr<VYTachoData::VuCardIWData> cardIW_ = Make<VYTachoData::VuCardIWData>();
    std::shared_ptr<VYTachoData::VuActivityDailyData> changes_ = Make<VYTachoData::VuActivityDailyData>();
    std::shared_ptr<VYTachoData::VuPlaceDailyWorkPeriodData> places_ =
        Make<VYTachoData::VuPlaceDailyWorkPeriodData>();
    std::shared_ptr<VYTachoData::VuSpecificConditionData> conditions_ =
        Make<VYTachoData::VuSpecificConditionData>();
};

}  // namespace VYTachoData
