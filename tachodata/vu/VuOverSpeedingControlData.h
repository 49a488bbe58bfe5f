#pragma once
#include <memory>

#include "values/Bytes.h"
#include "values/OverspeedNumber.h"
#include "values/TimeReal.h"

namespace VYTachoData {

class VuOverSpeedingControlData {
public:
    static constexpr std::size_t kWidth = 9;
    std::shared_ptr<TimeReal> LastOverspeedControlTime() const { return last_; }
    std::shared_ptr<TimeReal> FirstOverspeedSince() const { return first_; }
    std::shared_ptr<OverspeedNumber> NumberOfOverspeedSince() const { return number_; }
    void setValue(ByteView raw);  // exactly 9 bytes, else 380

private:
    std::shared_ptr<TimeReal> last_ = std::make_shared<TimeReal>();
    std::shared_ptr<TimeReal> first_ = std::make_shared<TimeReal>();
    std::shared_ptr<OverspeedNumber> number_ = std::make_shared<OverspeedNumber>();
};

}  // namespace VYTachoData
