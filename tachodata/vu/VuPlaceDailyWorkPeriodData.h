/*
 * Holds place records of daily work periods; NoOfPlaceRecords reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuPlaceDailyWorkPeriodRecord.h"

namespace VYTachoData {

class VuPlaceDailyWorkPeriodData : public Collection<VuPlaceDailyWorkPeriodRecord> {
public:
    std::int32_t NoOfPlaceRecords() const { return Count(); }
};

}  // namespace VYTachoData
