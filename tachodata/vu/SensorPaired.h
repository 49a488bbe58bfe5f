/*
 * Holds a 20-byte paired-sensor record: an 8-byte serial, an 8-byte approval number and a 4-byte
 * pairing time. TechnicalData reads it as one fixed field.
 */
#pragma once
#include <memory>

#include "values/ApprovalNumber.h"
#include "values/Bytes.h"
#include "values/ExtendedSerialNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class SensorPaired {
public:
    // 8 + 8 + 4.
    static constexpr std::size_t kWidth = 20;
    std::shared_ptr<ExtendedSerialNumber> SensorSerialNumber() const { return serial_; }
    std::shared_ptr<ApprovalNumber> SensorApprovalNumber() const { return approval_; }
    std::shared_ptr<TimeReal> SensorPairingDateFirst() const { return paired_; }
    void setValue(ByteView raw);  // exactly 20 bytes, else 380

private:
    std::shared_ptr<ExtendedSerialNumber> serial_ = Make<ExtendedSerialNumber>();
    std::shared_ptr<ApprovalNumber> approval_ = Make<ApprovalNumber>();
    std::shared_ptr<TimeReal> paired_ = Make<TimeReal>();
};

}  // namespace VYTachoData
