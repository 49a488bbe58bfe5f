/*
 * Holds time adjustment records; NoOfVuTimeAdjRecords reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuTimeAdjustmentRecord.h"

namespace VYTachoData {

class VuTimeAdjustmentData : public Collection<VuTimeAdjustmentRecord> {
public:
    std::int32_t NoOfVuTimeAdjRecords() const { return Count(); }
};

}  // namespace VYTachoData
