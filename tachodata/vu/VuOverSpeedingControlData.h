/*
 * Overspeed control state: the last control time, the first overspeed since then and how many have
 * occurred, read from one 9-byte slice.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/OverspeedNumber.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuOverSpeedingControlData {
public:
    // Two 4-byte times, the width TimeReal takes in the calibration fields, leave 1 byte for the
    // count.
    static constexpr std::size_t kWidth = 9;
    std::shared_ptr<TimeReal> LastOverspeedControlTime() const { return last_; }
    std::shared_ptr<TimeReal> FirstOverspeedSince() const { return first_; }
    std::shared_ptr<OverspeedNumber> NumberOfOverspeedSince() const { return number_; }
    void setValue(ByteView raw);  // exactly 9 bytes, else 380

private:
    std::shared_ptr<TimeReal> last_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> first_ = Make<TimeReal>();
    std::shared_ptr<OverspeedNumber> number_ = Make<OverspeedNumber>();
};

}  // namespace VYTachoData
