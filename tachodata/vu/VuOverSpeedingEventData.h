/*
 * Holds overspeeding event records; NoOfVuOverSpeedingEvents reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuOverSpeedingEventRecord.h"

namespace VYTachoData {

class VuOverSpeedingEventData : public Collection<VuOverSpeedingEventRecord> {
public:
    std::int32_t NoOfVuOverSpeedingEvents() const { return Count(); }
};

}  // namespace VYTachoData
