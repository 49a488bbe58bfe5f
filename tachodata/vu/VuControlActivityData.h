/*
 * Holds control activity records; NoOfControls reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuControlActivityRecord.h"

namespace VYTachoData {

class VuControlActivityData : public Collection<VuControlActivityRecord> {
public:
    std::int32_t NoOfControls() const { return Count(); }
};

}  // namespace VYTachoData
