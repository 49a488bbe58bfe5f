/*
 * Holds the records of block 14h: each 5-byte record is a 1-byte status followed by the 4-byte
 * time of its change, decoded in that order, and the collection counts them.
 */
#pragma once
#include <memory>

#include "lookup/Status.h"
#include "values/Bytes.h"
#include "values/Collection.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuD1D2StatusRecord {
public:
    static constexpr std::size_t kWidth = 5;
    std::shared_ptr<VYTachoData::Status> Status() const { return status_; }
    std::shared_ptr<TimeReal> DateTimeOfStateChange() const { return time_; }
    void setValue(ByteView raw);  // exactly 5 bytes, else 380

private:
    std::shared_ptr<VYTachoData::Status> status_ = Make<VYTachoData::Status>();
    std::shared_ptr<TimeReal> time_ = Make<TimeReal>();
};

class VuD1D2StatusData : public Collection<VuD1D2StatusRecord> {
public:
    std::int32_t NoOfVuD1D2StatusRecords() const { return Count(); }
};

}  // namespace VYTachoData
