/*
 * Holds card insertion and withdrawal records; NoOfIWRecords reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuCardIWRecord.h"

namespace VYTachoData {

class VuCardIWData : public Collection<VuCardIWRecord> {
public:
    std::int32_t NoOfIWRecords() const { return Count(); }
};

}  // namespace VYTachoData
