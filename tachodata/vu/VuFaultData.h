/*
 * Holds VU fault records; NoOfVuFaults reports the inherited Count().
 */
#pragma once
#include "values/Collection.h"
#include "vu/VuFaultRecord.h"

namespace VYTachoData {

class VuFaultData : public Collection<VuFaultRecord> {
public:
    std::int32_t NoOfVuFaults() const { return Count(); }
};

}  // namespace VYTachoData
