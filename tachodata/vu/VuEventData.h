/*
 * Holds VU event records; NoOfVuEvents reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuEventRecord.h"

namespace VYTachoData {

class VuEventData : public Collection<VuEventRecord> {
public:
    std::int32_t NoOfVuEvents() const { return Count(); }
};

}  // namespace VYTachoData
