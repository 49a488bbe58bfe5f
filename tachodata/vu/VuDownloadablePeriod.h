/*
 * The earliest and latest times the VU holds data for, read from one 8-byte slice.
 */
#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/TimeReal.h"
#include "values/Make.h"

namespace VYTachoData {

class VuDownloadablePeriod {
public:
    // Two times of 4 bytes each, the width TimeReal takes in the calibration fields.
    static constexpr std::size_t kWidth = 8;
    std::shared_ptr<TimeReal> MinDownloadableTime() const { return min_; }
    std::shared_ptr<TimeReal> MaxDownloadableTime() const { return max_; }
    void setValue(ByteView raw);  // exactly 8 bytes, else 380

private:
    std::shared_ptr<TimeReal> min_ = Make<TimeReal>();
    std::shared_ptr<TimeReal> max_ = Make<TimeReal>();
};

}  // namespace VYTachoData
