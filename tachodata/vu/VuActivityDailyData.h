/*
 * Holds one day's activity changes; NoOfActivityChanges reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/ActivityChangeInfo.h"

namespace VYTachoData {

class VuActivityDailyData : public Collection<ActivityChangeInfo> {
public:
    std::int32_t NoOfActivityChanges() const { return Count(); }
};

}  // namespace VYTachoData
