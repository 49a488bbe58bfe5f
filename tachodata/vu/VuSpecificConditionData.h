/*
 * Holds specific condition records; NoOfSpecificConditionRecords reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/SpecificConditionRecord.h"

namespace VYTachoData {

class VuSpecificConditionData : public Collection<SpecificConditionRecord> {
public:
    std::int32_t NoOfSpecificConditionRecords() const { return Count(); }
};

}  // namespace VYTachoData
