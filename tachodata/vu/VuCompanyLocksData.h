/*
 * Holds company lock records; NoOfLocks reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuCompanyLocksRecord.h"

namespace VYTachoData {

class VuCompanyLocksData : public Collection<VuCompanyLocksRecord> {
public:
    std::int32_t NoOfLocks() const { return Count(); }
};

}  // namespace VYTachoData
